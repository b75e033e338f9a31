#pragma once

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/Observable.h"
#include "game/core/MessageHandler.h"
#include "game/core/MessageRouter.h"

namespace Orvane {

// The way the game reaches the message router: each call resolves it from the service
// registry, which makes it on first use.
class GameUtils {
public:
    // Delivers msg to the handlers of its class.
    template <class T>
    static void RaiseMessage(const T& msg);
    // Registers target->method for messages of class T.
    template <class T, class C, class Method>
    requires std::is_member_function_pointer_v<Method> && std::invocable<Method, C*, const T&>
    static void AddHandler(C* target, Method method);
    // Registers a plain callable for messages of class T; the token removes it again.
    template <class T, class F>
    requires std::invocable<F&, const T&>
    static HandlerToken AddHandler(F&& handler);
    // Unregisters target->method from class T.
    template <class T, class C, class Method>
    requires std::is_member_function_pointer_v<Method>
    static void RemoveHandler(C* target, Method method);
    // Unregisters the callable the token names from class T.
    template <class T>
    static void RemoveHandler(HandlerToken token);
    // A stream of the messages of class T: subscribing adds a handler, disposing removes it.
    template <class T>
    static engine::Observable<T> AsObservable();

private:
    // The registry's router; none, with an error, when it is neither registered nor made.
    static std::shared_ptr<MessageRouter> Router();
};

template <class T>
void GameUtils::RaiseMessage(const T& msg) {
    if (const auto router = Router())
        router->RaiseMessage(msg);
}

template <class T, class C, class Method>
requires std::is_member_function_pointer_v<Method> && std::invocable<Method, C*, const T&>
void GameUtils::AddHandler(C* target, Method method) {
    if (const auto router = Router())
        router->AddHandler<T>(target, method);
}

template <class T, class F>
requires std::invocable<F&, const T&> HandlerToken GameUtils::AddHandler(F&& handler) {
    const auto router = Router();
    return router ? router->AddHandler<T>(std::forward<F>(handler)) : HandlerToken{};
}

template <class T, class C, class Method>
requires std::is_member_function_pointer_v<Method>
void GameUtils::RemoveHandler(C* target, Method method) {
    if (const auto router = Router())
        router->RemoveHandler<T>(target, method);
}

template <class T>
void GameUtils::RemoveHandler(HandlerToken token) {
    if (const auto router = Router())
        router->RemoveHandler<T>(token);
}

template <class T>
engine::Observable<T> GameUtils::AsObservable() {
    return engine::FromEvent<T>(
        [](std::function<void(const T&)> handler) { return AddHandler<T>(std::move(handler)); },
        [](HandlerToken token) { RemoveHandler<T>(token); });
}

}  // namespace Orvane
