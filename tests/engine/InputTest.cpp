/*
 * Checks how queued pointer and key events turn into the down, held and up states of each frame,
 * and how InputDriver scripts such events over several frames. Queuing alone changes no state: the
 * next step of the world applies the events, so the tests queue, step and then read. Reading
 * gathers one frame's state into a value that can be compared, and PointerRecorder collects such
 * values from inside the frames. InputDriverTest builds on the InputTest fixture and adds the
 * driver of the same world.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <ostream>
#include <vector>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/InputDriver.h"
#include "engine/World.h"
#include "support/HeadlessWorld.h"

namespace engine {
namespace {

using testing_support::HeadlessWorld;

// What a button read in one frame.
struct Reading {
    // Down and up mark the frame of the change, while held is the state after the frame's events.
    // All three are independent: a quick tap has down and up set but not held.
    bool down = false;
    bool held = false;
    bool up = false;
    glm::vec2 position{0.f};
    bool operator==(const Reading&) const = default;
};

// Lets a failed comparison print the readings in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Reading& r) {
    return out << "{down " << r.down << " held " << r.held << " up " << r.up << " at "
               << r.position.x << "," << r.position.y << "}";
}

Reading Read(const Input& input, PointerButton button = PointerButton::Primary) {
    return {input.PointerDown(button), input.PointerHeld(button), input.PointerUp(button),
            input.PointerPosition()};
}

// The position stays at zero for keys, so an idle key equals a default Reading.
Reading ReadKey(const Input& input, Key key) {
    return {input.KeyDown(key), input.KeyHeld(key), input.KeyUp(key), {}};
}

using Readings = std::vector<Reading>;

// Writes down what the primary pointer read in each OnFrame.
class PointerRecorder : public Behaviour {
public:
    explicit PointerRecorder(Readings& readings) : readings_(readings) {}

protected:
    void OnFrame() override { readings_.push_back(Read(GetWorld().GetService<Input>())); }

private:
    // Owned by the test, which must keep the list alive while it steps frames.
    Readings& readings_;
};

class InputTest : public ::testing::Test {
protected:
    // Steps one frame and returns what the button reads then.
    Reading StepAndRead(PointerButton button = PointerButton::Primary) {
        headless.Step();
        return Read(input, button);
    }
    Reading StepAndReadKey(Key key) {
        headless.Step();
        return ReadKey(input, key);
    }

    // Must stay declared before input, because members are initialised in this order and input is
    // taken from this world.
    HeadlessWorld headless;
    Input& input = headless.World().GetService<Input>();
};

TEST_F(InputTest, DownAndUpLastOneFrameAndHeldLastsInBetweenForEitherButton) {
    for (PointerButton button : {PointerButton::Primary, PointerButton::Secondary}) {
        SCOPED_TRACE(static_cast<int>(button));
        const PointerButton other =
            button == PointerButton::Primary ? PointerButton::Secondary : PointerButton::Primary;
        input.QueuePointerPress({10, 20}, button);
        EXPECT_EQ(Read(input, button).held, false) << "applied before the frame began";
        EXPECT_EQ(StepAndRead(button), (Reading{true, true, false, {10, 20}}));
        // The position belongs to the pointer, not to a button, so the other button reads the same
        // place without being pressed.
        EXPECT_EQ(Read(input, other), (Reading{false, false, false, {10, 20}}));
        EXPECT_EQ(StepAndRead(button), (Reading{false, true, false, {10, 20}}));
        EXPECT_EQ(StepAndRead(button), (Reading{false, true, false, {10, 20}}));
        input.QueuePointerRelease({30, 40}, button);
        EXPECT_EQ(StepAndRead(button), (Reading{false, false, true, {30, 40}}));
        EXPECT_EQ(StepAndRead(button), (Reading{false, false, false, {30, 40}}));
    }
}

TEST_F(InputTest, PressAndReleaseInOneFrameBothShowThatFrame) {
    input.QueuePointerPress({5, 5});
    input.QueuePointerRelease({6, 6});
    // Both edges show in the same frame, held is already false again, and the position is that of
    // the last event.
    EXPECT_EQ(StepAndRead(), (Reading{true, false, true, {6, 6}}));
    EXPECT_EQ(StepAndRead(), (Reading{false, false, false, {6, 6}}));
}

TEST_F(InputTest, ReleaseAndPressAgainInOneFrameKeepsThePointerHeld) {
    input.QueuePointerPress({1, 1});
    headless.Step();
    input.QueuePointerRelease({2, 2});
    input.QueuePointerPress({3, 3});
    // Held at the end as it was before, but down and up still report the change in between. Code
    // that watches only held would miss it.
    EXPECT_EQ(StepAndRead(), (Reading{true, true, true, {3, 3}}));
}

TEST_F(InputTest, TwoTapsQueuedForOneFrameReadAsTwoInOrder) {
    input.QueuePointerPress({1, 1});
    input.QueuePointerRelease({2, 2});
    input.QueuePointerPress({3, 3});
    input.QueuePointerMove({4, 4});
    input.QueuePointerRelease({5, 5});
    input.QueuePointerMove({6, 6});
    // The place where the queue will end, known before any of the events is applied.
    EXPECT_EQ(input.PendingPointerPosition(), glm::vec2(6, 6));
    // The first frame stops after the first release, because the second press would blur two taps
    // into one. The rest waits: press at 3, move to 4, release at 5 and move to 6 make up the
    // second frame.
    EXPECT_EQ(StepAndRead(), (Reading{true, false, true, {2, 2}}));
    EXPECT_EQ(StepAndRead(), (Reading{true, false, true, {6, 6}}));
    EXPECT_EQ(input.QueuedEventCount(), 0u);
    EXPECT_EQ(StepAndRead(), (Reading{false, false, false, {6, 6}}));
}

TEST_F(InputTest, MovesUpdateThePositionWithoutPressing) {
    input.QueuePointerMove({100, 200});
    input.QueuePointerMove({300, 400});
    EXPECT_EQ(input.PointerPosition(), glm::vec2(0, 0));
    EXPECT_EQ(StepAndRead(), (Reading{false, false, false, {300, 400}}));
}

TEST_F(InputTest, KeysGoDownAndUpForOneFrameAndRepeatsAreIgnored) {
    input.QueueKeyPress(Key::Escape);
    EXPECT_EQ(StepAndReadKey(Key::Escape), (Reading{true, true, false}));
    EXPECT_EQ(ReadKey(input, Key::Enter), (Reading{}));
    input.QueueKeyPress(Key::Escape);  // the system's key repeat
    EXPECT_EQ(StepAndReadKey(Key::Escape), (Reading{false, true, false}));
    input.QueueKeyRelease(Key::Escape);
    EXPECT_EQ(StepAndReadKey(Key::Escape), (Reading{false, false, true}));
    EXPECT_EQ(StepAndReadKey(Key::Escape), (Reading{}));

    input.QueueKeyPress(Key::F3);
    input.QueueKeyRelease(Key::F3);
    // A release without a press before it gives no up, so W reads as idle below.
    input.QueueKeyRelease(Key::W);  // never pressed
    EXPECT_EQ(StepAndReadKey(Key::F3), (Reading{true, false, true}));
    EXPECT_EQ(ReadKey(input, Key::W), (Reading{}));
}

TEST_F(InputTest, ATakenKeyIsNeitherDownNorUpForTheRestOfTheFrame) {
    input.QueueKeyPress(Key::Escape);
    input.QueueKeyRelease(Key::Escape);
    input.QueueKeyPress(Key::Enter);
    headless.Step();
    // Escape was pressed and released within this frame, so taking it hides both edges at once.
    input.TakeKey(Key::Escape);
    input.TakeKey(Key::Enter);
    EXPECT_EQ(ReadKey(input, Key::Escape), (Reading{}));
    // Taking a press leaves the key held: its release comes later and is taken or not then.
    EXPECT_EQ(ReadKey(input, Key::Enter), (Reading{false, true, false}));
    input.QueueKeyRelease(Key::Enter);
    // The earlier TakeKey does not reach into this frame: the later release shows as usual.
    EXPECT_EQ(StepAndReadKey(Key::Enter), (Reading{false, false, true}));
}

TEST_F(InputTest, UnknownKeysAndButtonsAreIgnoredWithAWarning) {
    input.QueueKeyPress(static_cast<Key>(99));
    input.QueuePointerPress({1, 1}, static_cast<PointerButton>(7));
    headless.Step();
    EXPECT_FALSE(input.KeyDown(static_cast<Key>(99)));
    EXPECT_FALSE(input.PointerHeld(static_cast<PointerButton>(7)));
    // The whole event is dropped, including its position of 1,1.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(0, 0));
    EXPECT_EQ(headless.LogLines().Messages(LogLevel::Warning),
              (std::vector<std::string>{"Input: press of unknown key 99 ignored",
                                        "Input: pointer press of unknown button 7 ignored"}));
}

// Queues a press from inside a frame, once.
class PressFeeder : public Behaviour {
protected:
    void OnFrame() override {
        if (!fed_)
            GetWorld().GetService<Input>().QueuePointerPress({7, 7});
        // Set in the first frame, so later frames queue nothing and the pointer simply stays held.
        fed_ = true;
    }

private:
    bool fed_ = false;
};

TEST_F(InputTest, EventsQueuedDuringAFrameShowInTheNextOne) {
    Readings readings;
    SceneObject& object = headless.World().CreateObject("bot");
    object.AddComponent<PressFeeder>();
    object.AddComponent<PointerRecorder>(readings);
    headless.Step(3);
    // The press is queued during the first frame, which still reads idle whichever component runs
    // first. It shows as down in the second frame and as held in the third.
    EXPECT_EQ(readings, (Readings{{false, false, false, {0, 0}},
                                  {true, true, false, {7, 7}},
                                  {false, true, false, {7, 7}}}));
}

class InputDriverTest : public InputTest {
protected:
    // The base fixture is built first, so the world already exists when the driver is fetched.
    InputDriver& driver = headless.World().GetService<InputDriver>();
};

TEST_F(InputDriverTest, TapIsDownInOneFrameAndUpInTheNext) {
    Readings readings;
    headless.World().CreateObject("recorder").AddComponent<PointerRecorder>(readings);
    // Returns the number of frames stepped: one for the press and one for the release.
    EXPECT_EQ(driver.TapAndStep({50, 60}), 2);
    EXPECT_EQ(readings, (Readings{{true, true, false, {50, 60}}, {false, false, true, {50, 60}}}));
    EXPECT_EQ(driver.PendingFrames(), 0);
    EXPECT_EQ(driver.StepUntilDone(), 0);
}

TEST_F(InputDriverTest, CallsFollowOneAnotherFrameByFrame) {
    driver.Press({0, 0});
    driver.DragTo({30, 60}, 3);
    driver.Release({30, 60});
    driver.PressKey(Key::Space);
    // One frame for the press, three for the drag, one for the release and two for the key make 7.
    EXPECT_EQ(driver.PendingFrames(), 7);
    // The end of the script, although no frame has run yet and the real pointer has not moved.
    EXPECT_EQ(driver.ScriptedPointerPosition(), glm::vec2(30, 60));

    Readings pointer;
    Readings space;
    // One frame more than the script has, to show that everything is idle afterwards.
    for (int frame = 0; frame < 8; ++frame) {
        headless.Step();
        pointer.push_back(Read(input));
        space.push_back(ReadKey(input, Key::Space));
    }
    // The drag covers 30,60 in three equal moves of 10,20. The pointer then rests at the end while
    // the key takes its turn.
    EXPECT_EQ(pointer, (Readings{{true, true, false, {0, 0}},
                                 {false, true, false, {10, 20}},
                                 {false, true, false, {20, 40}},
                                 {false, true, false, {30, 60}},
                                 {false, false, true, {30, 60}},
                                 {false, false, false, {30, 60}},
                                 {false, false, false, {30, 60}},
                                 {false, false, false, {30, 60}}}));
    const Reading none{};
    // The key waits for the pointer calls: down in the sixth frame, up in the seventh.
    EXPECT_EQ(
        space,
        (Readings{none, none, none, none, none, {true, true, false}, {false, false, true}, none}));
    EXPECT_EQ(driver.PendingFrames(), 0);
}

TEST_F(InputDriverTest, PressKeyAndStepRunsTheDownAndTheUpFrame) {
    EXPECT_EQ(driver.PressKeyAndStep(Key::Escape), 2);
    EXPECT_TRUE(input.KeyUp(Key::Escape));
    EXPECT_FALSE(input.KeyHeld(Key::Escape));
}

TEST_F(InputDriverTest, DragStartsWhereTheScriptLeavesThePointer) {
    driver.MoveTo({100, 100});
    headless.Step();
    // Starts at 100,100, where MoveTo ended. Two frames take y from 100 to 300, so the first stops
    // at 200.
    driver.DragTo({100, 300}, 2);
    driver.DragTo({300, 300}, 0);  // fewer than one frame: a single move
    // Two frames for the first drag and one for the second; the MoveTo frame has already run.
    EXPECT_EQ(driver.PendingFrames(), 3);
    headless.Step();
    EXPECT_EQ(input.PointerPosition(), glm::vec2(100, 200));
    driver.StepUntilDone();
    EXPECT_EQ(input.PointerPosition(), glm::vec2(300, 300));
}

TEST_F(InputDriverTest, StepUntilDoneWaitsForEventsOthersQueuedToo) {
    input.QueuePointerPress({1, 1});
    input.QueuePointerRelease({1, 1});
    input.QueuePointerPress({2, 2});
    // The first press and release share a frame and the second press needs another, which makes 2
    // even though the driver scripted nothing itself.
    EXPECT_EQ(driver.StepUntilDone(), 2);
    EXPECT_TRUE(input.PointerDown());
}

// Tries to step the world from inside a frame.
class NestedStepper : public Behaviour {
public:
    explicit NestedStepper(int& stepped) : stepped_(stepped) {}

protected:
    void OnFrame() override { stepped_ = GetWorld().GetService<InputDriver>().TapAndStep({1, 1}); }

private:
    int& stepped_;
};

TEST_F(InputDriverTest, SteppingFromInsideAFrameIsRefused) {
    // Starts at -1, so the 0 below proves that the component ran and its call was refused.
    int stepped = -1;
    headless.World().CreateObject("bot").AddComponent<NestedStepper>(stepped);
    headless.Step();
    EXPECT_EQ(stepped, 0);
    EXPECT_TRUE(headless.LogLines().Contains(
        LogLevel::Error, "InputDriver: cannot step the world from inside a frame"));
}

// The point where a ray meets the ground (y = 0).
glm::vec3 OnGround(const Ray& ray) {
    // Solves origin.y + t * direction.y = 0 for t: from height 12 with a direction.y of -0.6, t is
    // 20. A level ray would divide by zero, so the camera has to look down at the ground.
    return ray.At(-ray.origin.y / ray.direction.y);
}

TEST_F(InputDriverTest, WorldDragMovesThePointerAlongThePathOnTheGround) {
    SceneObject& eye = headless.World().CreateObject("eye");
    Camera& camera = eye.AddComponent<Camera>();
    // The world calls of the driver find the screen position through the main camera and fail
    // without one.
    camera.SetMain(true);
    eye.GetTransform().SetPosition({0, 12, -9});
    eye.GetTransform().LookAt({0, 0, 2});

    const glm::vec3 from{-3, 0, 0};
    const glm::vec3 to{4, 0, 5};
    ASSERT_TRUE(driver.PressAtWorld(from));
    ASSERT_TRUE(driver.DragToWorld(to, 5));
    ASSERT_TRUE(driver.ReleaseAtWorld(to));

    std::vector<glm::vec3> path;
    while (driver.PendingFrames() > 0) {
        headless.Step();
        path.push_back(OnGround(camera.ScreenPointToRay(input.PointerPosition())));
        // The path already includes this frame. One press and five drag frames read as held for
        // sizes 1 to 6; the seventh is the release.
        EXPECT_EQ(input.PointerHeld(), path.size() < 7) << "frame " << path.size();
    }
    ASSERT_EQ(path.size(), 7u);
    EXPECT_TRUE(input.PointerUp());
    EXPECT_LT(glm::distance(path.front(), from), 1e-3f);
    EXPECT_LT(glm::distance(path.back(), to), 1e-3f);
    const glm::vec3 along = glm::normalize(to - from);
    float travelled = 0;
    for (const glm::vec3& point : path) {
        const glm::vec3 offset = point - from;
        // Subtracts the part of the offset that lies along the path. What remains is the distance
        // from the straight line.
        EXPECT_LT(glm::length(offset - along * glm::dot(offset, along)), 1e-3f) << "off the path";
        // Progress may not shrink from frame to frame; the small margin allows for rounding, and
        // the release frame stays at the end point.
        EXPECT_GE(glm::dot(offset, along), travelled - 1e-4f) << "went backwards";
        travelled = glm::dot(offset, along);
    }
}

TEST_F(InputDriverTest, WorldCallsWithoutAMainCameraOrBehindItScriptNothing) {
    EXPECT_FALSE(driver.PressAtWorld({0, 0, 5}));
    SceneObject& eye = headless.World().CreateObject("eye");
    eye.AddComponent<Camera>().SetMain(true);
    // The camera keeps its default position and direction, for which this point lies behind it.
    EXPECT_FALSE(driver.DragToWorld({0, 0, -5}, 3));
    // The point is the camera's own position, which has no place on the screen and is reported as
    // behind as well.
    EXPECT_FALSE(driver.ReleaseAtWorld({0, 0, 0}));
    // A refused call adds no frames to the script, so nothing is left to step.
    EXPECT_EQ(driver.PendingFrames(), 0);
    EXPECT_EQ(
        headless.LogLines().Messages(LogLevel::Error),
        (std::vector<std::string>{"InputDriver: PressAtWorld needs a main camera",
                                  "InputDriver: DragToWorld point is behind the main camera",
                                  "InputDriver: ReleaseAtWorld point is behind the main camera"}));
}

}  // namespace
}  // namespace engine
