#pragma once

#include <map>
#include <string>

#include "engine/Template.h"

namespace engine {

class SceneObject;
class World;

// The templates packaged with the game, reached by path ("UI/SettingDialog"), for what is made
// at run time instead of being placed in a scene. Scene builders register them at start-up.
// A world service: world.GetService<Resources>(); it hooks into no frame phase.
class Resources {
public:
    explicit Resources(World& world);

    // Registers a template under a path, replacing one registered there before.
    void Register(const std::string& path, Template<SceneObject> objectTemplate);
    // The template at a path; an empty one, with an error logged, when nothing is there.
    Template<SceneObject> Load(const std::string& path) const;
    // True when a template is registered at the path.
    bool Contains(const std::string& path) const;

private:
    std::map<std::string, Template<SceneObject>, std::less<>> templates_;
};

}  // namespace engine
