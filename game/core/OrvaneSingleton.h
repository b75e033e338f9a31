#pragma once

#include <mutex>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/SingletonSearch.h"

namespace Orvane {

// Static access to the one behaviour of type T, made to survive scene loads. Once an instance
// has been destroyed (its scene unloaded, or the application quitting) it answers none until a
// new T is created.
template <class T>
class Singleton : public engine::Behaviour {
public:
    // True when the known instance is alive; only Instance() ever finds or makes it.
    static bool IsExist() { return static_cast<bool>(_instance); }

    // Finds or makes the instance; none after an instance was destroyed.
    static T* Instance() {
        if (applicationIsQuitting) {
            engine::Log::Warning("[Singleton] Instance '" + engine::TypeName<T>() +
                                 "' already destroyed on application quit. Won't create again - "
                                 "returning null.");
            return nullptr;
        }
        std::lock_guard lock(_lock);
        if (!_instance &&
            singleton_detail::FindOrMake(_instance, true) == singleton_detail::Found::One)
            engine::Log::Info("[Singleton] Using instance already created: " +
                              _instance->GetSceneObject().GetName());
        return _instance.Get();
    }

protected:
    Singleton() = default;
    // Every instance's creation clears the quitting flag; derived classes cannot replace this.
    void OnCreate() final { applicationIsQuitting = false; }
    // Every instance's destruction sets it.
    void OnDestroy() final { applicationIsQuitting = true; }

private:
    inline static engine::Ref<T> _instance;
    inline static std::recursive_mutex _lock;
    inline static bool applicationIsQuitting = false;
};

}  // namespace Orvane
