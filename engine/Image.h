#pragma once

#include <string>

#include "engine/Graphic.h"

namespace engine {

// A sprite drawn over its rectangle, tinted by the graphic's colour.
class Image : public Graphic {
public:
    // The name of the sprite in the game's art; empty draws a plain tinted rectangle.
    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
    // The share of a full turn drawn, from the top counter-clockwise (a wheel's wedge, a
    // cooldown); 1, the default, draws the whole sprite. Kept within 0 to 1.
    float RadialFill() const { return radialFill_; }
    void SetRadialFill(float amount);

private:
    std::string sprite_;
    float radialFill_ = 1.f;
};

}  // namespace engine
