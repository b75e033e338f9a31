/*
 * Loads templates from the resources and instantiates them, either on their own for dialogs or as
 * a child of the owner's object for notices.
 */
#include "game/dialogs/DialogTemplate.h"

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace Orvane {

engine::SceneObject* InstantiateResource(const std::string& path) {
    engine::World& world = engine::World::Current();
    const engine::Template<engine::SceneObject> made =
        world.GetService<engine::Resources>().Load(path);
    return made ? made.Instantiate() : nullptr;
}

}  // namespace Orvane

namespace Orvane {

engine::SceneObject* InstantiateNotice(engine::Behaviour& owner,
                                       engine::Template<engine::SceneObject>& noticeTemplate,
                                       const std::string& path) {
    // The caller's template is filled in by reference, so a successful load happens once and a
    // template set beforehand is kept.
    if (!noticeTemplate)
        noticeTemplate = owner.GetWorld().GetService<engine::Resources>().Load(path);
    return noticeTemplate ? noticeTemplate.Instantiate(&owner.GetSceneObject()) : nullptr;
}

}  // namespace Orvane
