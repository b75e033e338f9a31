#pragma once

#include <mutex>
#include <string>

#include "engine/Log.h"
#include "engine/World.h"

// Static access to the one behaviour of type T in the loaded scenes. Found on demand (or made
// when there is none); a made one is NOT kept across scene loads, so the next access after a
// scene change finds or makes a fresh one.
template <class T>
class Singleton : public engine::Behaviour {
public:
    // True when the known instance is alive; only Instance() ever finds or makes it.
    static bool IsExist() { return static_cast<bool>(_instance); }

    // Finds or makes the instance.
    static T* Instance() {
        std::lock_guard lock(_lock);
        if (!_instance) {
            engine::World& world = engine::World::Current();
            _instance = world.FindObjectOfType<T>();
            if (world.FindObjectsOfType<T>().size() > 1) {
                engine::Log::Error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 "
                    "singleton! Reopening the scene might fix it.");
                return _instance.Get();
            }
            if (!_instance) {
                engine::SceneObject& object =
                    world.CreateObject("(singleton) " + engine::TypeName<T>());
                T& made = object.AddComponent<T>();
                _instance = made;
                engine::Log::Info("[Singleton] An instance of " + engine::TypeName<T>() +
                                  " is needed in the scene, so '" + object.ToString() +
                                  "' was created with DontDestroyOnLoad.");
            }
        }
        return _instance.Get();
    }

protected:
    Singleton() = default;

private:
    inline static engine::Ref<T> _instance;
    inline static std::recursive_mutex _lock;
};
