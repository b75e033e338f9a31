/*
 * Builds the start-up screen: a camera on the scenery of the saved level, a canvas with title,
 * champions and bar, and the SdkAutoInitializer that runs the start. The initializer gets its
 * flags, duration and services here and is then given the bar it drives; the bar's change event
 * rewrites the percentage beside it. The initializer's object survives scene loads, while the
 * canvas is not marked to do so. SwitchOffAdvertising is a correction made after the build,
 * because the build turns every flag on.
 */
#include "scenes/LoadingScene.h"

#include <fmt/format.h>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "game/core/GameSaveFile.h"
#include "game/core/SaveLoad.h"
#include "game/core/SdkAutoInitializer.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/EnvironmentData.h"
#include "game/gameplay/GameDatabase.h"
#include "scenes/SceneRoot.h"
#include "scenes/Services.h"
#include "scenes/UiParts.h"

namespace scenes {
namespace {

using glm::vec2;
using namespace ui;

// The player's scenery, seen from above the player's side of the field.
void Scenery(engine::World& world) {
    engine::SceneObject& eye = world.CreateObject("Main Camera");
    eye.GetTransform().SetPosition({0.f, 9.f, -17.f});
    // The camera drops 9 over a distance of 20 along z (-17 to 3), a shallow view of about 24
    // degrees down that keeps the backdrop in the picture.
    eye.GetTransform().LookAt({0.f, 0.f, 3.f});
    eye.AddComponent<engine::Camera>().SetMain(true);
    const GameDatabase* db = GameDatabase::Instance();
    // The camera is already set up at this point, so without game data the scene still draws, only
    // without scenery.
    if (!db)
        return;
    // The save file's current level picks the scenery. A level without one, or one whose template
    // has not been assigned, leaves the background empty.
    const EnvironmentData* environment = db->EnvironmentOf(Kelm::SaveLoad::SaveFile().curGameLevel);
    if (environment && environment->envTemplate)
        environment->envTemplate.Instantiate();
}

// The bar that fills while the game starts, with the share done written beside it. It shows
// progress only: a press on it changes nothing.
engine::Slider& LoadingBar(engine::World& world, engine::SceneObject& canvas) {
    engine::SceneObject& track =
        Widget(world, canvas, "Loading Bar", {540.f, 300.f}, {760.f, 56.f});
    auto& plate = track.AddComponent<engine::Image>();
    plate.SetSprite("ui_plate");
    plate.SetColor(kPlate);
    // The bar ignores presses because neither of its pictures, plate or fill, is a raycast target.
    // Leaving either one on would let the player drag the slider.
    plate.SetRaycastTarget(false);
    auto& bar = track.AddComponent<engine::Slider>();
    engine::SceneObject& fill = FullCover(world, track, "Fill");
    auto& fillPicture = fill.AddComponent<engine::Image>();
    fillPicture.SetSprite("ui_plate");
    fillPicture.SetColor(kGreen);
    fillPicture.SetRaycastTarget(false);
    // The slider shows its value by resizing this rectangle, so the fill needs its RectTransform
    // handed over.
    bar.SetFillRect(fill.GetComponent<engine::RectTransform>());
    engine::TextLabel& share =
        Label(world, canvas, "Loading Share", {540.f, 380.f}, {600.f, 80.f}, "LOADING 0%", 44.f);
    // The share is cut, not rounded: 0.509 gives 50% and 0.999 gives 99%, so 100% appears only
    // when the bar is full. The label starts with "LOADING 0%" because the event comes only with a
    // change.
    bar.onValueChanged.AddEditorListener([label = engine::Ref<engine::TextLabel>(share)](float v) {
        if (label)
            label->SetText(fmt::format("LOADING {}%", static_cast<int>(v * 100.f)));
    });
    return bar;
}

// The top champion of each line, the promise of what merging leads to, facing each other.
void Champions(engine::World& world, engine::SceneObject& canvas) {
    const GameDatabase* db = GameDatabase::Instance();
    // Both places are filled from entries 0 and 1, so fewer than two lines show no champion at
    // all.
    if (!db || db->championOrigins.size() < 2)
        return;
    const float x[] = {290.f, 790.f};
    for (int line = 0; line < 2; ++line) {
        const ChampionOrigin* origin = db->championOrigins[line].Get();
        // The last entry of upgradeTree is the top level. The test for an empty tree must come
        // before back(), which has no defined result on an empty vector.
        if (origin && !origin->upgradeTree.empty() && origin->upgradeTree.back())
            Picture(world, canvas, origin->display_name, {x[line], 820.f}, {440.f, 440.f},
                    origin->upgradeTree.back()->icon);
    }
}

void TitleAndBar(engine::World& world, Orvane::SdkAutoInitializer& initializer) {
    engine::SceneObject& canvas = world.CreateObject("Loading Canvas");
    canvas.AddComponent<engine::Canvas>();
    Label(world, canvas, "Title", {540.f, 1480.f}, {960.f, 240.f}, "FUZZBOLT", 190.f, kGoldText);
    Label(world, canvas, "Tagline", {540.f, 1330.f}, {900.f, 90.f}, "MERGE  \u2022  BATTLE", 56.f);
    Champions(world, canvas);
    // The bar goes with this scene's canvas while the initializer lives on, so progressBar has a
    // bar to fill only during loading.
    initializer.progressBar = LoadingBar(world, canvas);
}

}  // namespace

void BuildLoadingScene(engine::World& world) {
    BuildSceneRoot(world);
    Scenery(world);
    MakeServices(world);
    engine::SceneObject& sequence = world.CreateObject("SdkAutoInitializer");
    auto& initializer = sequence.AddComponent<Orvane::SdkAutoInitializer>();
    initializer.enableAppTrackingTransparency = true;
    initializer.enableAppOpenAd = true;
    initializer.enableAds = true;
    initializer.enableFirebase = true;
    initializer.enableDebugLog = true;
    const GameDatabase* db = GameDatabase::Instance();
    // A timeLoading in the game data wins; without a database or without that value the bar takes
    // kTimeLoading, 2.5 seconds.
    initializer.timeLoading = db && db->timeLoading ? *db->timeLoading : kTimeLoading;
    initializer.services = GameServices();
    TitleAndBar(world, initializer);
    // The flags are read by the advertising for the whole run.
    sequence.MarkSurviveSceneLoads();
}

void SwitchOffAdvertising(engine::World& world) {
    // Must run after BuildLoadingScene, which sets both flags to true, and before the sequence
    // reads them. The tracking, Firebase and debug log flags stay as they were.
    if (auto* sequence = world.FindObjectOfType<Orvane::SdkAutoInitializer>()) {
        sequence->enableAds = false;
        sequence->enableAppOpenAd = false;
    }
}

}  // namespace scenes
