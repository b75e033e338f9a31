#pragma once

#include <concepts>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Behaviour.h"
#include "engine/Event.h"

namespace Orvane {

// The named-event bus: events without arguments looked up by name, and a queue of one-shot
// actions run on the bus's next per-frame step. It lives on a scene object a scene places; the
// first one survives scene loads and later ones remove themselves. Every call is a no-op while
// no bus exists.
class EventManager : public engine::Behaviour {
public:
    // The live bus, or none; never makes one.
    static EventManager* Instance();

    // Makes the name-to-event table if there is none yet.
    void Init();
    // Subscribes object->method to the named event.
    template <class T, class Method>
    requires std::is_member_function_pointer_v<Method> && std::invocable<Method, T*>
    static void StartListening(const std::string& eventName, T* object, Method method);
    // Subscribes a callable to the named event; the token stops it again.
    template <class F>
    requires std::invocable<F&>
    static engine::ListenerToken StartListening(const std::string& eventName, F&& listener);
    // Unsubscribes object->method from the named event.
    template <class T, class Method>
    requires std::is_member_function_pointer_v<Method>
    static void StopListening(const std::string& eventName, T* object, Method method);
    // Unsubscribes the callable the token names from the named event.
    static void StopListening(const std::string& eventName, engine::ListenerToken token);
    // Calls the named event's listeners now.
    static void TriggerEvent(const std::string& eventName);
    // Queues object->method for the bus's next per-frame step.
    template <class T, class Method>
    requires std::is_member_function_pointer_v<Method> && std::invocable<Method, T*>
    static void AddEventNextFrame(T* object, Method method);
    // Queues a callable for the bus's next per-frame step.
    template <class F>
    requires std::invocable<F&>
    static void AddEventNextFrame(F&& listener);

protected:
    void OnCreate() override;
    // Drains the queue; actions queued meanwhile run in the same drain.
    void OnFrame() override;

private:
    using Dictionary = std::map<std::string, engine::Event<>>;

    // The live bus's table, or none while there is no bus.
    static Dictionary* Events();
    // The named event of the live bus, or none.
    static engine::Event<>* Find(const std::string& eventName);
    // The named event of the live bus, made if missing; none while there is no bus.
    static engine::Event<>* FindOrAdd(const std::string& eventName);
    // A new one-listener event at the end of the live bus's queue; none while there is no bus.
    static engine::Event<>* Enqueue();

    inline static engine::Ref<EventManager> m_Instance;
    std::unique_ptr<Dictionary> eventDictionary;
    std::deque<engine::Event<>> eventStack;
};

template <class T, class Method>
requires std::is_member_function_pointer_v<Method> && std::invocable<Method, T*>
void EventManager::StartListening(const std::string& eventName, T* object, Method method) {
    if (engine::Event<>* event = FindOrAdd(eventName))
        event->AddListener(object, method);
}

template <class F>
requires std::invocable<F&> engine::ListenerToken EventManager::StartListening(
    const std::string& eventName, F&& listener) {
    engine::Event<>* event = FindOrAdd(eventName);
    return event ? event->AddListener(std::forward<F>(listener)) : engine::ListenerToken{};
}

template <class T, class Method>
requires std::is_member_function_pointer_v<Method>
void EventManager::StopListening(const std::string& eventName, T* object, Method method) {
    if (engine::Event<>* event = Find(eventName))
        event->RemoveListener(object, method);
}

template <class T, class Method>
requires std::is_member_function_pointer_v<Method> && std::invocable<Method, T*>
void EventManager::AddEventNextFrame(T* object, Method method) {
    if (engine::Event<>* event = Enqueue())
        event->AddListener(object, method);
}

template <class F>
requires std::invocable<F&>
void EventManager::AddEventNextFrame(F&& listener) {
    if (engine::Event<>* event = Enqueue())
        event->AddListener(std::forward<F>(listener));
}

}  // namespace Orvane
