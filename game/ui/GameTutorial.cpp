/*
 * Picks the tutorial step that is due in a battle level and sets up its board, buttons and hints.
 * CheckTutorial goes through the steps in a fixed order, first fight, first purchase, second
 * purchase, merge, and stops at the first whose stored mark is missing. A purchase runs as a
 * routine that waits for the free button's click and then calls the step's end function, which
 * stores the mark. The second purchase leads straight into the merge step, which ends on the
 * board's merge event.
 */
#include "game/ui/GameTutorial.h"

#include <algorithm>
#include <cstdint>

#include "engine/Button.h"
#include "engine/SceneObject.h"
#include "engine/StoredSettings.h"
#include "engine/World.h"
#include "game/core/GameSaveFile.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/MergeChamp.h"
#include "game/ui/FocusButtonTutorial.h"
#include "game/ui/UIBuyUnit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

// For a Ref to a SceneObject the plain overload above wins over this template, so only behaviours
// come here and switch the object they sit on.
template <class T>
void SetActive(const engine::Ref<T>& behaviour, bool active) {
    if (behaviour)
        behaviour->GetSceneObject().SetActive(active);
}

int CurrentLevel() {
    return Kelm::SaveLoad::SaveFile().curGameLevel;
}

// The level-1 template of a line, or nullptr.
const engine::Template<Champion>* InitChampionOf(int line) {
    // The line must not be negative: only the upper end is checked here.
    const GameDatabase* db = GameDatabase::Instance();
    if (!db || line >= static_cast<int>(db->championOrigins.size()) || !db->championOrigins[line] ||
        !db->championOrigins[line]->init_champion)
        return nullptr;
    return &db->championOrigins[line]->init_champion->champTemplate;
}

// True when two champions of the board can be merged onto each other.
bool HasMergeablePair(const MergeChamp& board) {
    // Slots may be null or empty, and a slot is never paired with itself. Each pair is tried in
    // both orders.
    for (const auto& a : board.slots)
        for (const auto& b : board.slots)
            if (a != b && a && b && a->HasUnit() && b->HasUnit() &&
                board.CanMerge(*a->Unit(), *b->Unit()))
                return true;
    return false;
}

}  // namespace

bool GameTutorial::IsDone(std::string_view key) {
    return engine::World::Current().Settings().GetInt(key, 0) == 1;
}

void GameTutorial::SetDone(std::string_view key) {
    engine::World::Current().Settings().SetInt(key, 1);
}

// This mark runs opposite to IsDone: a missing value reads as 1, still due, and 0 means finished.
bool GameTutorial::DoDrawModeTutorial() {
    return engine::World::Current().Settings().GetInt(kPlayDrawModeFirstTime, 1) == 1;
}

bool GameTutorial::CheckDrawModeTutorial() {
    if (skipTutorial || !DoDrawModeTutorial())
        return false;
    UIManager* hud = UIManager::Instance();
    // The mark is cleared on continuing from the win panel, not at the start, so a play that ends
    // any other way leaves the tutorial due.
    if (hud && hud->winResult)
        hud->winResult->onContinueAction.AddListener(
            [] { engine::World::Current().Settings().SetInt(kPlayDrawModeFirstTime, 0); });
    return true;
}

bool GameTutorial::CheckTutorial() {
    if (skipTutorial)
        return false;
    // Everything a step may show is hidden first, so each branch below switches on only what it
    // needs. With skipTutorial set, the scene is left untouched.
    SetActive(realBuyUnitButtonList, false);
    SetActive(tutoBuyUnitButtonList, false);
    SetActive(startFightBtn, false);
    SetActive(buyFuzzleBtn, false);
    SetActive(buyTinboltBtn, false);
    const bool firstLevel = CurrentLevel() == 0;
    // Done before the steps are looked at, so the first level has weakened enemies in whichever
    // step it is played.
    if (firstLevel)
        WeakenEnemies();

    if (!IsDone(kFirstFight)) {
        SetActive(startFightBtn, true);
        // The replay click stores the mark, not the start of the fight: a level left before that
        // click begins with this step again.
        for (const auto& button : replayBtn)
            if (button)
                button->onClick.AddListener([] { SetDone(kFirstFight); });
        return true;
    }
    // A purchase step sets the board to its own layout. A board that already holds more than the
    // step ends with (a player who came to the game before its tutorial) is past the purchases:
    // the step would take champions away.
    if (!IsDone(kSecondBuyUnit) && BoardWorth() > (IsDone(kFirstBuyUnit) ? 3 : 2))
        for (const std::string_view key : {kFirstBuyUnit, kSecondBuyUnit, kFirstMerge})
            SetDone(key);
    if (!IsDone(kFirstBuyUnit)) {
        Purchase(kFirstBuyBoard, buyTinboltBtn, 1, kFirstBuySlot, &GameTutorial::FirstPurchaseDone);
        return true;
    }
    if (firstLevel) {
        // No shop and no second purchase on the first level.
        SetActive(startFightBtn, true);
        return true;
    }
    // Reached only after the first level, with the first purchase done.
    if (!IsDone(kSecondBuyUnit)) {
        Purchase(kSecondBuyBoard, buyFuzzleBtn, 0, kSecondBuySlot,
                 &GameTutorial::SecondPurchaseDone);
        return true;
    }
    // Picks up a merge left open earlier: the second purchase stores its mark before the merge is
    // made, so a player who quit in between comes back to this step.
    if (!IsDone(kFirstMerge) && playerBoard && HasMergeablePair(*playerBoard)) {
        DoMergeTutorial();
        return true;
    }
    // A board without a pair (an edited save) cannot finish the merge step: let it go.
    if (!IsDone(kFirstMerge))
        SetDone(kFirstMerge);
    SetActive(realBuyUnitButtonList, true);
    SetActive(startFightBtn, true);
    return false;
}

// Levels 1, 1 and 2 give 1 + 1 + 2 = 4. CheckTutorial compares this with what the purchase steps
// end with: one champion plus the bought one is 2, two plus the bought one is 3. The clamp keeps
// the shift from 0 to 62, within the positive range of 64 bits.
std::int64_t GameTutorial::BoardWorth() const {
    std::int64_t worth = 0;
    if (playerBoard)
        for (const auto& slot : playerBoard->slots)
            if (const Champion* champion = slot ? slot->Unit() : nullptr)
                worth += std::int64_t{1} << std::clamp(champion->Level() - 1, 0, 62);
    return worth;
}

void GameTutorial::WeakenEnemies() {
    if (!enemyBoard)
        return;
    for (const auto& slot : enemyBoard->slots) {
        Champion* champion = slot ? slot->Unit() : nullptr;
        if (!champion || !champion->soData)
            continue;
        // The weak data is matched by origin, so an enemy of any other line keeps its own.
        const ChampionOrigin* origin = champion->soData->origin.Get();
        if (weakFuzzle && origin == weakFuzzle->origin.Get())
            champion->soData = weakFuzzle;
        else if (weakTinbolt && origin == weakTinbolt->origin.Get())
            champion->soData = weakTinbolt;
    }
}

void GameTutorial::Purchase(const char* board, const engine::Ref<FocusButtonTutorial>& button,
                            int line, int slot, void (GameTutorial::*done)()) {
    SetActive(tutoBuyUnitButtonList, true);
    SetActive(blackPanel, true);
    SetActive(handClick, true);
    if (playerBoard)
        playerBoard->DeserializePositioning(board);
    // The listener places the champion when the purchase succeeds, while PurchaseStep goes by the
    // button's click. It holds its own reference to the board and looks the template up only at
    // that moment.
    if (UIBuyUnit* buy = button ? button->GetSceneObject().GetComponent<UIBuyUnit>() : nullptr)
        buy->onBuySuccess.AddListener([target = playerBoard, line, slot] {
            if (const auto* champion = InitChampionOf(line); target && champion)
                target->AddChampionAtSlot(*champion, slot);
        });
    StartRoutine(PurchaseStep(*this, button, done));
}

void GameTutorial::FirstPurchaseDone() {
    SetActive(handClick, false);
    SetActive(tutorialDrag, true);
    // The listeners take a copy of the reference instead of this object; whichever event comes
    // first, start or board change, hides the hint.
    const engine::Ref<engine::SceneObject> drag = tutorialDrag;
    if (startFightBtn)
        startFightBtn->onClick.AddListener([drag] { SetActive(drag, false); });
    if (playerBoard)
        playerBoard->onBoardChange.AddListener([drag] { SetActive(drag, false); });
    SetActive(blackPanel, false);
    SetActive(startFightBtn, true);
    SetDone(kFirstBuyUnit);
}

void GameTutorial::SecondPurchaseDone() {
    SetActive(handClick, false);
    SetActive(blackPanel, false);
    SetDone(kSecondBuyUnit);
    // The start button stays hidden until OnMergeDone shows it, so the merge comes before the
    // fight.
    DoMergeTutorial();
}

engine::Routine GameTutorial::PurchaseStep(engine::Ref<GameTutorial> self,
                                           engine::Ref<FocusButtonTutorial> button,
                                           void (GameTutorial::*done)()) {
    co_await FocusButtonTutorial::ShowAndWaitButtonClicked(button);
    // The wait also ends when the button goes, so a missing button must not count as a purchase.
    if (self && button)
        ((*self).*done)();
}

void GameTutorial::DoMergeTutorial() {
    SetActive(tutorialMerge, true);
    if (playerBoard)
        playerBoard->onMergeDone.AddListener(this, &GameTutorial::OnMergeDone);
}

void GameTutorial::OnMergeDone(Champion& merged) {
    (void)merged;
    SetActive(startFightBtn, true);
    SetActive(tutorialMerge, false);
    SetDone(kFirstMerge);
}
