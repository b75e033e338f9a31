#include "game/core/EventManager.h"

#include "engine/SceneObject.h"

namespace Orvane {

EventManager* EventManager::Instance() {
    return m_Instance.Get();
}

void EventManager::Init() {
    if (!eventDictionary)
        eventDictionary = std::make_unique<Dictionary>();
}

void EventManager::StopListening(const std::string& eventName, engine::ListenerToken token) {
    if (engine::Event<>* event = Find(eventName))
        event->RemoveListener(token);
}

void EventManager::TriggerEvent(const std::string& eventName) {
    if (engine::Event<>* event = Find(eventName))
        event->Raise();
}

void EventManager::OnCreate() {
    if (m_Instance) {
        // A later scene brought a second bus; the first one stays the bus.
        GetSceneObject().Destroy();
        return;
    }
    m_Instance = this;
    Init();
    GetSceneObject().MarkSurviveSceneLoads();
}

void EventManager::OnFrame() {
    // An action may queue more; they join the back (a deque keeps the front in place) and run
    // in this same drain.
    while (!eventStack.empty()) {
        eventStack.front().Raise();
        eventStack.pop_front();
    }
}

EventManager::Dictionary* EventManager::Events() {
    EventManager* bus = Instance();
    return bus ? bus->eventDictionary.get() : nullptr;
}

engine::Event<>* EventManager::Find(const std::string& eventName) {
    Dictionary* events = Events();
    if (!events)
        return nullptr;
    const auto found = events->find(eventName);
    return found != events->end() ? &found->second : nullptr;
}

engine::Event<>* EventManager::FindOrAdd(const std::string& eventName) {
    Dictionary* events = Events();
    return events ? &(*events)[eventName] : nullptr;
}

engine::Event<>* EventManager::Enqueue() {
    EventManager* bus = Instance();
    return bus ? &bus->eventStack.emplace_back() : nullptr;
}

}  // namespace Orvane
