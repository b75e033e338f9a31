#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace engine {

class SceneObject;

// Hands the key frames of the animators and clip players on its object to game code: named
// handlers for single key frames, and an event raised for every key frame.
class AnimationEventRelay : public Behaviour {
public:
    using Handler = std::function<void(const AnimationEventArgs&)>;

    // Calls the handler for every key frame with this name (replacing an earlier handler).
    void On(std::string name, Handler handler);
    // Removes the handler for this name.
    void Off(std::string_view name);

    // Raised for every key frame that reaches this relay, before the named handler.
    Event<const AnimationEvent&> KeyFrame;

private:
    friend class AnimationEventSender;
    bool Deliver(const AnimationEvent& event);

    // Shared, so a handler that replaces or removes itself keeps running to its end.
    std::unordered_map<std::string, std::shared_ptr<const Handler>> handlers_;
};

// What animators and clip players send their key frames through: the relays on their object,
// found again only after its behaviours changed (a key frame fires on every blow).
class AnimationEventSender {
public:
    // Sends a key frame to every active, enabled relay on the object; true when any of them
    // has a handler or a listener for it.
    bool Send(SceneObject& object, const AnimationEvent& event);

private:
    std::vector<Ref<AnimationEventRelay>> relays_;
    std::uint64_t foundAt_ =
        ~std::uint64_t{0};  // the object's components version they were found at
};

}  // namespace engine
