#pragma once

#include "engine/World.h"

// Static access to a loaded data asset of type T: the first one found among everything loaded.
template <class T>
class SingletonAsset : public engine::Object {
public:
    // The asset, or none when no asset of the type is loaded.
    static T* Instance() {
        if (!_instance) {
            const auto all = engine::World::Current().FindAllObjectsOfType<T>();
            _instance = all.empty() ? nullptr : all.front();
        }
        return _instance.Get();
    }

protected:
    SingletonAsset() = default;

private:
    inline static engine::Ref<T> _instance;
};
