#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "game/core/IMultiSceneSingleton.h"

namespace Orvane {

// Maps a requested type to the concrete type made for it: one shared instance for singletons,
// a fresh one per request for transients. Instances are made lazily by Resolve; keys are the
// requested types exactly, with no base-class matching. A registration whose concrete type is
// not a kind of the requested type does not compile. Main-thread only.
class ServiceFactory {
public:
    // A registry of its own; the game uses the one from Instance().
    ServiceFactory() = default;
    ServiceFactory(const ServiceFactory&) = delete;
    ServiceFactory& operator=(const ServiceFactory&) = delete;

    // The one registry of the process.
    static ServiceFactory& Instance();

    // True when nothing is registered; made instances are not counted.
    bool IsEmpty() const;
    // Registers TConcrete as a singleton of itself (replacing an earlier entry).
    template <class TConcrete>
    void RegisterSingleton();
    // Registers TConcrete as the singleton made for requests of TAbstract.
    template <class TAbstract, class TConcrete>
    void RegisterSingleton();
    // Registers a plain object as the singleton of its type.
    template <class TConcrete>
    requires(!std::derived_from<TConcrete, engine::Behaviour>) void RegisterSingleton(
        std::shared_ptr<TConcrete> instance);
    // Registers a behaviour as the singleton of its type; it stays owned by its scene object.
    template <class TConcrete>
    requires std::derived_from<TConcrete, engine::Behaviour>
    void RegisterSingleton(TConcrete& instance);
    // Registers TConcrete to be made afresh for every request of TAbstract.
    template <class TAbstract, class TConcrete>
    void RegisterTransient();
    // The instance for T (made on demand unless onlyExisting), or none for an unregistered T.
    // A behaviour is owned by its scene object, not by the pointer, and reads as none once gone.
    template <class T>
    std::shared_ptr<T> Resolve(bool onlyExisting = false);
    // Forgets every registration and instance except the made multi-scene singletons.
    void Reset();
    // Starts HandleNewSceneLoaded on every made multi-scene singleton that is a live behaviour.
    void HandleNewSceneLoaded();

private:
    struct Made {
        // Points at the instance as the requested type; owns it unless it is a behaviour.
        std::shared_ptr<void> object;
        // Set for behaviours, which die with their scene object.
        engine::Ref<engine::Behaviour> behaviour;
        bool isBehaviour = false;
        IMultiSceneSingleton* multiScene = nullptr;
    };
    // Makes an instance of the concrete type; empty for instance-only registrations.
    using Maker = std::function<Made()>;

    template <class TAbstract, class TConcrete>
    static Maker MakerFor();
    template <class TAbstract, class TConcrete>
    static Made Describe(TConcrete* instance, std::shared_ptr<TConcrete> owner);
    // A new scene object for a behaviour singleton, named after the requested type; none
    // (with an error) when there is no world to make it in.
    static engine::SceneObject* NewSingletonObject(const std::string& requestedName);
    static std::shared_ptr<void> Usable(const Made& made);
    std::shared_ptr<void> ResolveAny(std::type_index type, bool onlyExisting);

    std::map<std::type_index, Maker> singletons;
    std::map<std::type_index, Maker> transients;
    std::map<std::type_index, Made> singletonInstances;
};

template <class TConcrete>
void ServiceFactory::RegisterSingleton() {
    RegisterSingleton<TConcrete, TConcrete>();
}

template <class TAbstract, class TConcrete>
void ServiceFactory::RegisterSingleton() {
    singletons[typeid(TAbstract)] = MakerFor<TAbstract, TConcrete>();
}

template <class TConcrete>
requires(!std::derived_from<TConcrete, engine::Behaviour>) void ServiceFactory::RegisterSingleton(
    std::shared_ptr<TConcrete> instance) {
    singletons[typeid(TConcrete)] = Maker{};
    TConcrete* object = instance.get();
    singletonInstances[typeid(TConcrete)] =
        Describe<TConcrete, TConcrete>(object, std::move(instance));
}

template <class TConcrete>
requires std::derived_from<TConcrete, engine::Behaviour>
void ServiceFactory::RegisterSingleton(TConcrete& instance) {
    singletons[typeid(TConcrete)] = Maker{};
    singletonInstances[typeid(TConcrete)] = Describe<TConcrete, TConcrete>(&instance, nullptr);
}

template <class TAbstract, class TConcrete>
void ServiceFactory::RegisterTransient() {
    static_assert(!std::derived_from<TConcrete, engine::Behaviour>,
                  "a behaviour needs a scene object; register it as a singleton");
    transients[typeid(TAbstract)] = MakerFor<TAbstract, TConcrete>();
}

template <class T>
std::shared_ptr<T> ServiceFactory::Resolve(bool onlyExisting) {
    // Every entry under typeid(T) was stored as a T, so the cast back is exact.
    return std::static_pointer_cast<T>(ResolveAny(typeid(T), onlyExisting));
}

template <class TAbstract, class TConcrete>
ServiceFactory::Maker ServiceFactory::MakerFor() {
    static_assert(std::is_convertible_v<TConcrete*, TAbstract*>,
                  "the concrete type must be a kind of the requested type");
    static_assert(std::is_default_constructible_v<TConcrete>,
                  "the registry makes instances with the parameterless constructor");
    return []() -> Made {
        if constexpr (std::derived_from<TConcrete, engine::Behaviour>) {
            engine::SceneObject* object = NewSingletonObject(engine::TypeName<TAbstract>());
            if (!object)
                return {};
            return Describe<TAbstract, TConcrete>(&object->AddComponent<TConcrete>(), nullptr);
        } else {
            auto owner = std::make_shared<TConcrete>();
            TConcrete* object = owner.get();
            return Describe<TAbstract, TConcrete>(object, std::move(owner));
        }
    };
}

template <class TAbstract, class TConcrete>
ServiceFactory::Made ServiceFactory::Describe(TConcrete* instance,
                                              std::shared_ptr<TConcrete> owner) {
    Made made;
    TAbstract* asRequested = instance;
    // Aliasing: an empty owner for behaviours, so the pointer never deletes one.
    made.object = std::shared_ptr<void>(owner, static_cast<void*>(asRequested));
    if constexpr (std::derived_from<TConcrete, engine::Behaviour>) {
        made.behaviour = engine::Ref<engine::Behaviour>(instance);
        made.isBehaviour = true;
    }
    if constexpr (std::is_polymorphic_v<TConcrete>)
        made.multiScene = dynamic_cast<IMultiSceneSingleton*>(instance);
    return made;
}

}  // namespace Orvane
