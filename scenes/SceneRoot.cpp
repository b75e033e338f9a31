/*
 * Puts a GameScene on an object named "Scene" and hangs a canvas with the quit prompt under it.
 * The prompt is built complete, buttons and sounds included, before its root is handed to
 * GameScene.
 */
#include "scenes/SceneRoot.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/dialogs/GameScene.h"
#include "scenes/DialogTemplates.h"
#include "scenes/UiParts.h"

namespace scenes {
namespace {

constexpr int kOverEveryDialog = 1000;

}  // namespace

void BuildSceneRoot(engine::World& world) {
    engine::SceneObject& root = world.CreateObject("Scene");
    auto& scene = root.AddComponent<Orvane::GameScene>();

    // Its own canvas, drawn over the HUD and the dialogs.
    engine::SceneObject& canvas = world.CreateObject("Quit Canvas", root);
    auto& layer = canvas.AddComponent<engine::Canvas>();
    layer.SetSortingLayerName(kDialogLayer);
    // The level editor gives its own quit canvas the same layer and order.
    layer.SetSortingOrder(kOverEveryDialog);
    const ui::Popup prompt =
        ui::MakePopup(world, canvas, "Quit Prompt", {760.f, 460.f}, "Quit game?");
    ui::ButtonWidget(world, *prompt.panel, "Quit", {200.f, 120.f}, {300.f, 120.f}, ui::kOrange,
                     "QUIT")
        .onClick.AddEditorListener([&world] { world.Quit(); });
    engine::Button& stay = ui::ButtonWidget(world, *prompt.panel, "Stay", {560.f, 120.f},
                                            {300.f, 120.f}, ui::kGreen, "PLAY ON");
    // PLAY ON is the button that closes the prompt; QUIT has its own listener and ends the world.
    ui::Closable(prompt, &stay);
    ui::ButtonSounds(world, canvas);
    scene.quitPrompt = *prompt.root;
}

}  // namespace scenes
