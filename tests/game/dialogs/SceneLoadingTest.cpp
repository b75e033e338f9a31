/*
 * Steps a headless world frame by frame and checks when scenes appear and which signals accompany
 * them. One group loads a scene in the background and holds its activation back. The other fades
 * an overlay in, runs an action while the screen is covered, and fades out over the next scene.
 * The tests read the world's real-time clock, so the expected times are sums of fade or hold times
 * plus a few frames.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/World.h"
#include "game/dialogs/FadeLoadScene.h"
#include "game/dialogs/Fader.h"
#include "game/dialogs/SceneAutoLoad.h"
#include "support/HeadlessWorld.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A menu scene whose loader loads "Level" behind it, holding it back for six seconds.
struct Loader {
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    SceneAutoLoad* loader = nullptr;
    std::vector<float> progress;
    int successes = 0;
    int levelLoads = 0;
    double levelAt = -1;

    // The callbacks capture this, so a Loader must stay where it was built. The loader pointer
    // stays null until "Menu" has been loaded.
    Loader() {
        world.RegisterScene("Menu", [this](engine::Scene&) {
            // No scene name is set on the component; the object's name is the only link to the
            // scene registered as "Level" below.
            loader = &world.CreateObject("Level").AddComponent<SceneAutoLoad>();
            loader->setActiveAfterLoad = true;
            loader->disableLoaderAfterLoadScene = true;
            loader->onLoadingProgress.AddListener([this](float p) { progress.push_back(p); });
            loader->onLoadSuccess.AddListener([this] { ++successes; });
        });
        world.RegisterScene("Level", [this](engine::Scene&) { world.CreateObject("In Level"); });
        world.SceneLoaded.AddListener([this](engine::Scene& scene, engine::LoadMode) {
            if (scene.GetName() == "Level") {
                ++levelLoads;
                levelAt = world.GetTime().RealTime();
            }
        });
    }
    bool LevelActive() const { return world.ActiveScene().GetName() == "Level"; }
};

TEST(SceneAutoLoad, HoldsTheLoadedSceneBackForTheMinimumTimeUnlessToldToSkipIt) {
    for (const std::optional<double> skipAt : {std::optional<double>{}, std::optional(3.0)}) {
        SCOPED_TRACE(skipAt ? "skipped at 3 s" : "not skipped");
        Loader menu;
        menu.world.LoadScene("Menu");
        // The ten-second limit ends the loop if the level never arrives; levelAt then stays at -1
        // and the time check fails.
        while (menu.levelLoads == 0 && menu.world.GetTime().RealTime() < 10) {
            // Set before the step, so the loader can react in that same step: a skip at 3 s gives
            // a level at about 3.017 s.
            if (skipAt && menu.world.GetTime().RealTime() >= *skipAt)
                menu.loader->skipMinLoadingTime = true;
            menu.headless.Step();
        }
        // The load itself is done within half a second; the activation waits.
        EXPECT_NEAR(menu.levelAt, skipAt ? *skipAt + kFrame : 6.0, 2.5 * kFrame);
        EXPECT_EQ(menu.successes, 1) << "raised in the frame that allows the activation";
        ASSERT_FALSE(menu.progress.empty());
        // The tolerance is two frames out of six seconds, about 0.0056, so progress has to follow
        // the hold time right to its end.
        if (!skipAt) {
            EXPECT_NEAR(menu.progress.back(), 1.0, 2.0 * kFrame / 6.0);
        }
        EXPECT_NE(menu.world.FindLoadedScene("Menu"), nullptr) << "loaded beside the menu";
        menu.headless.Step();
        EXPECT_TRUE(menu.LevelActive());
        EXPECT_FALSE(menu.loader->GetSceneObject().IsActiveSelf()) << "the loader switched off";
    }
}

TEST(SceneAutoLoad, ASceneLoadedAlreadyIsNotLoadedAgainButMadeActiveAtOnce) {
    Loader menu;
    menu.world.LoadScene("Level");
    menu.world.LoadScene("Menu", engine::LoadMode::Additive);
    // Making the menu active first means that only the loader can bring "Level" back to the front.
    menu.world.SetActiveScene(*menu.world.FindLoadedScene("Menu"));
    menu.headless.Step();
    EXPECT_TRUE(menu.LevelActive());
    // Eight seconds outlast the six-second hold, so a second load that was merely delayed would
    // still be counted.
    menu.headless.StepSeconds(8.0);
    EXPECT_EQ(menu.levelLoads, 1) << "only the first load";
    EXPECT_TRUE(menu.progress.empty());
}

TEST(FadeLoadScene, CoversTheScreenRunsTheActionAndUncoversTwiceAsFastOnceTheNextSceneIsIn) {
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    world.RegisterScene("A", [](engine::Scene&) {});
    world.RegisterScene("B", [](engine::Scene&) {});
    world.LoadScene("A");
    std::optional<double> coveredAt;
    float alphaThen = 0.f;
    const glm::vec4 red{1.f, 0.f, 0.f, 1.f};
    // At speed 2 the cover takes 1 / 2 = 0.5 s, and uncovering at double speed takes 1 / 4 = 0.25
    // s. The lambda writes to locals by reference, so they must outlive the fade.
    FadeLoadScene::Fade("B", red, 2.f, [&] {
        coveredAt = world.GetTime().RealTime();
        alphaThen = world.FindObjectOfType<engine::CanvasGroup>()->Alpha();
        world.LoadScene("B");
    });
    FadeLoadScene::Fade("B", red, 2.f, [] { ADD_FAILURE() << "a second fade ran"; });
    EXPECT_TRUE(headless.LogLines().Contains(engine::LogLevel::Info, "Already Fading"));
    EXPECT_TRUE(FadeLoadScene::areWeFading);

    headless.Step();
    const Fader* fader = world.FindObjectOfType<Fader>();
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->GetSceneObject().GetComponent<engine::Image>()->Color(), red);
    // This stops at about 0.57 s, after the cover near 0.52 s but before the uncovering ends near
    // 0.77 s, so the overlay must still exist.
    headless.StepSeconds(0.55);
    ASSERT_TRUE(coveredAt);
    EXPECT_NEAR(*coveredAt, 0.5 + kFrame, 1.5 * kFrame) << "at 2 alpha a second from the start";
    EXPECT_FLOAT_EQ(alphaThen, 1.f);
    ASSERT_NE(world.FindLoadedScene("B"), nullptr);
    ASSERT_NE(world.FindObjectOfType<Fader>(), nullptr) << "the overlay stays over the new scene";

    headless.StepSeconds(0.3);
    EXPECT_EQ(world.FindObjectOfType<Fader>(), nullptr) << "gone a quarter second later";
    EXPECT_FALSE(FadeLoadScene::areWeFading);
    EXPECT_EQ(
        headless.LogLines().Count(engine::LogLevel::Info,
                                  "Your scene has been loaded , and fading in has just ended"),
        2)
        << "both passes report their end";
}

TEST(FadeLoadScene, AFaderWithoutItsPiecesSaysSoAndStays) {
    testing_support::HeadlessWorld headless;
    // Adding the component to a bare object skips the setup that Fade does, so start has to be set
    // by hand.
    Fader& fader = headless.World().CreateObject("Fader").AddComponent<Fader>();
    fader.start = true;
    headless.Step();
    EXPECT_TRUE(headless.LogLines().Contains(engine::LogLevel::Warning,
                                             "Something is missing please reimport the package."));
}

}  // namespace
