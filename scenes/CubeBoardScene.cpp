/*
 * Builds a small board for merging numbered cubes. BuildCubeBoardScene creates the board object
 * first, hands it the cube template, then fills its slot list and drag surface, and last puts up a
 * canvas whose button calls back into that same board. No cube is made here: the template only
 * stores how to build one, and runs when a cube is asked for.
 */
#include "scenes/CubeBoardScene.h"

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Collider.h"
#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "game/tools/MergeCube.h"
#include "game/tools/MergeCubeSlot.h"
#include "game/util/Billboard.h"
#include "scenes/BattleScene.h"
#include "scenes/SceneRoot.h"
#include "scenes/Shapes.h"
#include "scenes/UiParts.h"

namespace scenes {
namespace {

// The box is 1.2 high and lifted by half of that, 0.6, so it stands on its object's origin. The
// number at height 2.1 then floats 0.9 above its top.
const ShapeLook kCubeLook{
    ShapeKind::Box, {1.2f, 1.2f, 1.2f}, {0.f, 0.6f, 0.f}, {0.35f, 0.62f, 0.95f, 1.f}};
const ShapeLook kSlotLook{
    ShapeKind::Cylinder, {1.7f, 0.05f, 1.7f}, {0.f, 0.f, 0.f}, {0.25f, 0.3f, 0.35f, 1.f}};

engine::Template<TestCube> CubeTemplate() {
    // Made once and captured by value, so the cubes built from this template share one material.
    auto material = ShapeMaterial("Test Cube", kCubeLook.color);
    return engine::Template<TestCube>(
        "Test Cube", [material](engine::World& world, engine::SceneObject* parent) -> TestCube& {
            engine::SceneObject& root =
                parent ? world.CreateObject("Test Cube", *parent) : world.CreateObject("Test Cube");
            MakeShape(world, root, "Body", kCubeLook, material);
            TestCube& cube = root.AddComponent<TestCube>();
            engine::SceneObject& label = world.CreateObject("Number", root);
            label.GetTransform().SetLocalPosition({0.f, 2.1f, 0.f});
            label.AddComponent<Billboard>();
            auto& text = label.AddComponent<engine::TextLabel>();
            text.SetRaycastTarget(false);
            text.SetFontSize(48.f);
            cube.textMesh = text;
            return cube;
        });
}

}  // namespace

void BuildCubeBoardScene(engine::World& world) {
    SetUpPickLayers(world);
    BuildSceneRoot(world);
    MakeCamera(world);
    engine::SceneObject& root = world.CreateObject("Cube Board");
    MergeCube& board = root.AddComponent<MergeCube>();
    // A mask with the layer's bit set, whereas SetLayer below takes the plain layer index.
    board.mergeSlotLayer = 1u << kPlayerSlotLayer;
    board.draggingOffset = {0.f, 0.6f, 0.f};
    board.cubeTemplate = CubeTemplate();
    auto slotMaterial = ShapeMaterial("Cube Slot", kSlotLook.color);
    for (int i = 0; i < 15; ++i) {
        engine::SceneObject& slotObject = world.CreateObject("Slot " + std::to_string(i), root);
        slotObject.GetTransform().SetPosition(SlotPosition(false, i));
        // The pick box is 1.8 wide against the disc's 1.7, so it reaches slightly past the visible
        // edge.
        auto& pick = slotObject.AddComponent<engine::BoxCollider>();
        pick.SetSize({1.8f, 0.2f, 1.8f});
        pick.SetLayer(kPlayerSlotLayer);
        MergeCubeSlot& slot = slotObject.AddComponent<MergeCubeSlot>();
        slot.coll = pick;
        MakeShape(world, slotObject, "Ground", kSlotLook, slotMaterial);
        // Added in index order, so slots[i] is the object named "Slot i", for i from 0 to 14.
        board.slots.emplace_back(slot);
    }
    engine::SceneObject& surface = world.CreateObject("Drag Plane", root);
    auto& plane = surface.AddComponent<engine::BoxCollider>();
    plane.SetSize({60.f, 0.02f, 60.f});
    plane.SetLayer(kDragPlaneLayer);
    board.plane = plane;

    engine::SceneObject& canvas = world.CreateObject("Cube Tool");
    canvas.AddComponent<engine::Canvas>();
    ui::Label(world, canvas, "Title", {540.f, 1780.f}, {1000.f, 90.f}, "TEST CUBES", 64.f,
              ui::kGoldText);
    ui::Label(world, canvas, "Hint", {540.f, 1680.f}, {1000.f, 70.f},
              "Drag a cube onto one of the same number to merge them", 36.f);
    // The listener keeps a plain pointer to the board, so the board must live as long as this
    // button can be pressed.
    ui::ButtonWidget(world, canvas, "Add Cube", {540.f, 1540.f}, {420.f, 130.f}, ui::kGreen,
                     "ADD CUBE")
        .onClick.AddEditorListener(&board, &MergeCube::AddCube);
    ui::ButtonSounds(world, canvas);
}

}  // namespace scenes
