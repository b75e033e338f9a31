/*
 * Plays the game by reading its state and scripting taps and drags on the InputDriver. Step tries
 * its moves in a fixed order, from advertisements and consent through payout, pop-ups, tutorial
 * and drawing to buying, merging and starting, and ends at the first one that takes effect.
 * InputSettled holds back the next move until the last input has played and a pause has passed. A
 * fight's record waits in paid_ after the payout and reaches fights_ when EnterScene takes up the
 * next level scene, which it does only while mode_ is empty.
 */
#include "game/tools/AutoPlayer.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/Button.h"
#include "engine/InputDriver.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/ads/Advertisements.h"
#include "game/core/GameSaveFile.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveLoad.h"
#include "game/dialogs/ConsentDialog.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/GPMerge.h"
#include "game/gameplay/GPMergeDraw.h"
#include "game/gameplay/MergeChamp.h"
#include "game/gameplay/MergeDraw.h"
#include "game/ui/FocusButtonTutorial.h"
#include "game/ui/GameTutorial.h"
#include "game/ui/UIBuyUnit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/AdScreen.h"

namespace {

// Frames a drag takes from one slot to the other, about as quick as a finger.
constexpr int kDragFrames = 8;
// Real seconds between the end of one move and the next, as a player looks before acting
// again. Longer than a dropped champion's landing, which would pull a champion picked up
// again at once back onto its slot.
constexpr double kPauseSeconds = 0.2;
// World units within which two slots count as equally near the enemy (slots of one row).
constexpr float kSameDistance = 1.f;

bool Shown(const engine::SceneObject* object) {
    return object && object->IsActiveInHierarchy();
}

// A rewarded video would show now: a press of a rewarded button is not wasted on the notice.
bool VideoReady() {
    Orvane::Ads::Advertisements* ads = Orvane::Ads::Advertisements::Instance();
    return ads && ads->IsRewardVideoAvailable();
}

// Where the enemy stands: the middle of its board's slots (the world origin without any).
glm::vec3 EnemyCentre(const MergeChamp* enemy) {
    glm::vec3 sum{0.f};
    int count = 0;
    if (enemy)
        for (const auto& slot : enemy->slots)
            if (slot) {
                sum += slot->GetTransform().Position();
                ++count;
            }
    return count ? sum / static_cast<float>(count) : sum;
}

// Of two slots holding equal champions, the one the merged champion should stand on: melee
// champions nearer the enemy, ranged ones further back; the first when both are as near.
bool KeepFirst(const Champion& champion, const glm::vec3& first, const glm::vec3& second,
               const glm::vec3& enemy) {
    // A champion without data or origin counts as ranged and so goes to the farther slot.
    const bool melee = champion.soData && champion.soData->origin &&
                       champion.soData->origin->look.attack.style == AttackStyle::Melee;
    const float toFirst = glm::distance(first, enemy);
    const float toSecond = glm::distance(second, enemy);
    if (std::abs(toFirst - toSecond) < kSameDistance)
        return true;
    // With distances 4 and 6 a melee champion gives true == true and keeps the first slot, while a
    // ranged one gives true == false and takes the second, farther one.
    return (toFirst < toSecond) == melee;
}

}  // namespace

AutoPlayer::AutoPlayer(engine::World& world, int fights, Bonus bonus, Ads ads)
    : world_(world),
      driver_(world.GetService<engine::InputDriver>()),
      wanted_(fights),
      bonus_(bonus),
      ads_(ads) {
    // The callback captures this, so the token is kept for the destructor to take the listener off
    // again.
    rewardListener_ = world.GetService<sdk::AdNetwork>().Rewarded.AddListener(
        [this](const sdk::Reward&) { ++tally_.rewards; });
}

AutoPlayer::~AutoPlayer() {
    // Reaches through world_, so the world has to outlive the bot.
    world_.GetService<sdk::AdNetwork>().Rewarded.RemoveListener(rewardListener_);
}

bool AutoPlayer::Stuck() const {
    // EnterScene restarts this count at each scene. Until the first one sceneRealTime_ is 0, so
    // the wait for it is measured from the clock's zero. Time spent on advertisements counts as
    // well.
    return !Done() && world_.GetTime().RealTime() - sceneRealTime_ > kStuckSeconds;
}

void AutoPlayer::Step() {
    if (Done())
        return;
    // Comes before any scene check because the advertisement tally needs a reading at each step,
    // and because both can be on screen while no level scene is up.
    if (FollowAdvertisement() || AnswerConsent())
        return;
    if (!mode_)
        EnterScene();
    // The moves below use mode_ and hud_ without checking them again, so both must be set before
    // going on.
    if (!mode_ || !hud_ || !LevelReady() || !InputSettled())
        return;
    // While a result panel is up the step ends here whether or not anything was pressed, so no tap
    // goes to the board behind it.
    if (UIResult* panel = ShownResult()) {
        TakePayout(*panel);
        return;
    }
    if (AnswerBonusLevel() || ClosePopup() || PressTutorialButton() || DrawPath())
        return;
    // Without a visible start button the fight is taken to be running, except in the tutorial's
    // merge lesson, where a merge is tried first.
    if (!hud_->startBtn || !Shown(&hud_->startBtn->GetSceneObject())) {
        if (TutorialWantsMerge() && Merge())
            return;
        activity_ = "fighting";
        return;
    }
    // Buying goes first so that a new champion can still find a partner. Start is reached only
    // when there is nothing left to buy or merge.
    if (Buy() || BuyWithVideo() || Merge())
        return;
    Start();
}

void AutoPlayer::EnterScene() {
    // Until the scene has its GPMerge, mode_ stays empty and the next step looks again.
    GPMerge* mode = world_.FindObjectOfType<GPMerge>();
    if (!mode)
        return;
    const engine::Time& time = world_.GetTime();
    // Has to run before sceneFrame_ is replaced: a scene taken up at frame 100 and followed by one
    // at frame 1900 gives 1800 frames. Listeners find the fight already in Fights(), while Level()
    // still gives the old level.
    if (paid_) {
        paid_->frames = time.FrameCount() - sceneFrame_;
        fights_.push_back(*paid_);
        paid_.reset();
        onFightDone.Raise(fights_.back());
    }
    mode_ = *mode;
    hud_ = world_.FindObjectOfType<UIManager>();
    tutorial_ = world_.FindObjectOfType<GameTutorial>();
    sceneFrame_ = time.FrameCount();
    sceneRealTime_ = time.RealTime();
    // The save counts levels from 0, so a stored 4 is level 5 here. The fight's record uses this
    // value instead of reading the save again at the payout.
    level_ = Kelm::SaveLoad::SaveFile().curGameLevel + 1;
    activity_ = "loading";
}

bool AutoPlayer::FollowAdvertisement() {
    sdk::AdScreen& screen = world_.GetService<sdk::AdScreen>();
    const sdk::ShowingAd* ad = screen.Showing();
    const double now = world_.GetTime().RealTime();
    // Adds the time since the last step if an advertisement was up then, so the final stretch
    // counts too: seen at 10.0 and 10.5 and gone at 10.75 makes 0.75 seconds.
    if (adOnScreen_)
        tally_.seconds += now - adSeenAt_;
    // Counts the change from none to one, so an advertisement that stays for hundreds of steps
    // adds 1.
    if (ad && !adOnScreen_)
        ++tally_.shown;
    adOnScreen_ = ad != nullptr;
    adSeenAt_ = now;
    if (!ad)
        return false;
    // A rewarded video is only ever started when watching, so skipping closes interstitials
    // and app-open advertisements, each as soon as its close button works.
    if (ads_ == Ads::Skip && ad->format != sdk::AdFormat::Rewarded && ad->Closable())
        screen.Close();
    // Returning true holds back all other moves for this step, even when the advertisement was
    // just closed.
    activity_ = "watching an ad";
    return true;
}

bool AutoPlayer::AnswerConsent() {
    const Orvane::ConsentDialog* dialog =
        Orvane::ConsentDialog::instance && Orvane::ConsentDialog::instance->IsActiveInHierarchy()
            ? Orvane::ConsentDialog::instance->GetComponent<Orvane::ConsentDialog>()
            : nullptr;
    // While earlier input is still playing this gives false, and Step then stops at its own
    // InputSettled check.
    if (!dialog || !InputSettled())
        return false;
    const engine::Ref<engine::Button>& answer =
        ads_ == Ads::Watch ? dialog->buttonYes : dialog->buttonNo;
    return answer && Tap(*answer, "answering the consent question");
}

bool AutoPlayer::LevelReady() const {
    // The scene's first frame builds the boards, the next one starts their champions.
    return world_.GetTime().FrameCount() >= sceneFrame_ + 2;
}

// Changes state as well as answering: the first call after the scripted frames run out starts the
// pause and returns false. If that call comes at 5.0 seconds, moves resume at 5.2.
bool AutoPlayer::InputSettled() {
    if (driver_.PendingFrames() > 0)
        return false;
    const double now = world_.GetTime().RealTime();
    if (inputPlaying_) {
        inputPlaying_ = false;
        pauseEnd_ = now + kPauseSeconds;
    }
    return now >= pauseEnd_;
}

UIResult* AutoPlayer::ShownResult() const {
    for (const engine::Ref<UIResult>& panel : {hud_->winResult, hud_->loseResult})
        if (panel && Shown(&panel->GetSceneObject()))
            return panel.Get();
    return nullptr;
}

void AutoPlayer::TakePayout(UIResult& panel) {
    // A press does not record anything yet. The fight is noted on a later step, once isEarned
    // shows that the payout has been made, so the gold and board are read after it.
    if (!panel.isEarned) {
        if (ads_ == Ads::Watch && panel.claimBtn && panel.claimBtn->IsInteractable() &&
            VideoReady() && Tap(*panel.claimBtn, "claiming with a video"))
            return;
        if (panel.getBtn)
            Tap(*panel.getBtn, "collecting");
        return;
    }
    // The panel can stay up for many steps before the next scene loads; the first record is kept.
    if (paid_)
        return;
    const Kelm::GameSaveFile& save = Kelm::SaveLoad::SaveFile();
    Fight fight;
    fight.level = level_;
    fight.won = panel.result == UIResult::ResultType::WIN;
    fight.gold = save.Gold();
    fight.board = PlayerSave::GetPlayerBoard();
    fight.draw = dynamic_cast<GPMergeDraw*>(mode_.Get()) != nullptr;
    paid_ = fight;
    activity_ = "continuing";
}

bool AutoPlayer::AnswerBonusLevel() {
    const engine::SceneObject* offer = hud_->bonusLevelPopup.Get();
    if (bonus_ == Bonus::Decline)
        return PressPopupButton(offer, "Skip");
    // "Get" is tried only if "Play" could not be pressed. With neither pressed, Step goes on to
    // its other moves.
    if (!PressPopupButton(offer, "Play") && !PressPopupButton(offer, "Get"))
        return false;
    // The won level's payout gives way to the bonus level's; the fight ends here.
    Fight fight;
    fight.level = level_;
    fight.won = true;
    fight.gold = Kelm::SaveLoad::SaveFile().Gold();
    fight.board = PlayerSave::GetPlayerBoard();
    paid_ = fight;
    // Replaces the "closing" that PressPopupButton has just set.
    activity_ = "to the bonus level";
    return true;
}

bool AutoPlayer::PressTutorialButton() {
    if (!tutorial_)
        return false;
    // Tap refuses a hidden widget, so a button the tutorial is not showing is passed over without
    // a separate check.
    for (const engine::Ref<FocusButtonTutorial>& button :
         {tutorial_->buyTinboltBtn, tutorial_->buyFuzzleBtn})
        if (button && button->focusButton && Tap(*button->focusButton, "following the tutorial"))
            return true;
    return false;
}

bool AutoPlayer::TutorialWantsMerge() const {
    return tutorial_ && Shown(tutorial_->tutorialMerge.Get());
}

bool AutoPlayer::DrawPath() {
    auto* draw = dynamic_cast<GPMergeDraw*>(mode_.Get());
    MergeDraw* board = draw ? draw->drawBoard.Get() : nullptr;
    if (!board || board->IsMerging())
        return false;
    const std::vector<int> path = board->LongestPath();
    // A path needs two slots to be a stroke; with fewer, Step moves on to its other choices.
    if (path.size() < 2)
        return false;
    driver_.PressAtWorld(board->slots[path.front()]->GetTransform().Position());
    // Starts at the second slot because the press is already on the first. A path of 4 slots makes
    // 3 drags of 8 frames each, and the release falls on the last slot.
    for (std::size_t k = 1; k < path.size(); ++k)
        driver_.DragToWorld(board->slots[path[k]]->GetTransform().Position(), kDragFrames);
    driver_.ReleaseAtWorld(board->slots[path.back()]->GetTransform().Position());
    inputPlaying_ = true;
    activity_ = "drawing";
    return true;
}

bool AutoPlayer::ClosePopup() {
    // Stops at the first pop-up whose button was pressed, so at most one is closed in a step.
    return PressPopupButton(hud_->environmentPopup.Get(), "Close") ||
           PressPopupButton(hud_->mergePanel.Get(), "Close") ||
           PressPopupButton(hud_->ratePopup.Get(), "Later");
}

bool AutoPlayer::PressPopupButton(const engine::SceneObject* popup, const char* button) {
    if (!Shown(popup))
        return false;
    const engine::SceneObject* object = popup->FindChild(fmt::format("Panel/{}", button));
    const engine::Button* widget = object ? object->GetComponent<engine::Button>() : nullptr;
    return widget && Tap(*widget, "closing");
}

bool AutoPlayer::Buy() {
    if (!Shown(hud_->buyUnitBtnGroup.Get()) || !mode_->playerBoard ||
        !mode_->playerBoard->GetFirstEmptySlot())
        return false;
    const UIBuyUnit* cheapest = nullptr;
    for (const engine::Ref<UIBuyUnit>& button : hud_->buyUnitBtn) {
        if (!button || button->currBuyMode != UIBuyUnit::BuyMode::ByGold || !button->btn ||
            !button->btn->IsInteractable())
            continue;
        // Strictly less, so the earlier button wins a tie: prices 50, 30 and 30 pick the second
        // button.
        if (!cheapest || button->price < cheapest->price)
            cheapest = button.Get();
    }
    return cheapest && Tap(*cheapest->btn, "buying");
}

bool AutoPlayer::BuyWithVideo() {
    MergeChamp* board = mode_->playerBoard.Get();
    if (ads_ != Ads::Watch || !Shown(hud_->buyUnitBtnGroup.Get()) || !board ||
        !board->GetFirstEmptySlot())
        return false;
    // Step comes here only after Buy found nothing to press for gold.
    for (const engine::Ref<UIBuyUnit>& button : hud_->buyUnitBtn)
        if (button && button->currBuyMode == UIBuyUnit::BuyMode::ByAds && button->btn &&
            button->btn->IsInteractable() && VideoReady())
            return Tap(*button->btn, "buying with a video");
    return false;
}

bool AutoPlayer::Merge() {
    MergeChamp* board = mode_->playerBoard.Get();
    if (!board)
        return false;
    const auto& slots = board->slots;
    const int count = static_cast<int>(slots.size());
    const glm::vec3 enemy = EnemyCentre(mode_->enemyBoard.Get());
    int from = -1;
    int to = -1;
    int bestLevel = 0;
    for (int i = 0; i < count; ++i) {
        const Champion* first = slots[i] ? slots[i]->Unit() : nullptr;
        // Skips a champion that cannot beat the pair already found. With levels 1, 2, 1, 2 and
        // equal levels mergeable, slots 0 and 2 are noted first, then slots 1 and 3 replace them,
        // and slot 2 is skipped.
        if (!first || first->Level() <= bestLevel)
            continue;
        for (int j = i + 1; j < count; ++j) {
            const Champion* second = slots[j] ? slots[j]->Unit() : nullptr;
            if (!second || !board->CanMerge(*first, *second))
                continue;
            const bool keepFirst = KeepFirst(*first, slots[i]->GetTransform().Position(),
                                             slots[j]->GetTransform().Position(), enemy);
            // The champion is dragged from the slot to be vacated onto the one KeepFirst chose, so
            // the merged champion stands there.
            to = keepFirst ? i : j;
            from = keepFirst ? j : i;
            bestLevel = first->Level();
            break;
        }
    }
    if (from < 0)
        return false;
    Drag(slots[from]->GetTransform().Position(), slots[to]->GetTransform().Position());
    activity_ = "merging";
    return true;
}

bool AutoPlayer::Start() {
    return hud_->startBtn && Tap(*hud_->startBtn, "fighting");
}

// Returns false without scripting anything when the widget is hidden or has no RectTransform,
// which lets callers try another move. It does not look at whether a button is interactable;
// callers that depend on that check it first. The activity pointer is stored as it is, so pass a
// string literal.
bool AutoPlayer::Tap(const engine::Behaviour& widget, const char* activity) {
    const auto* rect = widget.GetSceneObject().GetComponent<engine::RectTransform>();
    if (!rect || !Shown(&widget.GetSceneObject()))
        return false;
    driver_.Tap(rect->ScreenRect().Center());
    inputPlaying_ = true;
    activity_ = activity;
    return true;
}

void AutoPlayer::Drag(const glm::vec3& from, const glm::vec3& to) {
    driver_.PressAtWorld(from);
    // Ends on the very point of the release, so the drop happens over the target slot.
    driver_.DragToWorld(to, kDragFrames);
    driver_.ReleaseAtWorld(to);
    inputPlaying_ = true;
}
