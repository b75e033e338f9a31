#pragma once

#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"
#include "game/core/OrvaneSingleton.h"
#include "game/dialogs/DialogTemplate.h"

namespace Orvane {

// A notice that is a persistent singleton of type T and makes its object the first time it is
// needed, from its template (taken from the resources at T::RESOURCE_PATH when left empty).
// The object lives under the singleton's, so it outlives scene loads as the singleton does.
template <class T>
class Notice : public Singleton<T> {
public:
    // Makes the notice's object when there is none; returns the notice.
    T* Setup() {
        if (!obj)
            obj = InstantiateNotice(*this, noticeTemplate, T::RESOURCE_PATH);
        return static_cast<T*>(this);
    }

    engine::Template<engine::SceneObject> noticeTemplate;  // from the resources when empty
    engine::Ref<engine::SceneObject> obj;                  // the notice, once made
};

}  // namespace Orvane
