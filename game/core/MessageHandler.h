#pragma once

#include <cstdint>
#include <functional>

#include "engine/Event.h"
#include "engine/Object.h"

namespace Orvane {

class MessageRouter;

// Names one plain-callable router handler, so exactly that one can be removed again.
class HandlerToken {
public:
    // The empty token; removing it removes nothing.
    HandlerToken() = default;

    // True unless empty.
    explicit operator bool() const { return value_ != 0; }
    bool operator==(const HandlerToken&) const = default;

private:
    friend class MessageRouter;
    explicit HandlerToken(std::uint64_t value) : value_(value) {}

    std::uint64_t value_ = 0;
};

// Who a handler is: its target and method for member handlers, its token for plain callables.
struct HandlerKey {
    engine::ListenerId method;
    HandlerToken token;

    bool operator==(const HandlerKey&) const = default;
};

// One registered router handler.
struct MessageHandler {
    // True unless the target is an engine object that has been deleted since.
    bool Alive() const { return !watchesTarget || static_cast<bool>(targetLife); }

    // The object the handler is bound to, or none for a plain callable.
    const void* Target = nullptr;
    // The handler itself, called with the message's complete object.
    std::function<void(const void*)> Delegate;
    HandlerKey key;
    // Engine-object targets are watched so a deleted one is skipped instead of called.
    engine::Ref<engine::Object> targetLife;
    bool watchesTarget = false;
};

}  // namespace Orvane
