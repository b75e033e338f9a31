#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"

class ChampionData;
namespace engine {
class Image;
class SceneObject;
class TextLabel;
}  // namespace engine

// One champion card: name, picture, health and damage, and a lock look for levels the player
// has not produced yet.
class UICardSlot : public engine::Behaviour {
public:
    // Shows a champion level: its name, its picture in full colour, its health and damage.
    void Display(const ChampionData& champData);
    // Locked: a black silhouette and the lock frame; unlocked: neither.
    void ActiveLockFrame(bool value);

    engine::Ref<engine::TextLabel> champNameLabel;
    engine::Ref<engine::Image> champIconImg;
    engine::Ref<engine::TextLabel> hpTxt;        // optional
    engine::Ref<engine::TextLabel> dmgTxt;       // optional
    engine::Ref<engine::SceneObject> lockFrame;  // optional
};
