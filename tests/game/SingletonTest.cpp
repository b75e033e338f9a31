/*
 * Checks how the singleton bases find, make and drop their one instance. Each test runs against
 * its own headless world and judges the outcome through Instance, IsExist and the captured log.
 * The tests about scene loads go through the two empty scenes that AddScenes registers, so that a
 * load takes down whatever was not marked to survive. An expectation such as "nothing exists yet"
 * holds only while no earlier test in the process has used the same singleton type.
 */
#include <gtest/gtest.h>

#include "game/core/DDOL.h"
#include "game/core/OrvaneSingleton.h"
#include "game/core/Singleton.h"
#include "game/core/SingletonAsset.h"
#include "game/core/VoidObject.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::LogLevel;
using testing_support::HeadlessWorld;

// Compared with the logged text, so the double space before the dash has to stay.
const char* const kDuplicateError =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
    "Reopening the scene might fix it.";

// Each test uses its own types: singleton slots are per type and outlive a test's world.
class Placed : public Singleton<Placed> {};
class Twice : public Singleton<Twice> {};
class Service : public Orvane::Singleton<Service> {};
class ScenePlaced : public Orvane::Singleton<ScenePlaced> {};
class Database : public SingletonAsset<Database> {};

// The builders are empty, so the scenes bring no objects of their own. Registering does not enter
// a scene; a test still has to call LoadScene.
void AddScenes(HeadlessWorld& headless) {
    headless.World().RegisterScene("one", [](engine::Scene&) {});
    headless.World().RegisterScene("two", [](engine::Scene&) {});
}

TEST(Singleton, IsExistStaysFalseUntilTheFirstInstanceCallEvenWithOneInTheScene) {
    HeadlessWorld headless;
    Placed& placed = headless.World().CreateObject("placed").AddComponent<Placed>();
    // Has to come before the Instance call, which searches the scene and fills the slot.
    EXPECT_FALSE(Placed::IsExist());
    EXPECT_EQ(Placed::Instance(), &placed);
    EXPECT_TRUE(Placed::IsExist());
    EXPECT_TRUE(headless.LogLines().Lines().empty()) << "finding exactly one logs nothing";
}

TEST(Singleton, TwoInTheSceneLogOneErrorAndTheFirstWins) {
    HeadlessWorld headless;
    Twice& first = headless.World().CreateObject("first").AddComponent<Twice>();
    headless.World().CreateObject("second").AddComponent<Twice>();
    EXPECT_EQ(Twice::Instance(), &first);
    // Asked twice on purpose: the second call must neither change the winner nor log the error
    // again.
    EXPECT_EQ(Twice::Instance(), &first);
    EXPECT_EQ(headless.LogLines().Count(LogLevel::Error, kDuplicateError), 1);
}

// Has no end of its own, so only the loss of its host stops it. It writes through a reference, so
// the counter must outlive the host.
engine::Routine Tick(int& ticks) {
    for (;;) {
        ++ticks;
        co_await engine::NextFrame{};
    }
}

TEST(Singleton, AMadePlainSingletonGoesWithItsSceneAndItsRoutinesStop) {
    // Declared before the world, so it is destroyed after it and the routine's reference stays
    // valid.
    int ticks = 0;
    HeadlessWorld headless;
    AddScenes(headless);
    headless.World().LoadScene("one");
    Kelm::VoidObject* host = Kelm::VoidObject::Instance();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetName(), "(singleton) Kelm::VoidObject");
    EXPECT_TRUE(headless.LogLines().Contains(
        LogLevel::Info,
        "[Singleton] An instance of Kelm::VoidObject is needed in the scene, so '(singleton) "
        "Kelm::VoidObject (engine::SceneObject)' was created with DontDestroyOnLoad."));
    host->StartRoutine(Tick(ticks));
    headless.Step(2);
    headless.World().LoadScene("two");
    headless.Step(2);
    // Had the routine outlived its host, the two steps after the load would have raised this to 5.
    EXPECT_EQ(ticks, 3);
    // Must be asked before the Instance call below, which fills the slot again.
    EXPECT_FALSE(Kelm::VoidObject::IsExist());
    EXPECT_NE(Kelm::VoidObject::Instance(), nullptr) << "the next use makes a fresh one";
}

TEST(Singleton, OrvaneVariantSurvivesLoadsButAScenePlacedOneAnswersNoneOnceUnloaded) {
    HeadlessWorld headless;
    AddScenes(headless);
    headless.World().LoadScene("one");
    Service* service = Service::Instance();
    headless.World().LoadScene("two");
    EXPECT_EQ(Service::Instance(), service) << "made ones survive scene loads";

    // Created while "two" is loaded and not marked to survive, so the next load destroys it.
    ScenePlaced& placed = headless.World().CreateObject("placed").AddComponent<ScenePlaced>();
    EXPECT_EQ(ScenePlaced::Instance(), &placed);
    EXPECT_TRUE(headless.LogLines().Contains(LogLevel::Info,
                                             "[Singleton] Using instance already created: placed"));
    headless.World().LoadScene("one");
    // The destroyed instance leaves a flag behind that stops Instance from making a replacement.
    // The warning speaks of application quit, but a plain scene unload raises it too.
    EXPECT_EQ(ScenePlaced::Instance(), nullptr);
    EXPECT_TRUE(headless.LogLines().Contains(
        LogLevel::Warning,
        "[Singleton] Instance '(anonymous namespace)::ScenePlaced' already destroyed on "
        "application quit. Won't create again - returning null."));
    ScenePlaced& again = headless.World().CreateObject("again").AddComponent<ScenePlaced>();
    EXPECT_EQ(ScenePlaced::Instance(), &again) << "a new instance clears the flag";
}

TEST(Singleton, AssetIsFoundOnlyOnceLoaded) {
    HeadlessWorld headless;
    // The asset variant makes nothing itself: null is an ordinary answer here and logs nothing.
    // The miss is not remembered either, as the call after CreateAsset finds the asset.
    EXPECT_EQ(Database::Instance(), nullptr);
    Database& database = headless.World().CreateAsset<Database>("db");
    EXPECT_EQ(Database::Instance(), &database);
    EXPECT_TRUE(headless.LogLines().Lines().empty());
}

TEST(Singleton, PersistentMarkersKeepTheirObjectAcrossLoads) {
    HeadlessWorld headless;
    AddScenes(headless);
    headless.World().LoadScene("one");
    // Held through a Ref because the object is looked at again after a load that could have
    // destroyed it.
    engine::Ref<engine::SceneObject> kept(headless.World().CreateObject("kept"));
    kept->AddComponent<DDOL>();
    headless.World().LoadScene("two");
    EXPECT_TRUE(kept);
}

}  // namespace
