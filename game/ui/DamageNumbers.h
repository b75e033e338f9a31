#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

class Champion;
namespace engine {
class TextLabel;
}

// Floating damage numbers over a champion: each hit it takes shows its amount, rising and fading
// above its health bar. The labels are a small pool made by the template builder, reused from
// the oldest, so a flurry of hits never makes objects in a fight. Only for the picture: a world
// nobody draws shows no numbers.
class DamageNumbers : public engine::Behaviour {
public:
    DamageNumbers() { MarkPictureOnly(); }

    engine::Ref<Champion> champion;                    // whose hits are shown
    std::vector<engine::Ref<engine::TextLabel>> pool;  // labels off any canvas, switched off
    float height = 2.f;     // where a number starts, above the champion's root (its own units)
    float rise = 0.8f;      // how far it climbs
    float seconds = 0.75f;  // how long it shows, in game time
    glm::vec4 playerHitColor{1.f, 0.42f, 0.36f, 1.f};  // damage the player's fighters take
    glm::vec4 enemyHitColor{1.f, 0.95f, 0.62f, 1.f};   // damage the enemies take

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Show(Champion& hurt, int amount);
    // Places and fades a number `age` seconds into its flight.
    void Pose(engine::TextLabel& label, float age, float sideways) const;

    struct Flight {
        float age = -1.f;  // below 0 while the label is free
        float sideways = 0.f;
        glm::vec4 color{1.f};
    };
    std::vector<Flight> flights;
    std::size_t next = 0;       // the pool entry the next hit takes
    int flying = 0;             // flights with age 0 or more: with none, a frame has nothing to do
    int shown = 0;              // hits shown so far; staggers the numbers sideways
    std::uint64_t posedAt = 0;  // the frame count of the last frame step
};
