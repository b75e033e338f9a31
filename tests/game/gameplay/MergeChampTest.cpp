/*
 * Checks the merge board through its public calls and through simulated pointer drags, in a world
 * that runs without a screen. The fixture builds a small database of two champion lines, lays out
 * fifteen dressed slots, and counts the board's change and merge events while a test runs. Tests
 * place champions by line, level and slot, step frames so that landings, effects and destruction
 * can happen, then read the slots, the counters, the haptics log or the positioning string.
 * Counters and logs run on from the setup steps, so a test that wants exact numbers resets them
 * just before the action it measures.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BoardScene.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Collider.h"
#include "engine/Haptics.h"
#include "engine/InputDriver.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleEffect.h"
#include "engine/Slider.h"
#include "engine/TextLabel.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/MergeChamp.h"
#include "game/gameplay/MergeChampSlot.h"
#include "game/gameplay/ToonOutlineControl.h"
#include "game/ui/HapticShortcut.h"
#include "support/HeadlessWorld.h"

namespace {

using board_testing::SlotPosition;
using engine::HapticKind;
using ::testing::HasSubstr;

// BuildDatabase makes this many levels for each line, so level 4 is the top one. The merge cases
// and the expected "tops out at level 4" warning rely on that value.
constexpr int kLevelsPerLine = 4;
constexpr char kStartingBoard[] = "000000001000000000000000000000000000000000000";

// Gives the text for a run of empty slots. EmptyGroups(2) is "000000", and a whole empty board is
// EmptyGroups(15).
std::string EmptyGroups(int count) {
    std::string groups;
    for (int i = 0; i < count; ++i)
        groups += "000";
    return groups;
}

// Declares the drag bool and the landing trigger under the names Champion itself uses, so the
// tests can read both back with GetBool. The single state has no clip because only the parameters
// matter here.
std::shared_ptr<const engine::AnimatorController> ChampionController() {
    auto controller = std::make_shared<engine::AnimatorController>("Champion");
    controller->AddBool(std::string(Champion::anim_drag));
    controller->AddTrigger(std::string(Champion::anim_land));
    controller->AddState("Idle", nullptr);
    return controller;
}

constexpr float kHighlightWidth = 0.05f;

// The drag highlight shows as the body's outline width on its own material.
bool IsOutlined(Champion& champ) {
    // Exact float comparison is fine because ChampionTemplate hands the same constant to the
    // outline control as its override width, and no arithmetic happens in between.
    auto& look = *champ.GetSceneObject().FindChild("Body")->GetComponent<engine::MeshRenderer>();
    return look.GetMaterial().GetFloat("_OtlWidth") == kHighlightWidth;
}

// A champion model as the level templates have it: a capsule body with the toon outline
// control, a level label and a health bar over it, an animator on the root.
engine::Template<Champion> ChampionTemplate(const std::string& name, ChampionData& data) {
    // The returned template is stored in the very ChampionData it refers to, so the builder holds
    // that data through a Ref and copies the name instead of keeping a reference to the caller's
    // string.
    return {name,
            [name, soData = engine::Ref<ChampionData>(data)](
                engine::World& world, engine::SceneObject* parent) -> Champion& {
                // One material serves every champion built here, starting at width 0. A
                // highlighted champion must therefore change its own copy, or all the others would
                // look outlined as well.
                static const auto toonMaterial = [] {
                    auto material = std::make_shared<engine::Material>("Toon Body", "Toon");
                    material->SetFloat("_OtlWidth", 0.f);
                    return material;
                }();
                static const auto controller = ChampionController();
                // The parent is optional: without one the champion becomes a root object of the
                // world.
                engine::SceneObject& root =
                    parent ? world.CreateObject(name, *parent) : world.CreateObject(name);
                engine::SceneObject& body = world.CreateObject("Body", root);
                body.AddComponent<engine::CapsuleCollider>();
                auto& look = body.AddComponent<engine::MeshRenderer>();
                look.SetSharedMaterial(toonMaterial);
                auto& outline = root.AddComponent<ToonOutlineControl>();
                // The control needs the body's renderer in its list, as it has no other way here
                // to know what to outline.
                outline.rends = {&look};
                outline.outlineWidthOverride = kHighlightWidth;
                auto& label =
                    world.CreateObject("Level Label", root).AddComponent<engine::TextLabel>();
                auto& bar = world.CreateObject("HP Bar", root).AddComponent<engine::Slider>();
                auto& animator = root.AddComponent<engine::Animator>(controller);
                Champion& champ = root.AddComponent<Champion>();
                champ.soData = soData;
                champ.animator = &animator;
                champ.outline = &outline;
                champ.levelLabel = &label;
                champ.hpBar = &bar;
                return champ;
            }};
}

// Two lines of four levels each: melee (uid "0") and ranged (uid "1").
GameDatabase& BuildDatabase(engine::World& world) {
    GameDatabase& db = world.CreateAsset<GameDatabase>("Game Database");
    for (const char* lineName : {"Fuzzle", "Tinbolt"}) {
        ChampionOrigin& line = world.CreateAsset<ChampionOrigin>(lineName);
        // The uid is the number of lines already stored, so it has to be taken before the line is
        // appended: "0" for the first and "1" for the second. Board strings name a line by this
        // digit.
        line.uid = std::to_string(db.championOrigins.size());
        // Starts empty for each line, so the first level has no level below it and the two upgrade
        // chains never join.
        ChampionData* previous = nullptr;
        for (int level = 1; level <= kLevelsPerLine; ++level) {
            const std::string name = std::string(lineName) + " " + std::to_string(level);
            ChampionData& data = world.CreateAsset<ChampionData>(name);
            data.champTemplate = ChampionTemplate(name, data);
            data.origin = &line;
            data.prevUpgrade = previous;
            // Links both directions while walking upwards: level 2 points back to level 1, and
            // level 1 now points on to level 2. The last level keeps its next link unset, which
            // marks the top.
            if (previous)
                previous->nextUpgrade = &data;
            line.upgradeTree.emplace_back(&data);
            previous = &data;
        }
        line.init_champion = line.upgradeTree.front();
        db.championOrigins.emplace_back(&line);
    }
    return db;
}

// Markers, effects and the landing sound under each slot.
void DressSlot(MergeChampSlot& slot) {
    engine::World& world = slot.GetWorld();
    engine::SceneObject& object = slot.GetSceneObject();
    slot.ground = &world.CreateObject("Ground", object);
    slot.highlight = &world.CreateObject("Highlight", object);
    // Starts switched off so that a highlight seen later must have been turned on by the board.
    slot.highlight->SetActive(false);
    slot.placedSmokeVFX =
        &world.CreateObject("Placed Smoke", object).AddComponent<engine::ParticleEffect>();
    slot.appearVFX = &world.CreateObject("Appear", object).AddComponent<engine::ParticleEffect>();
    slot.mergeVFX = &world.CreateObject("Merge", object).AddComponent<engine::ParticleEffect>();
    auto& sound = world.CreateObject("Placed Sound", object).AddComponent<engine::AudioSource>();
    sound.SetClip(&world.CreateAsset<engine::AudioClip>("Placed", 0.4f));
    slot.placedSFX = &sound;
}

class MergeChampTest : public ::testing::Test {
protected:
    // The listeners go in before the first frame and capture the fixture, so each board event
    // lands in boardChanges or mergedInto. Stepping once lets the slots finish starting up before
    // a test adds anything.
    MergeChampTest()
        : db(BuildDatabase(headless.World())),
          scene(board_testing::BuildBoardScene<MergeChamp, MergeChampSlot>(headless.World(),
                                                                           DressSlot)),
          board(*scene.board),
          haptics(headless.World().GetService<engine::Haptics>()) {
        board.onBoardChange.AddListener([this] { ++boardChanges; });
        board.onMergeDone.AddListener([this](Champion& c) { mergedInto.emplace_back(&c); });
        headless.Step();  // the slots' first frame
    }

    // Lines count from 0 but levels from 1, as in the board strings: Level(1, 3) is entry 2 in the
    // tree of the second line.
    const MergeChamp::ChampTemplate& Level(int line, int level) const {
        return db.championOrigins[line]->upgradeTree[level - 1]->champTemplate;
    }
    // Returns whatever stands on the slot after the add, so the slot must be one the board
    // accepts. Each call also raises boardChanges by one, which tests either count or reset.
    Champion& Add(int line, int level, int slot) {
        board.AddChampionAtSlot(Level(line, level), slot);
        return *At(slot);
    }
    Champion* At(int slot) const { return scene.slots[slot]->Unit(); }
    MergeChampSlot& SlotNo(int slot) const { return *scene.slots[slot]; }
    // Compares the slots with an earlier Units() snapshot and returns the first whose pointer
    // differs, or -1 when none does. It sees a removal or a swap as a change too, so take the
    // snapshot right before a single add.
    int OccupiedSlotAfter(const std::vector<Champion*>& before) const {
        for (int i = 0; i < 15; ++i)
            if (At(i) != before[i])
                return i;
        return -1;
    }
    std::vector<Champion*> Units() const {
        std::vector<Champion*> units;
        for (int i = 0; i < 15; ++i)
            units.push_back(At(i));
        return units;
    }
    void Drag(int from, int to) { board_testing::DragSlotToSlot(headless.World(), from, to); }

    // Both event records are declared ahead of the world, so they are built first and destroyed
    // last, and a listener can still write to them while the world is torn down.
    int boardChanges = 0;
    std::vector<engine::Ref<Champion>> mergedInto;
    // Must stay above db and scene: members are initialised in declaration order, and both are
    // built inside this world.
    testing_support::HeadlessWorld headless;
    GameDatabase& db;
    board_testing::BoardScene<MergeChamp, MergeChampSlot> scene;
    MergeChamp& board;
    engine::Haptics& haptics;
};

TEST_F(MergeChampTest, ALevelCountsAlongItsLineFromTheFirst) {
    // Belongs to the first line by origin but is not in its upgrade tree and has no previous or
    // next link, so the level can only come out as 1.
    ChampionData& stray = headless.World().CreateAsset<ChampionData>("Stray");
    stray.origin = db.championOrigins[0];
    struct Case {
        std::string name;
        engine::Ref<ChampionData> data;
        int level;
        bool atTop;
    };
    const auto& melee = db.championOrigins[0]->upgradeTree;
    const std::vector<Case> cases = {
        {"first level", melee[0], 1, false},
        {"third level", melee[2], 3, false},
        {"top level", melee[3], 4, true},
        {"a stand-in outside the chain, with no level below", &stray, 1, true},
        {"no data", nullptr, 0, true},
    };
    Champion& champ = Add(0, 1, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        champ.soData = c.data;
        EXPECT_EQ(champ.Level(), c.level);
        // CanUpgrade is expected to answer true in just the rows without a next level, which
        // includes the stray and missing data, and false for levels 1 and 3.
        EXPECT_EQ(champ.CanUpgrade(), c.atTop);
    }
}

TEST_F(MergeChampTest, OnlyEqualChampionsBelowTheTopMerge) {
    struct Case {
        std::string name;
        int fromLine, fromLevel, toLine, toLevel;
        bool merges;
    };
    const std::vector<Case> cases = {
        {"equal first levels", 0, 1, 0, 1, true},
        {"equal below the top", 1, 3, 1, 3, true},
        {"equal at the top", 0, 4, 0, 4, false},
        {"same level of different lines", 0, 2, 1, 2, false},
        {"different levels of one line", 0, 1, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Champion& from = Add(c.fromLine, c.fromLevel, 0);
        Champion& to = Add(c.toLine, c.toLevel, 1);
        EXPECT_EQ(board.CanMerge(from, to), c.merges);
        // Frees slots 0 and 1 for the next pair.
        board.ClearAllChampion();
    }
}

TEST_F(MergeChampTest, TwoEqualChampionsMergeIntoTheNextLevelOnTheTargetSlot) {
    // Held as Refs, because the merge destroys both champions and the test must ask afterwards
    // whether they still exist. A plain reference would dangle.
    engine::Ref<Champion> dragged = &Add(1, 3, 2);
    engine::Ref<Champion> target = &Add(1, 3, 7);
    haptics.Clear();
    Drag(2, 7);

    ASSERT_EQ(mergedInto.size(), 1u);
    Champion* merged = mergedInto[0].Get();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(At(7), merged);
    EXPECT_EQ(merged->soData, db.championOrigins[1]->upgradeTree[3]);
    EXPECT_EQ(merged->Level(), 4);
    EXPECT_EQ(At(2), nullptr);
    EXPECT_FALSE(SlotNo(2).coll->IsEnabled());
    EXPECT_FALSE(dragged) << "both merged champions are gone once the frame ends";
    EXPECT_FALSE(target);
    EXPECT_EQ(&merged->GetSceneObject().Parent()->GetTransform(), &board.GetTransform());
    // Fifteen slots less the one that holds the merged champion.
    EXPECT_EQ(board.GetEmptySlotCount(), 14);

    EXPECT_TRUE(SlotNo(7).mergeVFX->IsPlaying());
    EXPECT_TRUE(merged->animator->GetBool(Champion::anim_land));
    EXPECT_FALSE(merged->animator->GetBool(Champion::anim_drag));
    EXPECT_FALSE(IsOutlined(*merged));
    EXPECT_TRUE(merged->levelLabel->GetSceneObject().IsActiveSelf())
        << "a merged champion keeps its template's label";
    EXPECT_EQ(haptics.PlayCount(HapticKind::HeavyImpact), 2)
        << "one on reaching the equal champion, one for the merge";
    EXPECT_EQ(boardChanges, 3) << "two adds and the drop";

    // The bar's visibility is decided when onActivate is raised, from the board's setting at that
    // moment, so flipping showHPBar does nothing visible until the event comes again.
    board.showHPBar = false;
    headless.Step();
    merged->onActivate.Raise(*merged);
    EXPECT_FALSE(merged->hpBar->GetSceneObject().IsActiveSelf());
    board.showHPBar = true;
    merged->onActivate.Raise(*merged);
    EXPECT_TRUE(merged->hpBar->GetSceneObject().IsActiveSelf());
}

TEST_F(MergeChampTest, ChampionsThatCannotMergeSwap) {
    struct Case {
        std::string name;
        int draggedLine, targetLine, level;
    };
    // The first pair is equal but has no next level, and the second has the same level in
    // different lines. They cover the two separate reasons for refusing a merge.
    for (const Case& c : {Case{"top level", 0, 0, 4}, Case{"melee on ranged", 0, 1, 2}}) {
        SCOPED_TRACE(c.name);
        Champion& dragged = Add(c.draggedLine, c.level, 12);
        Champion& target = Add(c.targetLine, c.level, 7);
        Drag(12, 7);
        EXPECT_EQ(At(7), &dragged);
        EXPECT_EQ(At(12), &target);
        EXPECT_EQ(target.GetTransform().Position(), SlotPosition(12));
        EXPECT_TRUE(mergedInto.empty());
        board.ClearAllChampion();
    }
}

// Looks at the board twice, once with the pointer still held over slot 6 and once after release,
// because the drag state must be gone by the time the champion lands.
TEST_F(MergeChampTest, ADragLiftsOutlinesAndHighlightsAndTheDropLandsWithSmokeAndSound) {
    Champion& champ = Add(0, 1, 12);
    board.draggingOffset = {0.f, 1.f, 0.f};
    haptics.Clear();
    auto& driver = headless.World().GetService<engine::InputDriver>();
    driver.PressAtWorld(SlotPosition(12));
    driver.DragToWorld(SlotPosition(6), 6);
    driver.StepUntilDone();
    EXPECT_TRUE(champ.animator->GetBool(Champion::anim_drag));
    EXPECT_TRUE(IsOutlined(champ));
    EXPECT_TRUE(SlotNo(6).highlight->IsActiveSelf());
    EXPECT_FALSE(SlotNo(12).highlight->IsActiveSelf()) << "left behind on the way";
    // Lifting the champion gives one warning buzz and dropping it gives the second, with none for
    // the slots passed on the way.
    EXPECT_EQ(haptics.PlayCount(HapticKind::Warning), 1);

    driver.ReleaseAtWorld(SlotPosition(6));
    driver.StepUntilDone();
    EXPECT_EQ(At(6), &champ);
    EXPECT_FALSE(SlotNo(6).highlight->IsActiveSelf());
    EXPECT_FALSE(champ.animator->GetBool(Champion::anim_drag));
    EXPECT_FALSE(IsOutlined(champ));
    EXPECT_TRUE(SlotNo(6).placedSmokeVFX->IsPlaying());
    EXPECT_TRUE(SlotNo(6).placedSFX->IsPlaying());
    EXPECT_EQ(haptics.PlayCount(HapticKind::Warning), 2);
    EXPECT_EQ(champ.GetTransform().Position(), SlotPosition(6) + board.draggingOffset)
        << "the landing starts at the drag height";

    // The landing takes 0.15 seconds, so 0.1 is two thirds of it. A cubic ease-in has then covered
    // about 0.3 of the drop, leaving a height near 0.7, where a linear fall would already be near
    // 0.33 and fail the lower bound.
    headless.StepSeconds(0.1);
    const float midway = champ.GetTransform().Position().y;
    EXPECT_GT(midway, 0.5f) << "a cubic ease-in is still high two thirds of the way";
    EXPECT_LT(midway, 1.f);
    // Now 0.2 seconds in, past the end of the landing, so the position must match the slot
    // exactly.
    headless.StepSeconds(0.1);
    EXPECT_EQ(champ.GetTransform().Position(), SlotPosition(6));
}

TEST_F(MergeChampTest, TheTargetedSlotChangingBuzzesHarderWhereAMergeWaits) {
    auto& shortcut = headless.World().CreateObject("Hover Haptic").AddComponent<HapticShortcut>();
    shortcut.hapticType = HapticKind::Selection;
    // Routes the board's event for a new target without a merge to a haptic kind of its own, so
    // the two sorts of buzz can be counted apart.
    board.onHoverWithoutMerge.AddEditorListener(&shortcut, &HapticShortcut::PlayHaptic);
    Add(0, 1, 12);
    Add(0, 1, 10);
    haptics.Clear();
    auto& driver = headless.World().GetService<engine::InputDriver>();
    driver.PressAtWorld(SlotPosition(12));
    // Twelve small steps make the pointer pass over slot 11 on its way from 12 to 10. A single
    // jump could miss the empty slot and its buzz.
    driver.DragToWorld(SlotPosition(10), 12);
    driver.StepUntilDone();
    EXPECT_EQ(haptics.PlayCount(HapticKind::Selection), 1) << "onto the empty slot 11";
    EXPECT_EQ(haptics.PlayCount(HapticKind::HeavyImpact), 1) << "onto the equal champion";
    // Ends the drag, so no press is left pending when the test finishes.
    driver.ReleaseAtWorld(SlotPosition(10));
    driver.StepUntilDone();
}

TEST_F(MergeChampTest, ShopChampionsFillTheirRowsMiddleFirstThenTheMiddleRow) {
    struct Case {
        std::string name;
        std::function<void(MergeChamp&)> add;
        int line;
        std::vector<int> slots;
    };
    // Rows are five slots wide, and each order starts at the middle and works outwards. The sixth
    // champion finds its own row full and goes to slot 7, the centre of the middle row.
    const std::vector<Case> cases = {
        {"melee from the last row",
         [](MergeChamp& b) { b.AddFuzzle(); },
         0,
         {12, 11, 13, 10, 14, 7}},
        {"ranged from the first row", [](MergeChamp& b) { b.AddTinbolt(); }, 1, {2, 1, 3, 0, 4, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board.ClearAllChampion();
        // Both cases end on slot 7, so an appear effect left over from the first could make the
        // second pass wrongly.
        headless.StepSeconds(3);  // the earlier effects have played out
        // Reset only after clearing, since ClearAllChampion reports a change for each slot.
        boardChanges = 0;
        std::vector<int> filled;
        for (std::size_t i = 0; i < c.slots.size(); ++i) {
            const std::vector<Champion*> before = Units();
            c.add(board);
            const int slot = OccupiedSlotAfter(before);
            ASSERT_GE(slot, 0);
            filled.push_back(slot);
            EXPECT_EQ(At(slot)->soData, db.championOrigins[c.line]->init_champion);
            EXPECT_TRUE(SlotNo(slot).appearVFX->IsPlaying());
            // Shop champions hide their level label, unlike merged ones.
            EXPECT_FALSE(At(slot)->levelLabel->GetSceneObject().IsActiveSelf());
        }
        EXPECT_EQ(filled, c.slots);
        EXPECT_EQ(boardChanges, static_cast<int>(c.slots.size()));
    }
}

TEST_F(MergeChampTest, AddingToAFullBoardDoesNothing) {
    std::string full;
    for (int i = 0; i < 15; ++i)
        full += "001";
    board.DeserializePositioning(full);
    const std::vector<Champion*> before = Units();
    boardChanges = 0;
    board.AddFuzzle();
    board.AddTinbolt();
    EXPECT_EQ(Units(), before);
    EXPECT_EQ(boardChanges, 0);
    // Counts the champions under the board as well as those in slots, to catch one that was
    // created and then found no place.
    EXPECT_EQ(board.GetSceneObject().GetComponentsInChildren<Champion>().size(), 15u);
}

TEST_F(MergeChampTest, PositioningStringsRoundTrip) {
    Add(0, 1, 2);
    EXPECT_EQ(board.SerializePositioning(), kStartingBoard);

    struct Case {
        std::string name;
        std::string read;
        std::string written;
    };
    const std::string mixed = "104" + EmptyGroups(4) + "003" + "101" + EmptyGroups(7) + "002";
    const std::vector<Case> cases = {
        {"the starting board", kStartingBoard, kStartingBoard},
        {"both lines, several levels", mixed, mixed},
        {"a line with level zero is empty", "100" + EmptyGroups(13) + "102",
         EmptyGroups(14) + "102"},
        {"only complete groups count", "001104" + std::string("00"), "001104" + EmptyGroups(13)},
        {"nothing", "", EmptyGroups(15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board.DeserializePositioning(c.read);
        EXPECT_EQ(board.SerializePositioning(), c.written);
    }
    // Level zero, a short string and an incomplete last group are all accepted quietly, unlike the
    // malformed groups tested further down.
    EXPECT_TRUE(headless.LogLines().Messages(engine::LogLevel::Warning).empty());
}

TEST_F(MergeChampTest, LoadingABoardReplacesItWithoutAppearEffects) {
    Add(1, 2, 5);
    // Lets the appear effect of the champion just added run out, as the check below wants no slot
    // playing one.
    headless.StepSeconds(3);
    boardChanges = 0;
    board.DeserializePositioning("001" + EmptyGroups(6) + "102");
    EXPECT_EQ(boardChanges, 15 + 2) << "every slot cleared, then every champion added";
    for (int i = 0; i < 15; ++i)
        EXPECT_FALSE(SlotNo(i).appearVFX->IsPlaying()) << "slot " << i;
    // Loading must leave the appear effect setting on for later adds, even though it plays none
    // itself.
    EXPECT_TRUE(board.playAppearVFX);
    EXPECT_EQ(At(5), nullptr);
    ASSERT_NE(At(7), nullptr);
    EXPECT_EQ(At(7)->soData, db.championOrigins[1]->upgradeTree[1]);
    // Destruction completes at the end of a frame, so the replaced champion would still be counted
    // without this step.
    headless.Step();
    EXPECT_EQ(board.GetSceneObject().GetComponentsInChildren<Champion>().size(), 2u)
        << "the earlier champion is destroyed";
}

TEST_F(MergeChampTest, MalformedGroupsReadAsEmptySlotsWithOneWarningPerString) {
    struct Case {
        std::string name;
        std::string read;
        std::string written;
        std::vector<std::string> named;
    };
    // Groups in the warnings count from 0. A bad group only empties its own slot: the good "001"
    // before it and "102" after it still load into slots 0 and 2. With 17 groups, the last two
    // have no slot and are dropped.
    const std::vector<Case> cases = {
        {"a level that is not a number",
         "001" + std::string("0a1") + "102",
         "001000102" + EmptyGroups(12),
         {"group 1 \"0a1\": its level is not a number"}},
        {"a line that does not exist",
         "001" + std::string("902") + "102",
         "001000102" + EmptyGroups(12),
         {"group 1 \"902\": its line is unknown"}},
        {"a level above the top",
         "001" + std::string("005") + "102",
         "001000102" + EmptyGroups(12),
         {"group 1 \"005\": its line tops out at level 4"}},
        {"more groups than slots",
         EmptyGroups(14) + "101" + "001" + "002",
         EmptyGroups(14) + "101",
         {"2 groups past the last of the 15 slots ignored"}},
        {"several at once",
         "x01" + std::string("1-1") + "101",
         "000000101" + EmptyGroups(12),
         {"group 0 \"x01\": its line is unknown", "group 1 \"1-1\": its level is not a number"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, since the check below expects exactly one warning however many
        // groups are bad.
        headless.LogLines().Clear();
        board.DeserializePositioning(c.read);
        EXPECT_EQ(board.SerializePositioning(), c.written);
        const std::vector<std::string> warnings =
            headless.LogLines().Messages(engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        for (const std::string& named : c.named)
            EXPECT_THAT(warnings[0], HasSubstr(named));
    }
}

TEST_F(MergeChampTest, RemovingEmptiesSlotsByListIndexAndAlwaysReports) {
    Champion& first = Add(0, 1, 0);
    Add(0, 1, 2);
    boardChanges = 0;
    board.RemoveChampionFirstSlot();
    EXPECT_EQ(At(0), nullptr);
    // The reference is still usable here because no frame has passed: the object is marked for
    // destruction but not yet gone.
    EXPECT_TRUE(first.GetSceneObject().IsDestroying());
    EXPECT_FALSE(SlotNo(0).coll->IsEnabled());
    EXPECT_NE(At(2), nullptr) << "list index 0, not the first slot of the search order";
    // The literal 0 picks the overload that takes a list index, while nullptr on the next line
    // picks the one that takes a slot.
    board.RemoveChampionAtSlot(0);
    board.RemoveChampionAtSlot(nullptr);
    EXPECT_EQ(boardChanges, 2) << "an empty slot is reported, no slot is not";
    board.ClearAllChampion();
    // Clearing reports all 15 slots, although only slot 2 still held a champion.
    EXPECT_EQ(boardChanges, 2 + 15);
    EXPECT_EQ(board.GetEmptySlotCount(), 15);
}

TEST_F(MergeChampTest, HoverHighlightFollowsThePointerOverOccupiedSlots) {
    board.highlightOnHover = true;
    Add(0, 1, 11);
    Add(0, 2, 13);
    auto& driver = headless.World().GetService<engine::InputDriver>();
    // Moves the pointer without ever pressing, so this is hovering and no champion is picked up.
    const auto pointAt = [&](const glm::vec3& world) {
        driver.DragToWorld(world, 1);
        driver.StepUntilDone();
    };
    pointAt(SlotPosition(11));
    EXPECT_EQ(board.hoveringSlot.Get(), &SlotNo(11));
    EXPECT_TRUE(SlotNo(11).highlight->IsActiveSelf());
    pointAt(SlotPosition(13));
    EXPECT_FALSE(SlotNo(11).highlight->IsActiveSelf());
    EXPECT_TRUE(SlotNo(13).highlight->IsActiveSelf());
    pointAt(SlotPosition(12));
    EXPECT_EQ(board.hoveringSlot.Get(), nullptr) << "an empty slot cannot be hovered";
    EXPECT_FALSE(SlotNo(13).highlight->IsActiveSelf());

    headless.World().SetDrawn(false);
    pointAt(SlotPosition(11));
    EXPECT_FALSE(SlotNo(11).highlight->IsActiveSelf()) << "nobody would see it";
    headless.World().SetDrawn(true);
    // The pointer has not moved since drawing was off, so a frame alone must bring the highlight
    // back.
    headless.Step();
    EXPECT_TRUE(SlotNo(11).highlight->IsActiveSelf());
}

TEST_F(MergeChampTest, SlotsStartWithTheirGroundMarkerAsSetAndTheBoardSwitchesThemAll) {
    EXPECT_TRUE(SlotNo(4).ground->IsActiveSelf());
    board.SetActiveGround(false);
    for (int i = 0; i < 15; ++i)
        EXPECT_FALSE(SlotNo(i).ground->IsActiveSelf()) << "slot " << i;

    auto& extra = headless.World().CreateObject("Hidden Slot").AddComponent<MergeChampSlot>();
    DressSlot(extra);
    // Set before the slot's first frame, which is when the ground marker takes on this setting.
    // The slot is not in the board's list, so SetActiveGround plays no part.
    extra.showGround = false;
    headless.Step();
    EXPECT_FALSE(extra.ground->IsActiveSelf());
}

TEST_F(MergeChampTest, AChampionWaitsWithItsBarHiddenAndItsLevelOnTheLabel) {
    Champion& champ = Add(1, 3, 4);
    // The bar and the label are checked after the champion has had a frame to set them up.
    headless.Step();
    EXPECT_FALSE(champ.hpBar->GetSceneObject().IsActiveSelf());
    EXPECT_EQ(champ.levelLabel->Text(), "3");
}

}  // namespace
