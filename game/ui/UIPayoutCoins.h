#pragma once

#include <glm/glm.hpp>

#include <string>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/StateBehaviour.h"

namespace engine {
class RectTransform;
class SceneObject;
}  // namespace engine

// Coins that fly from a result panel's amount to the gold counter when the payout happens, so
// the player sees the gold arrive. It sits on the panel; the counter, hidden during the fight,
// comes back into view with the panel, and its layer (a canvas of its own) is raised over the
// panel while the panel shows.
class UIPayoutCoins : public engine::Behaviour {
public:
    // Sends the coins on their way, one after the other, in real time.
    void Play();

    engine::Ref<engine::RectTransform> from;   // where the coins burst out (the amount earned)
    engine::Ref<engine::RectTransform> to;     // where they land (the counter's coin)
    engine::Ref<engine::SceneObject> layer;    // the counter's canvas, which the coins fly over
    engine::Ref<engine::SceneObject> counter;  // shown with the panel
    std::string sprite = "icon_coin";
    int count = 8;
    float flightSeconds = 0.7f;
    float stagger = 0.06f;  // seconds between two coins setting off
    glm::vec2 coinSize{72.f};

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int restingOrder_ = 0;  // the layer's sorting order while no panel shows
};

// Plays the coins of the animator's panel when its state is entered (the payout's "Earned").
class PlayPayoutCoins : public engine::StateBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::StateInfo& state) override;
};
