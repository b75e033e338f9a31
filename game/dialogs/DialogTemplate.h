#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"

namespace Orvane {

// Makes a dialog's object from the template at a resource path, at the root of the active scene;
// nullptr (error logged) when there is no template there or it fails to build.
engine::SceneObject* InstantiateResource(const std::string& path);

// The dialog of type D on an instance kept in `instance`, made from the template at `path` when
// there is none (never made, or gone with its scene).
template <class D>
D* SetupDialog(engine::Ref<engine::SceneObject>& instance, const std::string& path) {
    if (!instance)
        instance = InstantiateResource(path);
    return instance ? instance->template GetComponent<D>() : nullptr;
}

}  // namespace Orvane

namespace Orvane {

// Makes a notice's object under its singleton's object (so it lives as long as the singleton),
// from its template; an empty template is first taken from the resources at `path`. Nullptr
// (error logged) without a template.
engine::SceneObject* InstantiateNotice(engine::Behaviour& owner,
                                       engine::Template<engine::SceneObject>& noticeTemplate,
                                       const std::string& path);

}  // namespace Orvane
