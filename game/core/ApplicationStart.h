#pragma once

#include "engine/Event.h"

namespace engine {
class Scene;
class World;
}  // namespace engine

namespace Orvane {

// The start hook: before the first scene loads it registers the message router and makes every
// scene unload drop all message handlers and reset the service registry.
class ApplicationStart {
public:
    ApplicationStart() = delete;

    // Called once at application start, before the first scene loads.
    static void OnStartBeforeSceneLoad(engine::World& world);
    // Registers the router and subscribes the unload listener (once per world).
    static void RegisterSceneEvent(engine::World& world);

private:
    // The unload listener: the router is resolved (made if need be) before the registry reset,
    // so it always exists then and survives it.
    static void OnSceneUnloaded(engine::Scene& scene);

    // The subscription made last, so a repeated call on the same world does not add another.
    inline static engine::ListenerToken sceneUnloadedListener;
};

}  // namespace Orvane
