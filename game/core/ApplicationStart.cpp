/*
 * Ties message handlers and registered services to the life of a scene: the start hook puts the
 * router in the registry, and each later unload clears the router first and the registry second.
 */
#include "game/core/ApplicationStart.h"

#include "engine/World.h"
#include "game/core/MessageRouter.h"
#include "game/core/ServiceFactory.h"

namespace Orvane {

void ApplicationStart::OnStartBeforeSceneLoad(engine::World& world) {
    RegisterSceneEvent(world);
}

void ApplicationStart::RegisterSceneEvent(engine::World& world) {
    ServiceFactory::Instance().RegisterSingleton<MessageRouter>();
    // Tokens are unique across events, so on another world this removes nothing.
    world.SceneUnloaded.RemoveListener(sceneUnloadedListener);
    sceneUnloadedListener = world.SceneUnloaded.AddListener(&ApplicationStart::OnSceneUnloaded);
}

void ApplicationStart::OnSceneUnloaded(engine::Scene&) {
    ServiceFactory& registry = ServiceFactory::Instance();
    // A resolve that yields nothing skips the router alone; the registry is still reset.
    if (const auto router = registry.Resolve<MessageRouter>())
        router->Reset();
    registry.Reset();
}

}  // namespace Orvane
