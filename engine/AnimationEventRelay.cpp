/*
 * Carries a clip's key frames from the player to game code. Send keeps the relays it found on an
 * object until the object's components version moves, and has each active, enabled one Deliver the
 * key: first to the event's listeners, then to the handler stored under its name.
 */
#include "engine/AnimationEventRelay.h"

#include <exception>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {

void AnimationEventRelay::On(std::string name, Handler handler) {
    // Calling an empty std::function throws, so it is turned away here; an earlier handler for the
    // name stays.
    if (!handler) {
        Log::WarningF("{}: empty handler for key frame '{}' ignored.", ToString(), name);
        return;
    }
    handlers_.insert_or_assign(std::move(name),
                               std::make_shared<const Handler>(std::move(handler)));
}

void AnimationEventRelay::Off(std::string_view name) {
    const auto it = handlers_.find(std::string(name));
    if (it != handlers_.end())
        handlers_.erase(it);
}

bool AnimationEventSender::Send(SceneObject& object, const AnimationEvent& event) {
    const std::uint64_t version = object.ComponentsVersion();
    if (foundAt_ != version) {
        relays_.clear();
        for (AnimationEventRelay* relay : object.GetComponents<AnimationEventRelay>())
            relays_.emplace_back(relay);
        foundAt_ = version;
    }
    // Handles, as a handler may destroy things.
    bool heard = false;
    // Deliver stands to the left of ||, so a relay still gets the key after another has heard it.
    for (const Ref<AnimationEventRelay>& relay : relays_)
        if (relay && relay->IsActiveAndEnabled())
            heard = relay->Deliver(event) || heard;
    return heard;
}

bool AnimationEventRelay::Deliver(const AnimationEvent& event) {
    // Counted before raising, as a listener may take itself off while it runs.
    const bool listened = KeyFrame.ListenerCount() + KeyFrame.EditorListenerCount() > 0;
    KeyFrame.Raise(event);
    const auto it = handlers_.find(event.name);
    if (it == handlers_.end())
        return listened;
    const std::shared_ptr<const Handler> handler = it->second;
    try {
        (*handler)(event.args);
    } catch (const std::exception& error) {
        Log::ErrorF("{}: key frame handler '{}' failed: {}", ToString(), event.name, error.what());
    } catch (...) {
        Log::ErrorF("{}: key frame handler '{}' failed.", ToString(), event.name);
    }
    return true;
}

}  // namespace engine
