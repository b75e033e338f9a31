#include "scenes/BattleScene.h"

#include <cmath>
#include <string>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/ParticleEffect.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "game/gameplay/BattleCamera.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/DefeatEffect.h"
#include "game/gameplay/GPExecutor.h"
#include "game/gameplay/GPMerge.h"
#include "game/gameplay/MergeChamp.h"
#include "game/gameplay/MergeChampSlot.h"
#include "game/ui/HapticShortcut.h"
#include "scenes/GameClips.h"
#include "scenes/Hud.h"
#include "scenes/SceneList.h"
#include "scenes/SceneRoot.h"
#include "scenes/Shapes.h"

namespace scenes {
namespace {

constexpr float kSlotSpacing = 2.f;
constexpr float kBoardGap = 3.f;  // from the middle of the field to a board's first row

}  // namespace

engine::ParticleEffect& MakeEffect(engine::World& world, engine::SceneObject& parent,
                                   const char* name, float seconds) {
    auto& effect = world.CreateObject(name, parent).AddComponent<engine::ParticleEffect>();
    effect.SetDuration(seconds);
    return effect;
}

MergeChamp& MakeBoard(engine::World& world, engine::SceneObject* parent, const std::string& name,
                      bool enemy, int slotLayer) {
    engine::AudioClip& placedClip = GameClip(world, "placed", 0.25f);
    engine::SceneObject& object =
        parent ? world.CreateObject(name, *parent) : world.CreateObject(name);
    MergeChamp& board = object.AddComponent<MergeChamp>();
    board.mergeSlotLayer = 1u << slotLayer;
    board.draggingOffset = {0.f, 0.6f, 0.f};
    static const ShapeLook groundLook{
        ShapeKind::Cylinder, {1.7f, 0.05f, 1.7f}, {0.f, 0.f, 0.f}, {0.25f, 0.3f, 0.35f, 1.f}};
    static const ShapeLook highlightLook{
        ShapeKind::Cylinder, {1.8f, 0.06f, 1.8f}, {0.f, 0.01f, 0.f}, {1.f, 0.9f, 0.3f, 1.f}};
    auto groundMaterial = ShapeMaterial(name + " Ground", groundLook.color);
    auto highlightMaterial = ShapeMaterial(name + " Highlight", highlightLook.color);
    for (int i = 0; i < 15; ++i) {
        engine::SceneObject& slotObject = world.CreateObject("Slot " + std::to_string(i), object);
        slotObject.GetTransform().SetPosition(SlotPosition(enemy, i));
        auto& pick = slotObject.AddComponent<engine::BoxCollider>();
        pick.SetSize({1.8f, 0.2f, 1.8f});
        pick.SetLayer(slotLayer);
        MergeChampSlot& slot = slotObject.AddComponent<MergeChampSlot>();
        slot.coll = pick;
        MakeShape(world, slotObject, "Ground", groundLook, groundMaterial);
        slot.ground = slotObject.FindChild("Ground");
        MakeShape(world, slotObject, "Highlight", highlightLook, highlightMaterial);
        slot.highlight = slotObject.FindChild("Highlight");
        slot.highlight->SetActive(false);
        slot.placedSmokeVFX = MakeEffect(world, slotObject, "PlacedSmoke", 0.4f);
        slot.appearVFX = MakeEffect(world, slotObject, "Appear", 0.6f);
        slot.mergeVFX = MakeEffect(world, slotObject, "Merge", 0.8f);
        auto& sound = slotObject.AddComponent<engine::AudioSource>();
        sound.SetClip(placedClip);
        slot.placedSFX = sound;
        board.slots.emplace_back(slot);
    }
    return board;
}

engine::SceneObject& MakeCamera(engine::World& world) {
    engine::SceneObject& eye = world.CreateObject("Main Camera");
    eye.GetTransform().SetPosition({0.f, 17.f, -16.f});
    eye.GetTransform().LookAt({0.f, 0.f, -3.f});
    eye.AddComponent<engine::Camera>().SetMain(true);
    return eye;
}

namespace {

// The battle's camera man: the view looks down the field from behind the player's board, steep
// enough to see between the rows and with a long lens, so the far board shows nearly as large as
// the near one; it frames the boards, then follows the fight.
void MakeCameraMan(engine::SceneObject& eye, GPMerge& mode) {
    constexpr float kPitch = 48.f;  // degrees below the horizon
    constexpr float kFieldOfView = 34.f;
    const float pitch = glm::radians(kPitch);
    eye.GetTransform().SetRotation(engine::LookRotation({0.f, -std::sin(pitch), std::cos(pitch)}));
    eye.GetComponent<engine::Camera>()->SetFieldOfView(kFieldOfView);
    BattleCamera& cameraMan = eye.AddComponent<BattleCamera>();
    cameraMan.mode = mode;
    cameraMan.playerBoard = mode.playerBoard;
    cameraMan.enemyBoard = mode.enemyBoard;
}

}  // namespace

GPExecutor& MakeController(engine::SceneObject& spine) {
    GPExecutor& executor = spine.AddComponent<GPExecutor>();
    executor.gameplaySceneIndex = kMainScene;
    executor.bonusLevelSceneIndex = kBonusScene;
    return executor;
}

void SetUpPickLayers(engine::World& world) {
    // Slot pick boxes and the drag surface are for the pointer only: champions walk through them.
    auto& physics = world.GetService<engine::Physics>();
    for (int layer = 0; layer < 32; ++layer)
        for (int pickLayer : {kPlayerSlotLayer, kEnemySlotLayer, kDragPlaneLayer})
            physics.SetLayersCollide(pickLayer, layer, false);
}

glm::vec3 SlotPosition(bool enemy, int index) {
    const float side = enemy ? 1.f : -1.f;
    const float x = (index % 5 - 2) * kSlotSpacing;
    // Slots 10 to 14 face the other board: the shop fills them with melee champions first and
    // the row of slots 0 to 4 at the back with ranged ones.
    const float z = side * (kBoardGap + (2 - index / 5) * kSlotSpacing);
    return {x, 0.f, z};
}

void BuildBattleScene(engine::World& world) {
    SetUpPickLayers(world);
    BuildSceneRoot(world);
    engine::SceneObject& eye = MakeCamera(world);
    MergeChamp& player = MakeBoard(world, nullptr, "Player Board", false, kPlayerSlotLayer);
    player.showLevelLabel = true;
    player.highlightOnHover = true;
    HapticShortcut& hoveringHaptic = player.GetSceneObject().AddComponent<HapticShortcut>();
    player.onHoverWithoutMerge.AddEditorListener(&hoveringHaptic, &HapticShortcut::PlayHaptic);
    MergeChamp& enemy = MakeBoard(world, nullptr, "Enemy Board", true, kEnemySlotLayer);
    enemy.showLevelLabel = true;
    // The level's board: the player never arranges it, so it does not answer the pointer at all
    // (no pick-up, highlight, haptic, drop or merge), before the fight or during it.
    enemy.SetEnabled(false);

    engine::SceneObject& surface = world.CreateObject("Drag Plane", player.GetSceneObject());
    auto& plane = surface.AddComponent<engine::BoxCollider>();
    plane.SetSize({60.f, 0.02f, 60.f});
    plane.SetLayer(kDragPlaneLayer);
    player.plane = plane;

    engine::SceneObject& spine = world.CreateObject("GamePlay");
    GPMerge& mode = spine.AddComponent<GPMerge>();
    mode.playerBoard = player;
    mode.enemyBoard = enemy;
    mode.confetti = MakeEffect(world, spine, "Confetti", 2.f);
    mode.oneshotAudio = spine.AddComponent<engine::AudioSource>();
    auto& mergeSound = player.GetSceneObject().AddComponent<engine::AudioSource>();
    mergeSound.SetClip(GameClip(world, "merge", 0.45f));
    player.onMergeDone.AddEditorListener(
        [sound = engine::Ref<engine::AudioSource>(mergeSound)](Champion&) {
            if (sound)
                sound->Play();
        });
    auto& gloom = spine.AddComponent<DefeatEffect>();
    gloom.mode = mode;
    gloom.gloom = MakeEffect(world, spine, "Gloom", 2.5f);
    GPExecutor& executor = MakeController(spine);
    MakeCameraMan(eye, mode);
    UIManager& hud = BuildHud(world, executor, player);
    WireHud(mode, hud);
    BuildTutorial(world, hud, mode);
}

}  // namespace scenes
