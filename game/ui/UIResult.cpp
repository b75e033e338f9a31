/*
 * Pays out a fight's gold, plain or multiplied by the wheel. UpdateResult sets earnBase, and the
 * frame update multiplies it by the segment under the arrow for the claim label. Get pays within
 * its own call, Claim from the rewarded video's callback; both stop the wheel, add to the saved
 * gold and end in FinishPayout, which sets isEarned and schedules ContinueAction. UpdateResult has
 * to run before a button is pressed, since the base amount starts at 0.
 */
#include "game/ui/UIResult.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "game/ads/Advertisements.h"
#include "game/analytics/FirebaseRemoteConfigManager.h"
#include "game/core/GameSaveFile.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/GPExecutor.h"
#include "game/gameplay/GameFormula.h"
#include "game/ui/UIManager.h"
#include "game/util/Gold.h"

void UIResult::OnCreate() {
    const int count = static_cast<int>(multipler.size());
    if (count == 0 || 360 % count != 0)
        engine::Log::ErrorF("{} has {} multipliers; the wheel needs a count that divides 360",
                            GetSceneObject().ToString(), count);
    // Whole-number division: 8 multipliers give segments of 45 degrees, while 7 would give 51 and
    // leave 3 degrees over. An empty list counts as one segment, which avoids dividing by zero.
    segmentArc = static_cast<float>(360 / (count > 0 ? count : 1));
    halfSegmentArc = segmentArc * 0.5f;
    if (claimBtn)
        claimBtn->onClick.AddListener(this, &UIResult::Claim);
    if (getBtn)
        getBtn->onClick.AddListener(this, &UIResult::Get);
}

void UIResult::OnEnable() {
    // The wheel starts every time the panel is shown.
    spinning = true;
}

void UIResult::OnFrame() {
    if (!spinning)
        return;
    if (arrow) {
        engine::Transform& transform = arrow->GetTransform();
        const float step = spinSpeed * GetWorld().GetTime().DeltaTime();
        // The step depends on the frame time, so the speed is the same at any frame rate: 180
        // degrees per second over a 0.02 s frame turns the arrow by 3.6 degrees.
        transform.SetLocalRotation(glm::angleAxis(glm::radians(step), glm::vec3(0.f, 0.f, 1.f)) *
                                   transform.LocalRotation());
    }
    SetClaimGold(Kelm::Gold::Mul(earnBase, GetCurrentMultipler()));
}

void UIResult::UpdateResult(std::int64_t damageDealt, std::int64_t damageRequire, bool bonus,
                            int gameLevel) {
    // Multiplying first keeps small shares: an earning of 100 for 2 of 3 damage gives 200 / 3 =
    // 66, where 2 / 3 alone would truncate to 0.
    earnBase =
        Kelm::Gold::MulDiv(GameFormula::Earning(gameLevel, bonus), damageDealt, damageRequire);
    SetEarnedGold(earnBase);
    if (levelCompleteBonusTxt)
        levelCompleteBonusTxt->SetActive(bonus);
}

double UIResult::ArrowAngle() const {
    if (!arrow)
        return 0.0;
    const glm::quat q = arrow->GetTransform().LocalRotation();
    // For a turn about z alone, q.z and q.w are the sine and cosine of half the angle, hence the
    // doubling: at 90 degrees both are about 0.707, atan2 gives 45 and the result is 90.
    double z = glm::degrees(2.0 * std::atan2(static_cast<double>(q.z), static_cast<double>(q.w)));
    // A float rotation holds its angle to about 1e-5 degrees; read it to a thousandth so that an
    // arrow set on a segment boundary reads as that boundary.
    z = std::round(z * 1000.0) / 1000.0;
    z = std::fmod(z, 360.0);
    // The remainder keeps its sign, so -90 becomes 270.
    return z < 0.0 ? z + 360.0 : z;
}

std::int64_t UIResult::GetCurrentMultipler() const {
    if (multipler.empty() || segmentArc <= 0.f)
        return 1;
    // Half a segment is added so that each segment is centred on its angle. With 8 segments the
    // first spans 337.5 to 22.5 degrees: 350 becomes 12.5 and picks index 0, while 22.5 becomes 45
    // and picks index 1.
    const double x = std::fmod(ArrowAngle() + halfSegmentArc + 360.0, 360.0);
    const auto index = static_cast<std::size_t>(std::floor(x / segmentArc));
    // The modulo sends degrees left over by an uneven count to the first multiplier instead of
    // past the end.
    return multipler[index % multipler.size()];
}

// Clearing the flag also freezes the claim label, because OnFrame returns before updating it.
void UIResult::StopSpin() {
    spinning = false;
    if (wheelSFX)
        wheelSFX->Stop();
}

// Sets the flag only; the sound that StopSpin ended is not started again here.
void UIResult::DoSpin() {
    spinning = true;
}

void UIResult::SetEarnedGold(std::int64_t gold) {
    if (earnedTxt)
        earnedTxt->SetText(UIManager::AbbreviationLongString(gold));
}

void UIResult::SetClaimGold(std::int64_t gold) {
    if (goldClaimTxt)
        goldClaimTxt->SetText(UIManager::AbbreviationLongString(gold));
}

void UIResult::Get() {
    if (isEarned)
        return;
    // The first level with interstitials is a remote tuning value (the third level until then).
    if (Kelm::SaveLoad::SaveFile().curGameLevel >=
        Orvane::FirebaseRemoteConfigManager::interstitialStartLevel)
        if (Orvane::Ads::Advertisements* ads = Orvane::Ads::Advertisements::Instance())
            ads->ShowInterstitial(nullptr, "", true);
    // The interstitial gets no callback, so the payout goes ahead in this same call without
    // waiting for it.
    StopSpin();
    AddGold(earnBase);
    FinishPayout();
}

void UIResult::Claim() {
    if (isEarned)
        return;
    StopSpin();
    Orvane::Ads::Advertisements* ads = Orvane::Ads::Advertisements::Instance();
    if (!ads)
        return;
    ads->ShowRewardedVideo(
        [panel = engine::Ref<UIResult>(*this)](bool) {
            // The panel may be destroyed before the video reports back.
            if (!panel)
                return;
            // The wheel stands still, so this is the segment the player stopped it on.
            const std::int64_t amount =
                Kelm::Gold::Mul(panel->earnBase, panel->GetCurrentMultipler());
            AddGold(amount);
            // Set before FinishPayout fires the trigger, so the animation starts with the
            // multiplied amount on the label.
            panel->SetEarnedGold(amount);
            panel->FinishPayout();
        },
        "ClaimMultiply");
}

void UIResult::AddGold(std::int64_t amount) {
    Kelm::GameSaveFile& save = Kelm::SaveLoad::SaveFile();
    save.SetGold(Kelm::Gold::Add(save.Gold(), amount));
}

void UIResult::FinishPayout() {
    if (anim)
        anim->SetTrigger("Earn");
    isEarned = true;
    // Both buttons are spent: they dim, so the player sees there is nothing left to press.
    for (engine::Button* button : {claimBtn.Get(), getBtn.Get()})
        if (button)
            button->SetInteractable(false);
    // Real time: the game goes on even while an interstitial holds the game still.
    GetWorld()
        .GetService<engine::Tweens>()
        .DelayedCall(delayContinueAction,
                     [panel = engine::Ref<UIResult>(*this)] {
                         if (panel)
                             panel->ContinueAction();
                     })
        .SetUpdateInRealTime()
        .SetTarget(engine::Ref<engine::Object>(*this));
}

void UIResult::ContinueAction() {
    // Listeners run before the level changes, and they are called even when there is no executor
    // to change it.
    onContinueAction.Raise();
    GPExecutor* executor = GPExecutor::Instance();
    if (!executor)
        return;
    if (result == ResultType::WIN)
        executor->NextLevel();
    else
        executor->Replay();
}
