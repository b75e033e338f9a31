/*
 * Exercises the generic merge board with minimal tokens, through the same presses, drags and
 * releases that a player's pointer makes. A scene helper builds fifteen slots in three rows of
 * five. A drop moves the unit, swaps it with the occupant or merges the two, and the tests compare
 * slot contents, token positions, pick boxes and reported events afterwards. The token board
 * supplies the merge rule and logs the calls the base board makes to it. Pointer gestures are
 * queued on an input driver, which has to be stepped until it is done before the results are read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BoardScene.h"
#include "engine/Collider.h"
#include "engine/InputDriver.h"
#include "game/gameplay/MergeBase.h"
#include "game/gameplay/MergeSlot.h"
#include "support/HeadlessWorld.h"

namespace {

using board_testing::SlotPosition;

// The smallest unit a board can hold: a kind, and equal kinds below the top merge.
class Token : public engine::Behaviour {
public:
    int kind = 1;
};

class TokenSlot : public MergeSlot<Token> {};

// A board of tokens that merges equal kinds below 3 into the next kind and records what the
// base board asked of it.
class TokenBoard : public MergeBase<Token> {
public:
    static constexpr int kTopKind = 3;

    // Two tokens of kind 3 are equal but still refused, so a drop of one on the other takes the
    // swap path instead.
    bool CanMerge(const Token& fromUnit, const Token& toUnit) const override {
        return fromUnit.kind == toUnit.kind && fromUnit.kind < kTopKind;
    }

    // When set, it overrides the position on every drag frame, so the drop point doesn't depend on
    // where the pointer ray happens to land.
    std::optional<glm::vec3> pinDraggedAt;  // holds the dragged token at an exact point
    int startedDrags = 0;
    int dragFrames = 0;
    std::vector<Slot*> endedOn;

protected:
    // Both units are used before the base step runs, because the start slot is already empty by
    // the time a merge is reported.
    void DoMerge(Slot& fromSlot, Slot& toSlot) override {
        fromSlot.Unit()->GetSceneObject().Destroy();
        toSlot.Unit()->kind += 1;
        MergeBase<Token>::DoMerge(fromSlot, toSlot);
    }
    void OnStartDragging(Token&) override { ++startedDrags; }
    void OnDragging(Token& target) override {
        ++dragFrames;
        if (pinDraggedAt)
            target.GetTransform().SetPosition(*pinDraggedAt);
    }
    void OnEndDragging(Slot* targetSlot) override {
        endedOn.push_back(targetSlot);
        MergeBase<Token>::OnEndDragging(targetSlot);
    }
};

// The order of the members matters: the scene is built from the world and the board is taken from
// the scene, so they must be declared in that sequence. The counters come first and so outlive the
// world whose listeners write to them.
class MergeBoardTest : public ::testing::Test {
protected:
    MergeBoardTest()
        : scene(board_testing::BuildBoardScene<TokenBoard, TokenSlot>(headless.World())),
          board(*scene.board) {
        board.onBoardChange.AddListener([this] { ++boardChanges; });
        board.onMergeDone.AddListener([this](Token& merged) { mergedInto.push_back(&merged); });
        headless.Step();  // the slots' first frame
    }

    // Seats a new token straight in a slot without a drag, so it raises no board change. It
    // doesn't remove a previous occupant's object; tests that reuse a slot clear it first.
    Token& Place(int slot, int kind = 1) {
        engine::SceneObject& object =
            headless.World().CreateObject("Token " + std::to_string(slot), board.GetSceneObject());
        Token& token = object.AddComponent<Token>();
        token.kind = kind;
        scene.slots[slot]->SetUnit(&token);
        return token;
    }
    Token* At(int slot) const { return scene.slots[slot]->Unit(); }
    bool PickOn(int slot) const { return scene.slots[slot]->coll->IsEnabled(); }
    void Drag(int from, int to) { board_testing::DragSlotToSlot(headless.World(), from, to); }

    int boardChanges = 0;
    std::vector<Token*> mergedInto;
    testing_support::HeadlessWorld headless;
    board_testing::BoardScene<TokenBoard, TokenSlot> scene;
    TokenBoard& board;
};

struct EmptySearchCase {
    std::string name;
    std::set<int> occupied;
    int first;  // -1: none
    int last;
};

// Slots 0 to 4 are the first row and 10 to 14 the last. Both searches begin in the middle of their
// row, at 2 and 12, and go on to the middle row, at 7, once their own row is full. When only slot
// 4 is free, both end up there.
TEST_F(MergeBoardTest, EmptySlotSearchesFollowTheRowOrders) {
    std::set<int> all;
    for (int i = 0; i < 15; ++i)
        all.insert(i);
    std::set<int> allBut4 = all;
    allBut4.erase(4);
    const std::vector<EmptySearchCase> cases = {
        {"empty board", {}, 2, 12},
        {"middle and left of the first row", {2, 1}, 3, 12},
        {"first row full", {0, 1, 2, 3, 4}, 7, 12},
        {"last row full", {10, 11, 12, 13, 14}, 2, 7},
        {"only the end of the first row free", allBut4, 4, 4},
        {"full board", all, -1, -1},
    };
    for (const EmptySearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes every slot, with null for the free ones, so nothing seated by the previous case
        // carries over.
        for (int i = 0; i < 15; ++i)
            scene.slots[i]->SetUnit(c.occupied.count(i) ? &Place(i) : nullptr);
        // Turns a slot pointer into its number. A null result from a search matches no slot and
        // becomes -1, the value the table uses for none.
        const auto index = [&](const MergeSlot<Token>* slot) {
            for (int i = 0; i < 15; ++i)
                if (scene.slots[i] == slot)
                    return i;
            return -1;
        };
        EXPECT_EQ(index(board.GetFirstEmptySlot()), c.first);
        EXPECT_EQ(index(board.GetLastEmptySlot()), c.last);
        EXPECT_EQ(board.GetEmptySlotCount(), 15 - static_cast<int>(c.occupied.size()));
    }
}

TEST_F(MergeBoardTest, ASlotPlacesItsUnitAndPicksOnlyWhileOccupied) {
    Token& a = Place(3);
    Token& b = Place(8);
    EXPECT_EQ(a.GetTransform().Position(), SlotPosition(3));
    EXPECT_TRUE(PickOn(3));
    EXPECT_FALSE(PickOn(4)) << "empty slots switch their pick box off on the first frame";

    // Swapping with an empty slot is a plain move: the unit, its position and the enabled pick box
    // all go to slot 4, and slot 3 is left empty.
    scene.slots[3]->SwapUnitWith(*scene.slots[4]);
    EXPECT_EQ(At(3), nullptr);
    EXPECT_EQ(At(4), &a);
    EXPECT_FALSE(PickOn(3));
    EXPECT_TRUE(PickOn(4));
    EXPECT_EQ(a.GetTransform().Position(), SlotPosition(4));

    // Moved away first, so that only the swap can explain the token being back on its slot.
    b.GetTransform().SetPosition({5.f, 3.f, 1.f});
    scene.slots[8]->SwapUnitWith(*scene.slots[8]);
    EXPECT_EQ(At(8), &b);
    EXPECT_EQ(b.GetTransform().Position(), SlotPosition(8)) << "a swap with itself goes home";
}

TEST_F(MergeBoardTest, DroppingOnAnEmptySlotMovesTheUnitThere) {
    Token& token = Place(12);
    Drag(12, 7);
    EXPECT_EQ(At(12), nullptr);
    EXPECT_EQ(At(7), &token);
    EXPECT_EQ(token.GetTransform().Position(), SlotPosition(7));
    EXPECT_FALSE(PickOn(12));
    EXPECT_TRUE(PickOn(7));
    EXPECT_EQ(board.startedDrags, 1);
    EXPECT_EQ(board.endedOn, std::vector<MergeSlot<Token>*>{scene.slots[7]});
    // Exactly one change is counted, for the drop; placing the token at the start of the test did
    // not add one.
    EXPECT_EQ(boardChanges, 1);
}

TEST_F(MergeBoardTest, DroppingBackNearTheOwnSlotChangesNothingButIsReported) {
    Token& token = Place(12);
    auto& driver = headless.World().GetService<engine::InputDriver>();
    // About 0.78 from the slot centre (0.6 along one axis, 0.5 along the other), still closer to
    // slot 12 than to its neighbours.
    const glm::vec3 nearby = SlotPosition(12) + glm::vec3(0.6f, 0.f, -0.5f);
    driver.PressAtWorld(SlotPosition(12));
    driver.DragToWorld(nearby, 4);
    driver.ReleaseAtWorld(nearby);
    driver.StepUntilDone();
    EXPECT_EQ(At(12), &token);
    EXPECT_EQ(token.GetTransform().Position(), SlotPosition(12)) << "snapped back onto the slot";
    EXPECT_EQ(board.GetEmptySlotCount(), 14);
    // The drop is reported even though the board looks the same as before, so listeners can't take
    // this event as proof that a unit moved.
    EXPECT_EQ(boardChanges, 1);
}

TEST_F(MergeBoardTest, UnitsThatCannotMergeSwapPlaces) {
    struct Case {
        std::string name;
        int draggedKind;
        int targetKind;
    };
    // The two cases fail different halves of the merge rule: kinds 1 and 2 are unequal, while 3
    // and 3 are equal but have no higher kind.
    for (const Case& c : {Case{"different kinds", 1, 2}, Case{"both at the top", 3, 3}}) {
        SCOPED_TRACE(c.name);
        Token& dragged = Place(12, c.draggedKind);
        Token& target = Place(7, c.targetKind);
        Drag(12, 7);
        EXPECT_EQ(At(7), &dragged);
        EXPECT_EQ(At(12), &target);
        EXPECT_EQ(target.GetTransform().Position(), SlotPosition(12));
        EXPECT_EQ(dragged.GetTransform().Position(), SlotPosition(7));
        EXPECT_TRUE(mergedInto.empty());
        // Frees both slots, so the next case starts with only the two tokens it places.
        scene.slots[7]->SetUnit(nullptr);
        scene.slots[12]->SetUnit(nullptr);
    }
}

TEST_F(MergeBoardTest, AMergeEmptiesTheStartSlotBeforeReportingTheResult) {
    Place(12, 2);
    Token& target = Place(7, 2);
    bool startEmptyWhenReported = false;
    // Looks at the start slot at the moment the merge is reported. A check after the drag would
    // pass even if the slot were emptied too late.
    board.onMergeDone.AddListener([&](Token&) { startEmptyWhenReported = !At(12); });
    Drag(12, 7);
    EXPECT_EQ(mergedInto, std::vector<Token*>{&target});
    EXPECT_EQ(target.kind, 3);
    EXPECT_TRUE(startEmptyWhenReported);
    EXPECT_FALSE(PickOn(12));
    EXPECT_EQ(boardChanges, 1) << "the drop is reported after the merge";
}

TEST_F(MergeBoardTest, ADropHalfwayBetweenTwoSlotsGoesToTheEarlierOne) {
    struct Case {
        int lower;
        int higher;
    };
    // Beside each other in a row, and one row behind the other.
    for (const Case& c : {Case{6, 7}, Case{2, 7}}) {
        SCOPED_TRACE(std::to_string(c.lower) + " or " + std::to_string(c.higher));
        Token& token = Place(12);
        // The token is held at the exact midpoint while the pointer goes on to the higher slot.
        // Landing on the lower one shows that the target is chosen from the unit's position, not
        // the pointer's, and that a tie goes to the lower index.
        board.pinDraggedAt = (SlotPosition(c.lower) + SlotPosition(c.higher)) * 0.5f;
        Drag(12, c.higher);
        EXPECT_EQ(At(c.lower), &token);
        scene.slots[c.lower]->SetUnit(nullptr);
    }
}

TEST_F(MergeBoardTest, WhileHeldTheUnitFollowsThePointerOnTheDragSurfacePlusTheOffset) {
    Token& token = Place(12);
    board.draggingOffset = {0.f, 1.f, 0.f};
    auto& driver = headless.World().GetService<engine::InputDriver>();
    driver.PressAtWorld(SlotPosition(12));
    driver.DragToWorld(SlotPosition(6), 5);
    driver.StepUntilDone();
    // The ray meets the thin surface a hair before the slot centre it aims at.
    const glm::vec3 surfaceAbove6 = SlotPosition(6) + glm::vec3(0.f, 0.01f, 0.f);
    EXPECT_LT(glm::distance(token.GetTransform().Position(), surfaceAbove6 + board.draggingOffset),
              0.01f);
    // One press frame and five drag frames make 6.
    EXPECT_EQ(board.dragFrames, 6) << "the press frame drags too";

    driver.ReleaseAtWorld(SlotPosition(6));
    driver.StepUntilDone();
    EXPECT_EQ(At(6), &token);
    // The count is unchanged from before the release, so the frame of the release ends the drag
    // without moving the unit again.
    EXPECT_EQ(board.dragFrames, 6) << "a release never drags";
}

TEST_F(MergeBoardTest, PressesThatPickUpNoUnitStartNoDrag) {
    Token& token = Place(12);
    // This slot has a pick box, the slot layer and a unit, so a press can hit it like any other.
    // It just isn't one of the board's fifteen slots, and that alone has to keep a drag from
    // starting.
    engine::SceneObject& strayObject =
        headless.World().CreateObject("Slot of another board", board.GetSceneObject());
    strayObject.GetTransform().SetPosition({8.f, 0.f, 0.f});
    auto& strayPick = strayObject.AddComponent<engine::BoxCollider>();
    strayPick.SetSize({1.6f, 0.2f, 1.6f});
    strayPick.SetLayer(board_testing::kSlotLayer);
    strayObject.AddComponent<TokenSlot>().SetUnit(
        &headless.World().CreateObject("Stray token").AddComponent<Token>());
    engine::SceneObject& panel = board_testing::BuildBlockingPanel(headless.World());
    panel.SetActive(false);

    struct Case {
        std::string name;
        glm::vec3 press;
        bool overUi;
    };
    const std::vector<Case> cases = {
        {"over a UI panel", SlotPosition(12), true},
        {"on an empty slot", SlotPosition(7), false},
        {"beside the board", {0.f, 0.f, 6.f}, false},
        {"on a slot of another board", {8.f, 0.f, 0.f}, false},
    };
    auto& driver = headless.World().GetService<engine::InputDriver>();
    // The counters aren't reset between cases, so a drag started by any one of them would also
    // fail those that follow. Each gesture ends over empty slot 6, where a unit picked up by
    // mistake would be dropped and noticed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel.SetActive(c.overUi);
        driver.PressAtWorld(c.press);
        driver.DragToWorld(SlotPosition(6), 4);
        driver.ReleaseAtWorld(SlotPosition(6));
        driver.StepUntilDone();
        EXPECT_EQ(board.startedDrags, 0);
        EXPECT_EQ(boardChanges, 0);
        EXPECT_EQ(At(12), &token);
        EXPECT_EQ(token.GetTransform().Position(), SlotPosition(12));
    }

    // Without this last drag, the zero counts above could also come from gestures that never reach
    // the board at all.
    panel.SetActive(false);
    Drag(12, 6);
    EXPECT_EQ(At(6), &token) << "the same gesture without the panel moves the unit";
}

}  // namespace
