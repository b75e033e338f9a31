#pragma once

#include <memory>

#include "engine/Behaviour.h"

namespace engine {

class Material;

// Base of the behaviours that draw a scene object with a material. The shared material comes
// from the template and is the same object for every copy of it; GetMaterial gives this
// renderer its own copy to change (a champion flashing when hit must not flash the others).
class Renderer : public Behaviour {
public:
    ~Renderer() override;

    // The material shared with the template; may be empty.
    const std::shared_ptr<Material>& SharedMaterial() const { return shared_; }
    // Replaces the shared material and drops this renderer's own copy.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material, copied from the shared one on first use; later writes
    // touch only the copy. Without a shared material the copy starts empty (and a warning).
    Material& GetMaterial() { return own_ ? *own_ : MakeOwnMaterial(); }
    // True once GetMaterial has made the renderer's own copy.
    bool HasOwnMaterial() const { return own_ != nullptr; }
    // What the window draws with: the own copy if made, else the shared one (maybe nullptr).
    const Material* DrawnMaterial() const;
    // Whether the window draws it: active and enabled.
    bool IsVisible() const { return IsActiveAndEnabled(); }

protected:
    Renderer();

private:
    Material& MakeOwnMaterial();

    std::shared_ptr<Material> shared_;
    std::unique_ptr<Material> own_;
};

}  // namespace engine
