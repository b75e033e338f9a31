/*
 * Wires a tool object, a 3D board and a 2D canvas into one editing scene. MapMakerTool is the hub:
 * it is created before the widgets, is handed the board, pickers, labels, toggle and prompt, and
 * the buttons call back into it. Widgets are placed by centre and size, counted from the parent's
 * lower left corner, so moving one means checking the space of its neighbours. Quitting runs
 * through a prompt on a second canvas, whose root is given both to the tool and to a GameScene. A
 * template handed to the tool makes the button that leads back here from a played level.
 */
#include "scenes/LevelEditorScene.h"

#include <string>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Collider.h"
#include "engine/Image.h"
#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "engine/Toggle.h"
#include "engine/World.h"
#include "game/dialogs/GameScene.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/GPExecutor.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/MergeChamp.h"
#include "game/tools/MapMakerTool.h"
#include "game/tools/ToolLogPanel.h"
#include "game/tools/UINumberSelect.h"
#include "scenes/BattleScene.h"
#include "scenes/DialogTemplates.h"
#include "scenes/SceneList.h"
#include "scenes/UiParts.h"

namespace scenes {
namespace {

using glm::vec2;
using namespace ui;

constexpr float kCaptionFont = 40.f;
constexpr float kButtonFont = 40.f;
constexpr vec2 kStepButton{110.f, 100.f};
constexpr int kOverEveryDialog = 1000;

// A picker row: caption (with the name of the picked entry under it when named), -, the
// number, +, and the button that picks it.
UINumberSelect& Picker(engine::World& world, engine::SceneObject& parent, const std::string& name,
                       const std::string& caption, float y, const std::string& pick,
                       glm::vec4 pickColor, bool named) {
    // The row's parts end at x = 880 (the pick button: 760 + 120), which leaves the right end of a
    // 1080-wide parent free. The callers put the real mode switch, SAVE and POWER there.
    engine::SceneObject& row = Widget(world, parent, name, {540.f, y}, {1080.f, 110.f});
    UINumberSelect& select = row.AddComponent<UINumberSelect>();
    // With a name under it the caption moves up: at 70 and 60 high it covers 40 to 100, while the
    // name at 18 and 40 high ends at 38, so the two lines do not overlap. Without a name it sits
    // on the row's middle, 55.
    Label(world, row, "Caption", {120.f, named ? 70.f : 55.f}, {200.f, 60.f}, caption, kCaptionFont)
        .SetAlignment(engine::TextAlignment::Left);
    // The "Name" child exists only when named is true. BuildLevelEditorScene looks it up by that
    // string, so renaming it here means renaming it there.
    if (named)
        Label(world, row, "Name", {130.f, 18.f}, {230.f, 40.f}, "", 30.f, kGoldText)
            .SetAlignment(engine::TextAlignment::Left);
    // The three buttons call the UINumberSelect on the row that parents them, so each row works on
    // its own number.
    ButtonWidget(world, row, "Previous", {300.f, 55.f}, kStepButton, kBlue, "-", 64.f)
        .onClick.AddEditorListener(&select, &UINumberSelect::DecNumber);
    select.numberText = Label(world, row, "Number", {430.f, 55.f}, {140.f, 90.f}, "1", 56.f);
    ButtonWidget(world, row, "Next", {560.f, 55.f}, kStepButton, kBlue, "+", 64.f)
        .onClick.AddEditorListener(&select, &UINumberSelect::IncNumber);
    ButtonWidget(world, row, "Select", {760.f, 55.f}, {240.f, 100.f}, pickColor, pick, kButtonFont)
        .onClick.AddEditorListener(&select, &UINumberSelect::OnSelect);
    return select;
}

// A plain button calling one of the tool's operations.
void ToolButton(engine::World& world, engine::SceneObject& parent, const std::string& name,
                vec2 centre, vec2 size, glm::vec4 color, const std::string& caption,
                MapMakerTool& tool, void (MapMakerTool::*action)()) {
    // Fits only operations that take no argument and return nothing, as the type of action
    // demands. Others go through ButtonWidget with a lambda, as POWER and WRITE do.
    ButtonWidget(world, parent, name, centre, size, color, caption, kButtonFont)
        .onClick.AddEditorListener(&tool, action);
}

// Number of levels of a line, for its picker.
int LevelsOf(int line) {
    const GameDatabase* db = GameDatabase::Instance();
    // A missing database, a line past the end and an empty entry all give 0. Only the upper end is
    // checked, so line must be zero or more; the callers pass 0 and 1.
    if (!db || line >= static_cast<int>(db->championOrigins.size()) || !db->championOrigins[line])
        return 0;
    // A count, not a last index: a line with seven entries in upgradeTree gives 7.
    return static_cast<int>(db->championOrigins[line]->upgradeTree.size());
}

// The editing board: the enemy's side of the field seen from the player's, so a level looks
// as the player will face it, melee front row nearest.
MergeChamp& EditingBoard(engine::World& world) {
    engine::SceneObject& eye = world.CreateObject("Main Camera");
    // From 16.5 up, the camera aims at a point 8.2 further along z (-5.5 to 2.7), so it looks down
    // at about 64 degrees: steep enough to tell the rows apart, yet not straight from above.
    eye.GetTransform().SetPosition({0.f, 16.5f, -5.5f});
    eye.GetTransform().LookAt({0.f, 0.f, 2.7f});
    eye.AddComponent<engine::Camera>().SetMain(true);

    MergeChamp& board = MakeBoard(world, nullptr, "Editing Board", true, kEnemySlotLayer);
    board.showLevelLabel = true;
    board.highlightOnHover = true;
    // The plane has a collider and no renderer, so it is not drawn. Being a child of the board, it
    // moves and goes with it.
    engine::SceneObject& surface = world.CreateObject("Drag Plane", board.GetSceneObject());
    auto& plane = surface.AddComponent<engine::BoxCollider>();
    plane.SetSize({60.f, 0.02f, 60.f});
    // The plane has a layer of its own, apart from the kEnemySlotLayer given to the board, so a
    // pick can be limited to one or the other.
    plane.SetLayer(kDragPlaneLayer);
    board.plane = plane;
    return board;
}

// Asks before unwritten changes are dropped: write and quit, quit, or keep editing.
void QuitPrompt(engine::World& world, engine::SceneObject& canvas, MapMakerTool& tool) {
    const Popup prompt = MakePopup(world, canvas, "Quit Prompt", {960.f, 560.f}, "Quit");
    // The tool keeps the prompt's root, its question and, below, the write button's object, so it
    // can reach these parts after this function has returned.
    tool.quitPrompt = *prompt.root;
    tool.quitQuestion = Label(world, *prompt.panel, "Question", {480.f, 300.f}, {880.f, 150.f},
                              "Quit the level editor?", 44.f);
    // Three buttons 280 wide at 170, 480 and 790 cover 30 to 310, 340 to 620 and 650 to 930, which
    // leaves gaps of 30 in the 960-wide panel. A wider button needs new centres for all three.
    engine::Button& write = ButtonWidget(world, *prompt.panel, "Write And Quit", {170.f, 110.f},
                                         {280.f, 120.f}, kGreen, "WRITE & QUIT", 36.f);
    write.onClick.AddEditorListener([&world, tool = engine::Ref<MapMakerTool>(tool)] {
        // Quitting depends on the result of Write: when it reports failure the world keeps running
        // and the unwritten levels are still in memory. The Ref is tested first in case the tool
        // is gone by the time of the press.
        if (tool && tool->Write())
            world.Quit();
    });
    tool.writeAndQuit = write.GetSceneObject();
    ButtonWidget(world, *prompt.panel, "Quit", {480.f, 110.f}, {280.f, 120.f}, kOrange, "QUIT",
                 40.f)
        .onClick.AddEditorListener([&world] { world.Quit(); });
    engine::Button& stay = ButtonWidget(world, *prompt.panel, "Stay", {790.f, 110.f},
                                        {280.f, 120.f}, kBlue, "KEEP EDITING", 36.f);
    Closable(prompt, &stay);

    // The scene root is made by hand instead of through BuildSceneRoot, which would give GameScene
    // the plain "Quit game?" prompt rather than this one.
    auto& root = world.CreateObject("Scene").AddComponent<Orvane::GameScene>();
    root.quitPrompt = *prompt.root;
}

// The button the real mode leaves over the battle scene: back to the editor.
engine::Template<engine::SceneObject> BackToEditorTemplate() {
    // The lambda captures nothing, so the template refers to no object of the editor scene and can
    // still be instantiated once that scene has been replaced.
    return engine::Template<engine::SceneObject>(
        "Back To Editor",
        [](engine::World& world, engine::SceneObject* parent) -> engine::SceneObject& {
            // The parent is optional: without one the button's canvas becomes an object at the top
            // level of the world.
            engine::SceneObject& root = parent ? world.CreateObject("Back To Editor", *parent)
                                               : world.CreateObject("Back To Editor");
            auto& canvas = root.AddComponent<engine::Canvas>();
            canvas.SetSortingLayerName(kDialogLayer);
            canvas.SetSortingOrder(kOverEveryDialog);
            ButtonWidget(world, root, "Back", {900.f, 1560.f}, {300.f, 100.f}, kOrange, "EDITOR",
                         kButtonFont)
                .onClick.AddEditorListener([&world, back = engine::Ref<engine::SceneObject>(root)] {
                    // The button removes its own canvas before it asks for the editor scene.
                    // Without this, a canvas that survives scene loads would stay on top of the
                    // editor.
                    if (back)
                        back->Destroy();
                    world.LoadScene(kMapMakerToolScene);
                });
            return root;
        });
}

}  // namespace

void BuildLevelEditorScene(engine::World& world) {
    SetUpPickLayers(world);
    // The tool has to exist before the widgets, because the buttons below are bound to its
    // address.
    MapMakerTool& tool = world.CreateObject("Map Maker Tool").AddComponent<MapMakerTool>();
    tool.board = EditingBoard(world);
    tool.backToEditor = BackToEditorTemplate();
    // The real mode plays a level through the level controller; here it only loads scenes, so
    // it stays off and starts no gameplay mode.
    world.CreateObject("Level Controller").AddComponent<GPExecutor>().SetEnabled(false);

    engine::SceneObject& canvas = world.CreateObject("Level Editor");
    canvas.AddComponent<engine::Canvas>();

    // Top: the level to edit, what picking it does, and the list's own operations.
    engine::SceneObject& top = Widget(world, canvas, "Levels", {540.f, 1715.f}, {1080.f, 410.f});
    top.AddComponent<engine::Image>().SetColor(kPlate);
    Label(world, top, "Title", {300.f, 365.f}, {560.f, 70.f}, "LEVEL EDITOR", 52.f, kGoldText)
        .SetAlignment(engine::TextAlignment::Left);
    // This picker passes named as false and so has no "Name" child; the two champion pickers below
    // pass true.
    tool.levelSelect = Picker(world, top, "Level Select", "LEVEL", 255.f, "EDIT", kGreen, false);
    Label(world, top, "Real Mode Caption", {975.f, 345.f}, {190.f, 50.f}, "PLAY IT", 36.f);
    engine::SceneObject& toggle = Widget(world, top, "Real Mode", {975.f, 255.f}, {160.f, 84.f});
    toggle.AddComponent<engine::Image>();
    tool.realModeToggle = toggle.AddComponent<engine::Toggle>();
    ToolButton(world, top, "Add Level", {185.f, 85.f}, {330.f, 110.f}, kBlue, "ADD LEVEL", tool,
               &MapMakerTool::AddNewLevelWithLog);
    // Set before the button is made, because the caption is built from it once and reads "CLONE
    // 10". A later change of cloneNumber would not alter the caption.
    tool.cloneNumber = 10;
    ToolButton(world, top, "Clone Levels", {540.f, 85.f}, {330.f, 110.f}, kBlue,
               "CLONE " + std::to_string(tool.cloneNumber), tool, &MapMakerTool::CloneLevel);
    ToolButton(world, top, "Clear All", {895.f, 85.f}, {330.f, 110.f}, kGrey, "CLEAR BOARD", tool,
               &MapMakerTool::ClearAll);

    // Under the board: what is being edited, then the champions to add.
    tool.statusText = Label(world, canvas, "Status", {540.f, 860.f}, {1040.f, 120.f}, "", 34.f);
    engine::SceneObject& add = Widget(world, canvas, "Champions", {540.f, 645.f}, {1080.f, 290.f});
    add.AddComponent<engine::Image>().SetColor(kPlate);
    UINumberSelect& fuzzle =
        Picker(world, add, "Fuzzle Select", "FUZZLE", 215.f, "ADD", kGreen, true);
    fuzzle.maxIndex = LevelsOf(0);
    tool.fuzzleSelect = fuzzle;
    // FindChild has something to find only because the picker above was made with named set to
    // true.
    tool.fuzzleName = fuzzle.GetSceneObject().FindChild("Name")->GetComponent<engine::TextLabel>();
    UINumberSelect& tinbolt =
        Picker(world, add, "Tinbolt Select", "TINBOLT", 75.f, "ADD", kGreen, true);
    // Entry 1 of championOrigins fills this picker and entry 0 the one above, so the order of the
    // lines in the game data must match the captions.
    tinbolt.maxIndex = LevelsOf(1);
    tool.tinboltSelect = tinbolt;
    tool.tinboltName =
        tinbolt.GetSceneObject().FindChild("Name")->GetComponent<engine::TextLabel>();
    ToolButton(world, add, "Save Level", {985.f, 215.f}, {170.f, 110.f}, kGreen, "SAVE", tool,
               &MapMakerTool::SaveLevelWithLog);
    // EstimatePowerLevel needs an argument, so this goes through a lambda. currentLevel is read at
    // the press, not here, and so names the level being edited at that moment.
    ButtonWidget(world, add, "Estimate", {985.f, 75.f}, {170.f, 110.f}, kBlue, "POWER", kButtonFont)
        .onClick.AddEditorListener([tool = engine::Ref<MapMakerTool>(tool)] {
            if (tool)
                tool->EstimatePowerLevel(tool->currentLevel);
        });

    // The whole list: reports and writing.
    ToolButton(world, canvas, "Duplicates", {185.f, 380.f}, {330.f, 110.f}, kBlue, "DUPLICATES",
               tool, &MapMakerTool::LogDuplicate);
    ToolButton(world, canvas, "Estimate All", {540.f, 380.f}, {330.f, 110.f}, kBlue, "ESTIMATE ALL",
               tool, &MapMakerTool::EstimatePowerAllLevel);
    // Here the result of Write is dropped, unlike in QuitPrompt, where it decides whether the
    // world quits.
    ButtonWidget(world, canvas, "Write", {895.f, 380.f}, {330.f, 110.f}, kOrange, "WRITE",
                 kButtonFont)
        .onClick.AddEditorListener([tool = engine::Ref<MapMakerTool>(tool)] {
            if (tool)
                tool->Write();
        });

    // Bottom: the log.
    engine::SceneObject& log = Widget(world, canvas, "Log", {540.f, 165.f}, {1080.f, 290.f});
    log.AddComponent<engine::Image>().SetColor(kDim);
    ToolLogPanel& panel = log.AddComponent<ToolLogPanel>();
    panel.logText = Label(world, log, "Lines", {540.f, 145.f}, {1040.f, 270.f}, "", 28.f);
    panel.logText->SetAlignment(engine::TextAlignment::TopLeft);
    // Both limits follow from the label's box and font: eight lines in a height of 270 leave about
    // 34 for each line of size 28, and 64 columns in a width of 1040 leave about 16 for each
    // character. Change them together with the box.
    panel.maxLines = 8;
    panel.wrapColumns = 64;
    Label(world, canvas, "Keys", {540.f, 467.f}, {1060.f, 40.f},
          "S save level   A add level   E power   right click removes   Ctrl+S write", 28.f,
          kGoldText);
    // Called after the last button has been put on this canvas.
    ButtonSounds(world, canvas);

    engine::SceneObject& dialogs = world.CreateObject("Quit Canvas");
    auto& layer = dialogs.AddComponent<engine::Canvas>();
    layer.SetSortingLayerName(kDialogLayer);
    layer.SetSortingOrder(kOverEveryDialog);
    QuitPrompt(world, dialogs, tool);
}

}  // namespace scenes
