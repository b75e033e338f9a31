/*
 * Checks who runs when an Event is raised, in what order, and how removing, deleting or throwing
 * affects the other listeners. In most tests the listeners append a short text to a Calls vector,
 * the event is raised, and the vector is compared with the expected sequence, so order and
 * repetition are checked at once. Recorder supplies member listeners on plain objects, Target
 * supplies one on an engine Object, and Say builds free callables. Refused and throwing listeners
 * are checked through the captured log as well.
 */
#include "engine/Event.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using Calls = std::vector<std::string>;

// A plain listener object that writes its name into a shared call list.
struct Recorder {
    // Borrowed, not owned: the list has to outlive every raise that reaches this recorder.
    Calls* calls;
    std::string name;
    void OnEvent() { calls->push_back(name); }
    void OnOther() { calls->push_back(name + "/other"); }
    void OnValue(int value) { calls->push_back(name + ":" + std::to_string(value)); }
};

// A listener that is an engine object, so the event can tell when it is gone.
class Target : public Object {
public:
    explicit Target(Calls* calls) : calls_(calls) {}
    void OnEvent() { calls_->push_back("target"); }

private:
    Calls* calls_;
};

// The returned callable keeps its own copy of the text but only a reference to the list, so the
// list must still exist when the callable runs.
std::function<void()> Say(Calls& calls, std::string text) {
    return [&calls, text] { calls.push_back(text); };
}

TEST(Event, EditorListenersRunBeforeCodeListenersEachInTheirOwnOrder) {
    Calls calls;
    Recorder editorObject{&calls, "editor-member"};
    Recorder codeObject{&calls, "code-member"};
    Event<> event;
    // Code and editor additions are interleaved: an event that kept one list in order of adding
    // would start with "code-1" and fail the comparison.
    event.AddListener(Say(calls, "code-1"));
    event.AddEditorListener(Say(calls, "editor-1"));
    event.AddListener(&codeObject, &Recorder::OnEvent);
    event.AddEditorListener(&editorObject, &Recorder::OnEvent);
    event.AddListener(Say(calls, "code-2"));

    event.Raise();

    EXPECT_EQ(calls, (Calls{"editor-1", "editor-member", "code-1", "code-member", "code-2"}));
    EXPECT_EQ(event.EditorListenerCount(), 2u);
    EXPECT_EQ(event.ListenerCount(), 3u);
}

TEST(Event, RemovingAllListenersKeepsEditorListenersUntilTheyAreCleared) {
    Calls calls;
    Recorder object{&calls, "wired"};
    Event<> event;
    event.AddEditorListener(&object, &Recorder::OnEvent);
    event.AddListener(&object, &Recorder::OnEvent);
    event.AddListener(Say(calls, "code"));

    // Takes both the member and the callable added with AddListener. The editor entry for the same
    // object and method stays, so the raise below writes "wired" once.
    event.RemoveAllListeners();
    // Code cannot take away what the editor wired, not even by naming the same pair.
    EXPECT_FALSE(event.RemoveListener(&object, &Recorder::OnEvent));
    event.Raise();
    EXPECT_EQ(calls, (Calls{"wired"}));
    EXPECT_EQ(event.ListenerCount(), 0u);

    // A new code listener is needed here, since the earlier ones are gone; it shows that clearing
    // the editor list leaves the code list alone.
    event.AddListener(Say(calls, "code"));
    event.ClearEditorListeners();
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, (Calls{"code"}));
    EXPECT_EQ(event.EditorListenerCount(), 0u);
}

TEST(Event, ARaiseRunsTheListenersPresentWhenItBegan) {
    Calls calls;
    Event<> event;
    // Limits the changes to the first raise; otherwise the second raise would add yet another
    // listener.
    bool firstRaise = true;
    // Captured by reference, because the token is known only after the changer has been added; it
    // is filled in before the first raise.
    ListenerToken victim;
    event.AddListener([&] {
        calls.push_back("changer");
        if (!firstRaise)
            return;
        firstRaise = false;
        event.AddListener(Say(calls, "added-late"));
        event.RemoveListener(victim);
    });
    victim = event.AddListener(Say(calls, "victim"));

    event.Raise();
    // The changer has already removed the victim and added a new listener by now, yet this raise
    // still runs the victim and not the newcomer. Both changes show in the next raise.
    EXPECT_EQ(calls, (Calls{"changer", "victim"}));

    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, (Calls{"changer", "added-late"}));
}

TEST(Event, NestedRaisesRunCompletelyInsideTheOuterOne) {
    Calls calls;
    Event<int> event;
    event.AddListener([&](int depth) {
        calls.push_back("first:" + std::to_string(depth));
        // Ends the recursion: Raise(0) starts Raise(1) from inside the first listener, and depth 1
        // raises nothing more.
        if (depth == 0)
            event.Raise(1);
    });
    event.AddListener([&](int depth) { calls.push_back("second:" + std::to_string(depth)); });

    event.Raise(0);

    // The inner raise runs both listeners before the outer one reaches its second, hence
    // "second:1" ahead of "second:0".
    EXPECT_EQ(calls, (Calls{"first:0", "first:1", "second:1", "second:0"}));
}

TEST(Event, AddingTwiceRunsTwiceAndOneRemoveTakesBoth) {
    Calls calls;
    Recorder object{&calls, "twice"};
    Event<> event;
    event.AddListener(&object, &Recorder::OnEvent);
    event.AddListener(Say(calls, "between"));
    event.AddListener(&object, &Recorder::OnEvent);

    event.Raise();
    EXPECT_EQ(calls, (Calls{"twice", "between", "twice"}));

    // Removal by object and method takes every entry with that pair, so the count falls from 3 to
    // 1.
    EXPECT_TRUE(event.RemoveListener(&object, &Recorder::OnEvent));
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, (Calls{"between"}));
    EXPECT_EQ(event.ListenerCount(), 1u);
}

// Two bases, so the second base sits at another address than the whole object.
struct Padding {
    // Gives the base a real size. An empty base could share its address with the next one, and
    // Recorder would then sit at the start of Combined.
    int unused = 0;
    // Has the same name as the method in Recorder, so Combined inherits two; the tests pick one by
    // writing &Recorder::OnEvent.
    void OnEvent() {}
};
struct Combined : Padding, Recorder {};

TEST(Event, ListenerIdsMatchOnlyTheSameObjectAndMethod) {
    Calls calls;
    Recorder a{&calls, "a"};
    Recorder b{&calls, "b"};
    // Its calls pointer stays null, which is fine here: the ids are only compared and no listener
    // runs.
    Combined combined{};
    struct Case {
        const char* what;
        ListenerId left;
        ListenerId right;
        bool equal;
    };
    // Most rows change one part against the pair of a and OnEvent. In the base row the two
    // pointers hold different addresses, since Recorder follows Padding inside Combined, and must
    // still count as one listener. A default id must not equal a real pair.
    const Case cases[] = {
        {"same pair", ListenerId::Of(&a, &Recorder::OnEvent),
         ListenerId::Of(&a, &Recorder::OnEvent), true},
        {"other object", ListenerId::Of(&a, &Recorder::OnEvent),
         ListenerId::Of(&b, &Recorder::OnEvent), false},
        {"other method", ListenerId::Of(&a, &Recorder::OnEvent),
         ListenerId::Of(&a, &Recorder::OnOther), false},
        {"other signature", ListenerId::Of(&a, &Recorder::OnEvent),
         ListenerId::Of(&a, &Recorder::OnValue), false},
        {"whole object or its base", ListenerId::Of(&combined, &Recorder::OnEvent),
         ListenerId::Of(static_cast<Recorder*>(&combined), &Recorder::OnEvent), true},
        {"empty", ListenerId(), ListenerId::Of(&a, &Recorder::OnEvent), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.left == c.right, c.equal) << c.what;
}

// A virtual method behind a second base.
struct Speaker {
    virtual ~Speaker() = default;
    // Shows up in the call list only if a call misses the override in Parrot.
    virtual void Speak() { calls->push_back("speaker"); }
    Calls* calls = nullptr;
};
struct Parrot : Padding, Speaker {
    void Speak() override { calls->push_back("parrot"); }
};

TEST(Event, AMemberListenerReachesItsObjectThroughASecondBaseAndItsOverride) {
    Calls calls;
    Combined combined{};
    // Both objects start with a null calls pointer, so it has to be set before the raise.
    combined.calls = &calls;
    combined.name = "combined";
    Parrot parrot;
    parrot.calls = &calls;
    Event<> event;
    event.AddListener(&combined, &Recorder::OnEvent);
    event.AddListener(&parrot, &Speaker::Speak);
    event.Raise();
    // "combined" needs the call to arrive at the Recorder part and not at the start of the whole
    // object; "parrot" needs a virtual call through &Speaker::Speak.
    EXPECT_EQ(calls, (Calls{"combined", "parrot"}));
}

TEST(Event, RemovingAnotherObjectOrMethodLeavesTheListener) {
    Calls calls;
    Recorder a{&calls, "a"};
    Recorder b{&calls, "b"};
    Event<> event;
    event.AddListener(&a, &Recorder::OnEvent);
    event.AddListener(&a, &Recorder::OnOther);

    EXPECT_FALSE(event.RemoveListener(&b, &Recorder::OnEvent));
    // Removal also accepts a ready-made ListenerId. It takes OnOther and leaves OnEvent on the
    // same object.
    EXPECT_TRUE(event.RemoveListener(ListenerId::Of(&a, &Recorder::OnOther)));
    event.Raise();

    EXPECT_EQ(calls, (Calls{"a"}));
}

TEST(Event, ATokenRemovesExactlyItsOwnSubscription) {
    Calls calls;
    Event<> event;
    Event<> otherEvent;
    // Two std::function objects cannot be compared with each other, so only the tokens tell these
    // two subscriptions apart.
    const auto once = Say(calls, "same callable");
    const ListenerToken first = event.AddListener(once);
    const ListenerToken second = event.AddListener(once);
    otherEvent.AddListener(Say(calls, "other event"));

    EXPECT_TRUE(event.RemoveListener(first));
    // A token works once: its subscription is already gone, and the equal callable behind the
    // second token must not be taken instead.
    EXPECT_FALSE(event.RemoveListener(first));
    // Tokens are unique across events, so a stray one cannot hit someone else's listener.
    EXPECT_FALSE(otherEvent.RemoveListener(second));
    EXPECT_FALSE(event.RemoveListener(ListenerToken()));
    event.Raise();
    otherEvent.Raise();

    EXPECT_EQ(calls, (Calls{"same callable", "other event"}));
}

TEST(Event, ListenersOnDeletedEngineObjectsAreSkipped) {
    Calls calls;
    auto target = std::make_unique<Target>(&calls);
    Event<> event;
    event.AddEditorListener(target.get(), &Target::OnEvent);
    event.AddListener(target.get(), &Target::OnEvent);
    // Raising once before the deletion proves that both lists really reach the target.
    event.Raise();
    EXPECT_EQ(calls, (Calls{"target", "target"}));

    target.reset();
    calls.clear();
    // The event was given a bare pointer, so it must notice by itself that the object is gone.
    // Afterwards both counts read 0.
    event.Raise();

    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(event.ListenerCount(), 0u);
    EXPECT_EQ(event.EditorListenerCount(), 0u);
}

TEST(Event, AListenerMayDeleteALaterListenerObjectOrTheEventItself) {
    Calls calls;
    auto target = std::make_unique<Target>(&calls);
    auto event = std::make_unique<Event<>>();
    // Deletes the object of the next listener while the raise is running, so that listener has to
    // be skipped.
    event->AddListener([&] { target.reset(); });
    event->AddListener(target.get(), &Target::OnEvent);
    // Destroys the event in the middle of its own Raise. The last listener must still run, so from
    // here on the raise cannot rely on the members of the event.
    event->AddListener([&] { event.reset(); });
    event->AddListener(Say(calls, "after the event is gone"));

    event->Raise();

    EXPECT_EQ(calls, (Calls{"after the event is gone"}));
    EXPECT_EQ(event, nullptr);
}

TEST(Event, AThrowingListenerIsLoggedAndTheNextStillRuns) {
    LogCapture capture;
    Calls calls;
    Event<> event;
    event.AddListener([] { throw std::runtime_error("no board"); });
    // An int is not a std::exception and carries no message, which leads to the "unknown error"
    // text.
    event.AddListener([] { throw 7; });
    event.AddListener(Say(calls, "next"));

    event.Raise();

    EXPECT_EQ(calls, (Calls{"next"}));
    EXPECT_EQ(capture.Messages(LogLevel::Error),
              (std::vector<std::string>{"Event listener failed: no board",
                                        "Event listener failed: unknown error"}));
}

TEST(Event, EmptyListenersAreRefusedWithAWarning) {
    LogCapture capture;
    Event<int> event;
    Recorder* nobody = nullptr;
    event.AddListener(nobody, &Recorder::OnValue);
    // Calling an empty std::function throws std::bad_function_call. It is refused when added, so
    // the raise logs no error and the token tests false.
    const ListenerToken token = event.AddListener(std::function<void(int)>());

    event.Raise(1);

    EXPECT_FALSE(token);
    EXPECT_EQ(event.ListenerCount(), 0u);
    EXPECT_TRUE(capture.Messages(LogLevel::Error).empty());
    EXPECT_EQ(capture.Messages(LogLevel::Warning),
              (std::vector<std::string>{"Event listener ignored: no object or method",
                                        "Event listener ignored: empty callable"}));
}

struct Champion {
    float health = 100.0f;
};

struct Armor {
    float absorbed = 0.0f;
    void OnHit(Champion& champion, float damage) {
        // Gives half of the damage back: of 30, the armor absorbs 15.
        absorbed = damage / 2;
        champion.health += absorbed;
    }
};

TEST(Event, ReferenceArgumentsReachEveryListenerAsTheSameObject) {
    Champion champion;
    Armor armor;
    std::vector<float> seenHealth;
    Event<Champion&, float> onHit;
    onHit.AddListener([](Champion& hit, float damage) { hit.health -= damage; });
    onHit.AddListener(&armor, &Armor::OnHit);
    onHit.AddListener([&](const Champion& hit, float) { seenHealth.push_back(hit.health); });

    onHit.Raise(champion, 30.0f);

    // 100 - 30 = 70, then the armor returns 15, giving 85. With copies instead of references the
    // champion would still have 100.
    EXPECT_FLOAT_EQ(champion.health, 85.0f);
    EXPECT_FLOAT_EQ(armor.absorbed, 15.0f);
    EXPECT_EQ(seenHealth, (std::vector<float>{85.0f}));
}

}  // namespace
}  // namespace engine
