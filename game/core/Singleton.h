#pragma once

#include <mutex>

#include "engine/World.h"
#include "game/core/SingletonSearch.h"

// Static access to the one behaviour of type T in the loaded scenes. Found on demand (or made
// when there is none); a made one is NOT kept across scene loads, so the next access after a
// scene change finds or makes a fresh one.
template <class T>
class Singleton : public engine::Behaviour {
public:
    // True when the known instance is alive; only Instance() ever finds or makes it.
    static bool IsExist() { return static_cast<bool>(_instance); }

    // Finds or makes the instance; one found in the scene is taken silently.
    static T* Instance() {
        std::lock_guard lock(_lock);
        if (!_instance)
            singleton_detail::FindOrMake(_instance, false);
        return _instance.Get();
    }

protected:
    Singleton() = default;

private:
    inline static engine::Ref<T> _instance;
    inline static std::recursive_mutex _lock;
};
