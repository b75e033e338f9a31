#pragma once

#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"

class ChampionData;
namespace engine {
class Animator;
class Renderer;
class Slider;
class TextLabel;
}  // namespace engine

// One champion unit, on the root object of its level's template. On a board it stands idle:
// the board moves it, plays its drag and land animations, outlines it while it is dragged and
// shows or hides its level label and health bar. The fight (state machine, targeting, attacks,
// damage, death) lives in the battle part of this class.
class Champion : public engine::Behaviour {
public:
    // Animator parameters the board sets.
    static constexpr std::string_view anim_drag = "drag";  // bool
    static constexpr std::string_view anim_land = "land";  // trigger

    // 1-based place of soData in its line's chain, from the line's first level; a level not in
    // the chain counts as the chain's length, and a champion without data or line as 0.
    int Level() const;
    // True at the top of the line (no next level); the board merges only when it is false.
    bool CanUpgrade() const;
    // True when both are the same level of the same line (the same data asset).
    static bool IsSameOriginAndLevel(const Champion& a, const Champion& b);

    // Plays or ends the held-up pose of a drag.
    void DoDrag(bool status);
    // Plays the landing of a unit that a merge has just made.
    void DoLand();
    // Shows the drag highlight outline, or takes it off.
    void SetActiveOutline(bool status);
    // Shows or hides the health bar.
    void SetActiveHPBar(bool status);
    // Shows or hides the level label.
    void SetActiveLevelLabel(bool status);
    // Writes a number into the level label.
    void SetLevelLabel(int x);

    engine::Ref<ChampionData> soData;  // this level's data; set on the template
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Renderer> outline;  // outline shell of the model, drawn while highlighted
    engine::Ref<engine::Slider> hpBar;
    engine::Ref<engine::TextLabel> levelLabel;
    engine::Event<Champion&> onActivate;  // the champion entered the fight

protected:
    // The bar waits hidden for the fight; the label shows the level.
    void OnFirstFrame() override;
};
