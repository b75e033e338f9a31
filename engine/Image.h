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

private:
    std::string sprite_;
};

}  // namespace engine
