#pragma once

#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
class SceneObject;
class TextLabel;
}  // namespace engine

// The panel that pays out a fight's gold: one for a won fight, one for a lost one. It shows the
// base amount and a spinning wheel whose arrow points at a multiplier. The get button pays the
// base amount; the claim button stops the wheel and pays the amount times the multiplier under
// the arrow for a rewarded advertisement. Two seconds of real time after the payout the game
// goes on: to the next level after a win, to the same level again after a loss.
class UIResult : public engine::Behaviour {
public:
    enum class ResultType : std::int32_t { LOSE = 0, WIN = 1 };

    // Computes the base amount: the level's earning times the share of the damage dealt, in
    // 64-bit integers, the product first and the quotient truncated; 0 when nothing was required.
    void UpdateResult(std::int64_t damageDealt, std::int64_t damageRequire, bool bonus,
                      int gameLevel);
    // The multiplier of the segment under the arrow.
    std::int64_t GetCurrentMultipler() const;
    // Stops the wheel and its sound.
    void StopSpin();
    // Turns the wheel again.
    void DoSpin();
    // Shows an amount on the earned label.
    void SetEarnedGold(std::int64_t gold);
    // Shows an amount on the claim button.
    void SetClaimGold(std::int64_t gold);
    // Claim button: stops the wheel and pays the multiplied amount for a rewarded advertisement.
    void Claim();
    // Get button: pays the base amount.
    void Get();
    // Raises onContinueAction, then goes to the next level (win) or plays this one again (loss).
    void ContinueAction();

    ResultType result = ResultType::WIN;
    float delayContinueAction = 2.f;     // real seconds from the payout to going on
    engine::Ref<engine::Animator> anim;  // gets the trigger "Earn" at the payout
    engine::Ref<engine::TextLabel> earnedTxt;
    engine::Ref<engine::TextLabel> goldClaimTxt;  // base amount times the multiplier shown
    engine::Ref<engine::Button> claimBtn;
    engine::Ref<engine::Button> getBtn;
    std::vector<std::int64_t> multipler;     // one per segment, by increasing angle
    engine::Ref<engine::SceneObject> arrow;  // its rotation about the viewing axis picks a segment
    bool spinning = false;
    float spinSpeed = 180.f;  // degrees per second of game time
    float segmentArc = 0.f;   // degrees
    float halfSegmentArc = 0.f;
    engine::Ref<engine::SceneObject> levelCompleteBonusTxt;  // optional: shown when a bonus paid
    engine::Ref<engine::AudioSource> wheelSFX;               // stopped with the wheel
    engine::Event<> onContinueAction;                        // just before the game goes on
    std::int64_t earnBase = 0;                               // the base amount of this result
    bool isEarned = false;  // the payout has happened; both buttons do nothing from then on

protected:
    void OnCreate() override;
    void OnEnable() override;
    // Turns the arrow while the wheel spins and shows what a claim would pay.
    void OnFrame() override;

private:
    // The arrow's angle in degrees, 0 to 360.
    double ArrowAngle() const;
    // Adds gold to the save record.
    static void AddGold(std::int64_t amount);
    // Marks the payout done and goes on after the delay, in real time.
    void FinishPayout();
};
