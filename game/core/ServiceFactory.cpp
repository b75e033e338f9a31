/*
 * Answers requests from three maps keyed by requested type: singleton makers, transient makers and
 * made singletons. ResolveAny runs a singleton's maker on its first request and stores the result
 * for later ones, while a transient's maker runs on every request. Made multi-scene singletons
 * outlive Reset, and HandleNewSceneLoaded starts their routines after a scene change.
 */
#include "game/core/ServiceFactory.h"

#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"

namespace Orvane {

ServiceFactory& ServiceFactory::Instance() {
    static ServiceFactory instance;
    return instance;
}

bool ServiceFactory::IsEmpty() const {
    return singletons.empty() && transients.empty();
}

void ServiceFactory::Reset() {
    std::map<std::type_index, Maker> keptMakers;
    std::map<std::type_index, Made> keptInstances;
    for (const auto& [type, made] : singletonInstances) {
        if (!made.multiScene)
            continue;
        keptInstances.emplace(type, made);
        const auto maker = singletons.find(type);
        // An instance-only registration keeps its empty maker, so after a reset it still resolves
        // to the kept instance and can never be made anew.
        keptMakers.emplace(type, maker != singletons.end() ? maker->second : Maker{});
    }
    singletons = std::move(keptMakers);
    transients.clear();
    singletonInstances = std::move(keptInstances);
}

void ServiceFactory::HandleNewSceneLoaded() {
    // Collected first: a routine runs up to its first wait at once and may use the registry.
    std::vector<std::pair<engine::Ref<engine::Behaviour>, IMultiSceneSingleton*>> due;
    for (const auto& [type, made] : singletonInstances)
        if (made.multiScene && made.behaviour)
            due.emplace_back(made.behaviour, made.multiScene);
    // The reference is checked again here because a routine started earlier in this loop may have
    // destroyed a later host.
    for (const auto& [host, multiScene] : due)
        if (host)
            host->StartRoutine(multiScene->HandleNewSceneLoaded());
}

engine::SceneObject* ServiceFactory::NewSingletonObject(const std::string& requestedName) {
    if (!engine::World::Exists()) {
        engine::Log::Error("ServiceFactory: no world to make " + requestedName + " in");
        return nullptr;
    }
    // Made in the active scene and not kept across loads: it goes with that scene.
    return &engine::World::Current().CreateObject(requestedName + " (singleton)");
}

std::shared_ptr<void> ServiceFactory::Usable(const Made& made) {
    // The stored pointer does not own a behaviour and stays non-null after its destruction; only
    // the reference tells that it is gone.
    if (made.isBehaviour && !made.behaviour)
        return nullptr;
    return made.object;
}

std::shared_ptr<void> ServiceFactory::ResolveAny(std::type_index type, bool onlyExisting) {
    if (const auto singleton = singletons.find(type); singleton != singletons.end()) {
        // A stored entry settles the request, so a destroyed behaviour reads as none and is not
        // remade.
        if (const auto made = singletonInstances.find(type); made != singletonInstances.end())
            return Usable(made->second);
        if (onlyExisting || !singleton->second)
            return nullptr;
        // Copied: making a behaviour runs its creation step, which may register or resolve.
        const Maker maker = singleton->second;
        Made made = maker();
        // A failed make is not stored, so the next request tries again.
        if (!made.object)
            return nullptr;
        std::shared_ptr<void> object = made.object;
        singletonInstances[type] = std::move(made);
        return object;
    }
    if (const auto transient = transients.find(type); transient != transients.end())
        return transient->second().object;
    return nullptr;
}

}  // namespace Orvane
