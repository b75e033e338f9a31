#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/core/StoredKeys.h"
#include "game/gameplay/ITutorial.h"

class Champion;
class ChampionData;
class FocusButtonTutorial;
class MergeChamp;
namespace engine {
class Button;
class SceneObject;
}  // namespace engine

// The first-run tutorial of a battle scene. At the start of a level it decides which step is
// due, prepares the board and the hints, and stores each finished step, so no step repeats:
// a first fight against a weakened enemy with only the start button, a free first purchase (a
// Tinbolt), a free second purchase (a Fuzzle beside another Fuzzle) and the first merge. In the
// bonus scene it makes the first draw-mode play the first bonus board and free.
class GameTutorial : public ITutorial {
public:
    // Stored settings, 1 when the step is done.
    static constexpr std::string_view kFirstFight = StoredKeys::tut_first_fight;
    static constexpr std::string_view kFirstBuyUnit = StoredKeys::tut_first_buy_unit;
    static constexpr std::string_view kSecondBuyUnit = StoredKeys::tut_second_buy_unit;
    static constexpr std::string_view kFirstMerge = StoredKeys::tut_first_merge;
    // 1 (the default) while the draw-mode tutorial is still due.
    static constexpr std::string_view kPlayDrawModeFirstTime =
        StoredKeys::play_draw_mode_first_time;
    // Every key the tutorial stores: the player's progress, which a reset of the save clears.
    static constexpr std::array<std::string_view, 5> kStoredKeys{
        kFirstFight, kFirstBuyUnit, kSecondBuyUnit, kFirstMerge, kPlayDrawModeFirstTime};
    // The board of the first purchase: a level-1 Fuzzle at slot 2.
    static constexpr const char* kFirstBuyBoard = "000000001000000000000000000000000000000000000";
    // The board of the second purchase: a level-1 Tinbolt at slot 1, a level-1 Fuzzle at 12.
    static constexpr const char* kSecondBuyBoard = "000101000000000000000000000000000000001000000";
    // Where the tutorial purchases place their champions.
    static constexpr int kFirstBuySlot = 1;
    static constexpr int kSecondBuySlot = 13;

    // Decides and prepares the step of this battle level; true when a step owns the level.
    bool CheckTutorial() override;
    // In the bonus scene: true when this play is the draw-mode tutorial; continuing from its win
    // panel then marks the tutorial done.
    bool CheckDrawModeTutorial() override;
    // Starts the merge step: the merge hint, and the start button once the player merged.
    void DoMergeTutorial();
    // True while the draw-mode tutorial is due (the bonus offer then plays for free).
    static bool DoDrawModeTutorial();

    bool skipTutorial = false;
    engine::Ref<MergeChamp> playerBoard;
    engine::Ref<MergeChamp> enemyBoard;
    engine::Ref<engine::SceneObject> realBuyUnitButtonList;
    engine::Ref<engine::SceneObject> tutoBuyUnitButtonList;
    engine::Ref<engine::SceneObject> blackPanel;  // dims everything but the tutorial button
    engine::Ref<engine::Button> startFightBtn;
    engine::Ref<FocusButtonTutorial> buyFuzzleBtn;   // carries a UIBuyUnit too
    engine::Ref<FocusButtonTutorial> buyTinboltBtn;  // likewise
    engine::Ref<engine::SceneObject> handClick;      // points at the tutorial buy button
    engine::Ref<ChampionData> weakFuzzle;
    engine::Ref<ChampionData> weakTinbolt;
    engine::Ref<engine::SceneObject> tutorialDrag;       // shown after the first purchase
    engine::Ref<engine::SceneObject> tutorialMerge;      // shown during the merge step
    std::vector<engine::Ref<engine::Button>> replayBtn;  // their click ends the first-fight step

private:
    // The player's board in level-1 champions: a level-L champion is worth 2^(L-1).
    std::int64_t BoardWorth() const;
    // Replaces the first level's enemies by their weakened data.
    void WeakenEnemies();
    // A tutorial purchase: the board set to its layout, the dimmed screen with the hand over
    // the free button, whose purchase places a level-1 champion of the line at the slot.
    void Purchase(const char* board, const engine::Ref<FocusButtonTutorial>& button, int line,
                  int slot, void (GameTutorial::*done)());
    // Shows the tutorial button, waits for its click, then runs the step's end.
    static engine::Routine PurchaseStep(engine::Ref<GameTutorial> self,
                                        engine::Ref<FocusButtonTutorial> button,
                                        void (GameTutorial::*done)());
    void FirstPurchaseDone();
    void SecondPurchaseDone();
    // The first merge on the player's board ends the merge step.
    void OnMergeDone(Champion& merged);
    static void SetDone(std::string_view key);
    static bool IsDone(std::string_view key);
};
