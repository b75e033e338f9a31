#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"

namespace singleton_detail {

// What a search for the one behaviour of a type found.
enum class Found { Made, One, Several };

// Finds the first active loaded T, or makes one on a new scene object when there is none
// (surviving scene loads when asked), logging what the singleton accessors report.
template <class T>
Found FindOrMake(engine::Ref<T>& instance, bool surviveSceneLoads) {
    engine::World& world = engine::World::Current();
    // One walk over the world finds them all. The one is what FindObjectOfType answers: the
    // first whose object holds no earlier T (an object whose first T is going counts as none).
    const std::vector<T*> all = world.FindObjectsOfType<T>();
    const auto first = std::find_if(all.begin(), all.end(), [](T* each) {
        return each->GetSceneObject().template GetComponent<T>() == each;
    });
    instance = first == all.end() ? nullptr : *first;
    if (all.size() > 1) {
        engine::Log::Error(
            "[Singleton] Something went really wrong  - there should never be more than 1 "
            "singleton! Reopening the scene might fix it.");
        return Found::Several;
    }
    if (instance)
        return Found::One;
    engine::SceneObject& object = world.CreateObject("(singleton) " + engine::TypeName<T>());
    instance = object.AddComponent<T>();
    if (surviveSceneLoads)
        object.MarkSurviveSceneLoads();
    engine::Log::Info("[Singleton] An instance of " + engine::TypeName<T>() +
                      " is needed in the scene, so '" + object.ToString() +
                      "' was created with DontDestroyOnLoad.");
    return Found::Made;
}

}  // namespace singleton_detail
