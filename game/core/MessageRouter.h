#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/core/IMultiSceneSingleton.h"
#include "game/core/MessageHandler.h"

namespace Orvane {

// Delivers message objects to the handlers registered for their exact class, in the order the
// handlers were added. Lives in the service registry for the whole run; every scene unload
// forgets all handlers. Main-thread only.
//
// Removing a handler while a message is being raised is deferred until that raise ends, so a
// handler may remove itself or others. A handler that throws, or an add to the list being
// walked, stops that message's delivery and logs one error; the caller never sees it.
class MessageRouter : public IMultiSceneSingleton {
public:
    MessageRouter() = default;
    MessageRouter(const MessageRouter&) = delete;
    MessageRouter& operator=(const MessageRouter&) = delete;

    // Registers target->method for messages of class T; adding the same pair again does nothing.
    template <class T, class C, class Method>
    requires std::is_member_function_pointer_v<Method> && std::invocable<Method, C*, const T&>
    void AddHandler(C* target, Method method);
    // Registers a plain callable for messages of class T; the token removes it again.
    template <class T, class F>
    requires std::invocable<F&, const T&> HandlerToken AddHandler(F&& handler);
    // Unregisters target->method from class T (after the raise in progress, if any).
    template <class T, class C, class Method>
    requires std::is_member_function_pointer_v<Method>
    void RemoveHandler(C* target, Method method);
    // Unregisters the callable the token names from class T (after the raise in progress).
    template <class T>
    void RemoveHandler(HandlerToken token);
    // Delivers msg to the handlers of its exact (run-time) class; base-class handlers are not
    // called.
    template <class T>
    void RaiseMessage(const T& msg);
    // Forgets every handler of every class.
    void Reset();
    // Waits one frame; the router has nothing to redo for a new scene.
    engine::Routine HandleNewSceneLoaded() override;

    // True while the handlers of one message are being called.
    bool IsRaisingMessage() const { return isRaisingMessage; }

private:
    struct HandlerList {
        std::vector<std::shared_ptr<const MessageHandler>> entries;
        // Bumped on every change, so a raise notices its list changing under it.
        std::uint64_t version = 0;
    };
    struct PendingRemoval {
        std::type_index type;
        HandlerKey key;
    };

    void Add(std::type_index type, MessageHandler handler);
    void Remove(std::type_index type, const HandlerKey& key);
    void Raise(const std::type_info& type, const void* msg);
    // Calls the handlers in order; the failure's text, or none when all were called.
    static std::optional<std::string> CallHandlers(const HandlerList& list, const void* msg);
    void ApplyPendingRemovals();

    // Lists are shared so a raise keeps walking its own even if Reset drops it meanwhile.
    std::map<std::type_index, std::shared_ptr<HandlerList>> handlers;
    std::vector<PendingRemoval> pendingRemovals;
    bool isRaisingMessage = false;
    std::uint64_t nextToken = 1;
};

template <class T, class C, class Method>
requires std::is_member_function_pointer_v<Method> && std::invocable<Method, C*, const T&>
void MessageRouter::AddHandler(C* target, Method method) {
    if (!target || !method) {
        engine::Log::Warning("Message handler ignored: no target or method");
        return;
    }
    MessageHandler handler;
    handler.Target = static_cast<const void*>(target);
    handler.Delegate = [target, method](const void* msg) {
        std::invoke(method, target, *static_cast<const T*>(msg));
    };
    handler.key.method = engine::ListenerId::Of(target, method);
    if constexpr (std::derived_from<C, engine::Object>) {
        handler.targetLife = engine::Ref<engine::Object>(target);
        handler.watchesTarget = true;
    }
    Add(typeid(T), std::move(handler));
}

template <class T, class F>
requires std::invocable<F&, const T&> HandlerToken MessageRouter::AddHandler(F&& handler) {
    std::function<void(const T&)> call(std::forward<F>(handler));
    if (!call) {
        engine::Log::Warning("Message handler ignored: empty callable");
        return {};
    }
    MessageHandler entry;
    entry.Delegate = [call = std::move(call)](const void* msg) {
        call(*static_cast<const T*>(msg));
    };
    entry.key.token = HandlerToken(nextToken++);
    const HandlerToken token = entry.key.token;
    Add(typeid(T), std::move(entry));
    return token;
}

template <class T, class C, class Method>
requires std::is_member_function_pointer_v<Method>
void MessageRouter::RemoveHandler(C* target, Method method) {
    if (!target || !method)
        return;
    HandlerKey key;
    key.method = engine::ListenerId::Of(target, method);
    Remove(typeid(T), key);
}

template <class T>
void MessageRouter::RemoveHandler(HandlerToken token) {
    if (!token)
        return;
    HandlerKey key;
    key.token = token;
    Remove(typeid(T), key);
}

template <class T>
void MessageRouter::RaiseMessage(const T& msg) {
    // The run-time class picks the handlers, and they get the complete object.
    if constexpr (std::is_polymorphic_v<T>)
        Raise(typeid(msg), dynamic_cast<const void*>(&msg));
    else
        Raise(typeid(T), &msg);
}

}  // namespace Orvane
