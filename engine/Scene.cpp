/*
 * Sets up a scene and finds its roots by name: the first match in list order wins, and roots
 * already being destroyed are skipped.
 */
#include "engine/Scene.h"

#include "engine/SceneObject.h"

namespace engine {

Scene::Scene(World& world, std::string name, int buildIndex)
    : world_(world), buildIndex_(buildIndex) {
    SetName(std::move(name));
}

Scene::~Scene() = default;

SceneObject* Scene::FindRoot(const std::string& name) const {
    for (SceneObject* root : roots_)
        if (root->GetName() == name && !root->IsDestroying())
            return root;
    return nullptr;
}

}  // namespace engine
