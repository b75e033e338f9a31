#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/Object.h"

namespace engine {

class SceneObject;
class World;

// Scene objects in order (a scene's roots, an object's children); short lists come from the pool.
using ObjectList = std::vector<SceneObject*, PoolAllocator<SceneObject*>>;

// A loaded scene: it owns its scene objects. Scenes are made by the world's scene manager.
class Scene : public Object {
public:
    Scene(World& world, std::string name, int buildIndex);
    ~Scene() override;

    // The index the scene was registered under; -1 for the world's own scenes.
    int BuildIndex() const { return buildIndex_; }
    // True from the end of its build until it is unloaded.
    bool IsLoaded() const { return loaded_; }
    // The root objects in order.
    const ObjectList& Roots() const { return roots_; }
    // How many objects the scene owns.
    std::size_t ObjectCount() const { return objects_.size(); }
    // A root object by name, or nullptr.
    SceneObject* FindRoot(const std::string& name) const;

private:
    friend class World;
    friend class SceneObject;

    World& world_;
    int buildIndex_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<SceneObject>> objects_;  // in creation order
    ObjectList roots_;
};

}  // namespace engine
