/*
 * Checks how pop-ups stack up, close and answer the back key, and how dialogs place themselves
 * above each other. ShowStack puts a panel on BaseScene's static stack; Escape goes to the latest
 * one, which leaves the stack and plays its hide clip before its object is switched off, or to the
 * scene's own handler when the stack is empty. The stack is shared by all scenes of the process
 * and is emptied when the scene root is disabled. The dialog test runs with game time stopped, to
 * show that dialogs appear in real time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/AnimationClip.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/ClipPlayer.h"
#include "engine/InputDriver.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "game/dialogs/BackObj.h"
#include "game/dialogs/BaseDialog.h"
#include "game/dialogs/BaseScene.h"
#include "support/HeadlessWorld.h"

namespace {

using Orvane::BackObj;
using Orvane::BaseScene;

// A scene root that counts the back presses it got with no pop-up open.
class CountingScene : public BaseScene {
public:
    int emptyBacks = 0;

protected:
    void OnBaseBack() override { ++emptyBacks; }
};

// A scene with its root and closable panels, each with a close button and a hide clip.
struct Stage {
    // The three members depend on each other in this order: world refers into headless, and scene
    // is created in world.
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    CountingScene& scene = world.CreateObject("Scene").AddComponent<CountingScene>();

    Stage() { headless.Step(); }

    // Gives back a panel that is complete but switched off, so that ShowStack is what first shows
    // it. hideSeconds sets both the clip's length and timeAnimClose, so that the object goes off
    // as the clip ends.
    BackObj& Panel(const std::string& name, float hideSeconds = 0.5f) {
        engine::SceneObject& object = world.CreateObject(name);
        object.AddComponent<engine::ClipPlayer>().SetUpdateInRealTime(true);
        BackObj* back = nullptr;
        {
            engine::World::ConstructionScope scope(world);
            back = &object.AddComponent<BackObj>();
            back->closeBtn = world.CreateObject("Close", object).AddComponent<engine::Button>();
            back->popUpHide = std::make_shared<engine::AnimationClip>("Fade", hideSeconds);
            back->popUpShow = std::make_shared<engine::AnimationClip>("Pop", 0.2f);
            back->timeAnimClose = hideSeconds;
            object.SetActive(false);
        }
        return *back;
    }
    // Also advances the world by a frame, so the press has been handled when this returns.
    void Back() { world.GetService<engine::InputDriver>().PressKeyAndStep(engine::Key::Escape); }
    bool Shown(const BackObj& panel) { return panel.GetSceneObject().IsActiveSelf(); }
};

TEST(BackStack, TwoPopUpsCloseLatestFirstAndTheEmptyActionRunsOnce) {
    Stage stage;
    int emptied = 0;
    BaseScene::actionStackEmty = [&emptied] { ++emptied; };
    BackObj& first = stage.Panel("First");
    BackObj& second = stage.Panel("Second");
    first.ShowStack();
    second.ShowStack();
    // The latest pop-up is at the end of the vector, and closing starts from there.
    ASSERT_EQ(BaseScene::BackStack(), (std::vector<BackObj*>{&first, &second}));
    // The clips play under these fixed names, whatever they are called themselves: here "Pop" and
    // "Fade".
    EXPECT_EQ(first.nameClips, (std::vector<std::string>{"Show", "Hide"}));
    EXPECT_EQ(first.getHideLenght(), 0.5f);

    stage.Back();
    EXPECT_TRUE(second.isDoOffed);
    EXPECT_TRUE(stage.Shown(second)) << "the hide clip plays first";
    EXPECT_TRUE(second.animPopUp->IsPlaying("Hide"));
    // The default length of the hide clip; only after it is the object switched off.
    stage.headless.StepSeconds(0.5);
    EXPECT_FALSE(stage.Shown(second));
    EXPECT_TRUE(stage.Shown(first));
    EXPECT_EQ(emptied, 0);

    stage.Back();
    stage.headless.StepSeconds(0.5);
    EXPECT_FALSE(stage.Shown(first));
    EXPECT_EQ(emptied, 1);
    stage.Back();
    EXPECT_EQ(stage.scene.emptyBacks, 1) << "no pop-up open: the scene decides";
    EXPECT_EQ(emptied, 1);
}

TEST(BackStack, ClosingTwiceIsIgnoredAndTheBackKeyDuringTheHideClipClosesTheNextOne) {
    Stage stage;
    BackObj& below = stage.Panel("Below");
    BackObj& top = stage.Panel("Top");
    int closings = 0;
    top.actionDoOff = [&closings] { ++closings; };
    below.ShowStack();
    top.ShowStack();
    // Takes the panel off the stack at once, though it stays visible for the length of its clip.
    top.closeBtn->onClick.Raise();
    EXPECT_FALSE(top.closeBtn->IsEnabled()) << "its button is off while it closes";
    // Both calls come while the panel is closing and do nothing: the action has run once, and not
    // even DoOffNotDelay cuts the clip short.
    top.DoOff();
    top.DoOffNotDelay();
    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(stage.Shown(top));

    stage.Back();
    EXPECT_TRUE(below.isDoOffed) << "the closing one has left the stack already";
    // Below started to close later than Top, so half a second from here is enough for both clips.
    stage.headless.StepSeconds(0.5);
    EXPECT_FALSE(stage.Shown(top));
    EXPECT_FALSE(stage.Shown(below));
    EXPECT_TRUE(BaseScene::BackStack().empty());

    // Showing the panel again ends its closed state; otherwise the DoOffNotDelay below would be
    // ignored like the one above.
    top.ShowStack();
    EXPECT_TRUE(top.closeBtn->IsEnabled()) << "shown again: its button works again";
    top.DoOffNotDelay();
    EXPECT_FALSE(stage.Shown(top)) << "at once";
}

TEST(BackStack, APopUpThatRefusesTheBackKeySwallowsItAndKeepsThoseBelow) {
    Stage stage;
    BackObj& below = stage.Panel("Below");
    BackObj& question = stage.Panel("Question");
    question.allowBack = false;
    below.ShowStack();
    question.ShowStack();
    stage.Back();
    // Twice the length of the hide clip, so a closing that had started would be finished by now.
    stage.headless.StepSeconds(1.0);
    EXPECT_TRUE(stage.Shown(question));
    EXPECT_TRUE(stage.Shown(below));
    EXPECT_EQ(stage.scene.emptyBacks, 0);

    stage.scene.isLockEscape = true;
    // With the refusal lifted, only the scene's lock can still hold the press back.
    question.allowBack = true;
    stage.Back();
    EXPECT_FALSE(question.isDoOffed) << "a locked scene ignores the back key";
}

TEST(BackStack, APanelSwitchedOffByOtherMeansNoLongerSwallowsTheBackKey) {
    Stage stage;
    BackObj& below = stage.Panel("Below");
    BackObj& gone = stage.Panel("Gone");
    below.ShowStack();
    gone.ShowStack();
    // Goes around DoOff, so the panel did not close in the usual way; the press must still reach
    // the one below.
    gone.GetSceneObject().SetActive(false);
    stage.Back();
    EXPECT_TRUE(below.isDoOffed);
}

TEST(BackStack, TheSceneRootClearsTheStackWhenItGoes) {
    Stage stage;
    stage.Panel("Open").ShowStack();
    ASSERT_EQ(BaseScene::BackStack().size(), 1u);
    stage.scene.SetEnabled(false);
    EXPECT_TRUE(BaseScene::BackStack().empty());
    EXPECT_TRUE(stage.headless.LogLines().Contains(engine::LogLevel::Info,
                                                   "Start Scene : <color=yellow>Scene</color>"));
}

// A dialog on a canvas of its own with a panel to grow.
Orvane::BaseDialog& Dialog(engine::World& world, const std::string& name, bool stacked = true) {
    engine::SceneObject& object = world.CreateObject(name);
    engine::World::ConstructionScope scope(world);
    object.AddComponent<engine::Canvas>();
    auto& dialog = object.AddComponent<Orvane::BaseDialog>();
    dialog.isStack = stacked;
    dialog.mainPanel = world.CreateObject("Panel", object).AddComponent<engine::RectTransform>();
    return dialog;
}

TEST(Dialogs, EachOpenedDialogDrawsAboveTheOpenOnesAndAppearsInRealTime) {
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    // Game time stands still for the whole test, so any growth seen below runs on real time.
    world.GetTime().SetTimeScale(0.f);
    int appeared = 0;
    Orvane::BaseDialog& first = Dialog(world, "First");
    first.OnAppearDone = [&appeared] { ++appeared; };
    Orvane::BaseDialog& second = Dialog(world, "Second");
    EXPECT_EQ(second.GetCanvas()->SortingLayerName(), "GUI");
    EXPECT_GT(second.GetCanvas()->SortingOrder(), first.GetCanvas()->SortingOrder());
    // The panel starts at scale 0 and has reached 1 after the 0.6 s below.
    EXPECT_EQ(first.mainPanel->GetTransform().LocalScale(), glm::vec3(0.f));
    headless.StepSeconds(0.6);
    EXPECT_EQ(first.mainPanel->GetTransform().LocalScale(), glm::vec3(1.f));
    EXPECT_EQ(appeared, 1) << "the game is paused, dialogs still appear";

    int closed = 0;
    second.actionCloseBase = [&closed] { ++closed; };
    second.Hide();
    // Shown again so that the second Hide is a real closing; closed stays at 1 because the action
    // is dropped after its first run.
    second.Show();
    second.Hide();
    EXPECT_EQ(closed, 1) << "one-shot";
    second.Show();
    // Second is open when First comes back, so First, although created earlier, must now get the
    // higher order.
    first.Hide();
    first.Show();
    EXPECT_GT(first.GetCanvas()->SortingOrder(), second.GetCanvas()->SortingOrder())
        << "reopening raises it again";

    Orvane::BaseDialog& loose = Dialog(world, "Loose", false);
    // Read without stepping a frame: an unstacked dialog has its full scale from the start.
    EXPECT_EQ(loose.GetCanvas()->SortingOrder(), 0) << "not stacked: no order, no animation";
    EXPECT_EQ(loose.mainPanel->GetTransform().LocalScale(), glm::vec3(1.f));
}

}  // namespace
