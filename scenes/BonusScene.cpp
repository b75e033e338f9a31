/*
 * Builds the bonus level's scene and the designer's tool version of it. Draw boards are not placed
 * here: each is described by a spec wrapped in a template, and the battle mode receives lists of
 * those templates for the player's and the enemy's side. The player's templates come from the game
 * database, so they have to be assigned there before a scene is built, while the enemy layout is
 * made on the spot. Both scenes share one builder, which returns the mode so that the tool scene
 * can attach its panel and references to it.
 */
#include "scenes/BonusScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/LineRenderer.h"
#include "engine/ParticleEffect.h"
#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "engine/Toggle.h"
#include "engine/World.h"
#include "game/gameplay/GPExecutor.h"
#include "game/gameplay/GPMergeDraw.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/MergeChamp.h"
#include "game/gameplay/MergeDraw.h"
#include "game/tools/DrawModeTool.h"
#include "game/tools/UINumberSelect.h"
#include "game/ui/GameTutorial.h"
#include "game/ui/UIManager.h"
#include "scenes/BattleScene.h"
#include "scenes/Hud.h"
#include "scenes/SceneList.h"
#include "scenes/SceneRoot.h"
#include "scenes/UiParts.h"

namespace scenes {
namespace {

constexpr glm::vec4 kPathColor{1.f, 0.86f, 0.25f, 1.f};
constexpr float kPathWidth = 0.3f;

struct DrawBoardSpec {
    std::string name;
    bool enemy = false;
    DrawBoardLook look;
};

// Starts from an ordinary 15-slot champion board, then puts the drawing component on the same
// object and hands it that board's slots, so both work on the same slot objects. MakeBoard has to
// come first because it fills the slot list and the layer mask read here.
MergeDraw& BuildDrawBoard(const DrawBoardSpec& spec, engine::World& world,
                          engine::SceneObject* parent) {
    const int layer = spec.enemy ? kEnemySlotLayer : kPlayerSlotLayer;
    MergeChamp& board = MakeBoard(world, parent, spec.name, spec.enemy, layer);
    // The draw board does the drawing; the champion board only places and lists champions.
    board.SetEnabled(false);
    board.showLevelLabel = !spec.enemy;
    engine::SceneObject& root = board.GetSceneObject();
    MergeDraw& draw = root.AddComponent<MergeDraw>();
    draw.slots = board.slots;
    // This is a bit mask, not a layer number: the player's layer 8 arrives as 1 << 8 = 256, the
    // enemy's layer 10 as 1024.
    draw.mergeSlotLayer = board.mergeSlotLayer;
    draw.draggingOffset = board.draggingOffset;
    draw.mergeMaxUnit = spec.look.mergeMaxUnit;
    draw.isDrawLine = spec.look.isDrawLine;
    draw.neighborDistance = spec.look.neighborDistance;
    // Slots missing from the look's list are switched off but stay in the list, so slot indices
    // keep their meaning. An empty list switches off all of them.
    for (int i = 0; i < static_cast<int>(board.slots.size()); ++i) {
        const bool active = std::find(spec.look.activeSlots.begin(), spec.look.activeSlots.end(),
                                      i) != spec.look.activeSlots.end();
        board.slots[i]->GetSceneObject().SetActive(active);
    }
    engine::SceneObject& lineObject = world.CreateObject("Draw Line", root);
    auto& line = lineObject.AddComponent<engine::LineRenderer>();
    line.SetWidth(kPathWidth);
    line.SetColor(kPathColor);
    // The path starts hidden, with no points set here.
    lineObject.SetActive(false);
    draw.drawLine = line;
    // The enemy layout is a draw board only in shape: it takes no drawing.
    draw.SetEnabled(!spec.enemy);
    return draw;
}

// The spec is moved into shared, constant storage that the factory holds on to, so every board
// built from the template reads the same values even after the caller's spec is gone.
engine::Template<MergeDraw> MakeTemplate(DrawBoardSpec spec) {
    auto shared = std::make_shared<const DrawBoardSpec>(std::move(spec));
    // The pointer is captured by copy, not moved: the name argument reads it too, and the order in
    // which arguments are evaluated is not fixed.
    return engine::Template<MergeDraw>(
        shared->name, [shared](engine::World& world, engine::SceneObject* parent) -> MergeDraw& {
            return BuildDrawBoard(*shared, world, parent);
        });
}

}  // namespace

// The look is copied, so later edits to it do not reach the template.
engine::Template<MergeDraw> DrawBoardTemplate(const DrawBoardLook& look, const std::string& name) {
    return MakeTemplate({name, false, look});
}

// Slots 11, 12 and 13 stand at x = -2, 0 and 2 and z = 3, centred in the front row.
engine::Template<MergeDraw> EnemyLayoutTemplate() {
    DrawBoardLook look;
    look.activeSlots.assign(std::begin(kBonusEnemySlots), std::end(kBonusEnemySlots));
    return MakeTemplate({"Enemy Layout", true, look});
}

// Names count from zero, so the first record gets "Draw Board 0".
void AssignDrawBoardTemplates(GameDatabase& database) {
    for (std::size_t k = 0; k < database.bonusLevels.size(); ++k) {
        BonusLevelData& bonus = database.bonusLevels[k];
        bonus.drawBoardTemplate =
            DrawBoardTemplate(bonus.drawBoard, fmt::format("Draw Board {}", k));
    }
}

namespace {

GPMergeDraw& BonusScene(engine::World& world) {
    SetUpPickLayers(world);
    BuildSceneRoot(world);
    MakeCamera(world);
    engine::SceneObject& spine = world.CreateObject("GamePlay");
    GPMergeDraw& mode = spine.AddComponent<GPMergeDraw>();
    // Keeps the order of the bonus records; without a database the player's list stays empty.
    if (const GameDatabase* db = GameDatabase::Instance())
        for (const BonusLevelData& bonus : db->bonusLevels)
            mode.playerPositioning.push_back(bonus.drawBoardTemplate);
    mode.enemyPositioning.push_back(EnemyLayoutTemplate());
    mode.confetti = MakeEffect(world, spine, "Confetti", 2.f);
    mode.oneshotAudio = spine.AddComponent<engine::AudioSource>();
    GPExecutor& executor = MakeController(spine);
    UIManager& hud = BuildBonusHud(world, executor, mode);
    mode.tutorial = hud.GetSceneObject().AddComponent<GameTutorial>();
    return mode;
}

// The tool's panel at the bottom of the screen: - [n] + PLAY, and the path-line switch.
void ToolPanel(engine::World& world, DrawModeTool& tool) {
    using namespace ui;
    engine::SceneObject& canvas = world.CreateObject("Draw Mode Tool");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& panel = Widget(world, canvas, "Panel", {540.f, 170.f}, {1040.f, 300.f});
    auto& plate = panel.AddComponent<engine::Image>();
    plate.SetSprite("ui_panel");
    plate.SetColor(kPlate);
    UINumberSelect& select = panel.AddComponent<UINumberSelect>();
    select.numberText = Label(world, panel, "Board", {260.f, 220.f}, {160.f, 100.f}, "1", 64.f);
    Label(world, panel, "Caption", {260.f, 280.f}, {400.f, 50.f}, "DRAW BOARD", 36.f);
    ButtonWidget(world, panel, "Previous", {110.f, 220.f}, {120.f, 110.f}, kBlue, "-", 72.f)
        .onClick.AddEditorListener(&select, &UINumberSelect::DecNumber);
    ButtonWidget(world, panel, "Next", {410.f, 220.f}, {120.f, 110.f}, kBlue, "+", 72.f)
        .onClick.AddEditorListener(&select, &UINumberSelect::IncNumber);
    ButtonWidget(world, panel, "Play", {260.f, 80.f}, {420.f, 110.f}, kGreen, "PLAY", 56.f)
        .onClick.AddEditorListener(&select, &UINumberSelect::OnSelect);
    tool.levelSelect = select;

    Label(world, panel, "Path Line Caption", {690.f, 220.f}, {400.f, 70.f}, "PATH LINE", 44.f);
    engine::SceneObject& toggleObject =
        Widget(world, panel, "Path Line", {690.f, 110.f}, {200.f, 96.f});
    toggleObject.AddComponent<engine::Image>();
    auto& toggle = toggleObject.AddComponent<engine::Toggle>();
    tool.drawLineToggle = toggle;
}

}  // namespace

void BuildBonusScene(engine::World& world) {
    BonusScene(world);
}

void BuildDrawModeToolScene(engine::World& world) {
    GPMergeDraw& mode = BonusScene(world);
    DrawModeTool& tool = world.CreateObject("Tool").AddComponent<DrawModeTool>();
    tool.gp = mode;
    // Found on the mode's own object because BonusScene puts the controller on the same object as
    // the mode.
    tool.exe = mode.GetSceneObject().GetComponent<GPExecutor>();
    tool.toolSceneIndex = kDrawModeToolScene;
    ToolPanel(world, tool);
}

}  // namespace scenes
