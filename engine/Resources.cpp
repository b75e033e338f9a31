/*
 * Stores scene object templates in a map by path; a Load that finds nothing logs an error and
 * returns an empty template instead of stopping the caller.
 */
#include "engine/Resources.h"

#include "engine/Log.h"

namespace engine {

Resources::Resources(World&) {}

void Resources::Register(const std::string& path, Template<SceneObject> objectTemplate) {
    templates_[path] = std::move(objectTemplate);
}

Template<SceneObject> Resources::Load(const std::string& path) const {
    const auto found = templates_.find(path);
    if (found == templates_.end()) {
        Log::Error("No resource at '" + path + "'");
        return {};
    }
    return found->second;
}

bool Resources::Contains(const std::string& path) const {
    return templates_.contains(path);
}

}  // namespace engine
