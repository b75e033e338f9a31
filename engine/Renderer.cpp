/*
 * Picks the material to draw with: the private copy once MakeOwnMaterial has built one, otherwise
 * the shared one.
 */
#include "engine/Renderer.h"

#include "engine/Log.h"
#include "engine/Material.h"

namespace engine {

Renderer::Renderer() = default;

Renderer::~Renderer() = default;

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    shared_ = std::move(material);
    // A copy left here would hide the new material from DrawnMaterial.
    own_.reset();
}

Material& Renderer::MakeOwnMaterial() {
    if (shared_) {
        own_ = std::make_unique<Material>(*shared_);
    } else {
        Log::Warning(ToString() + " has no material; it gets an empty one of its own.");
        own_ = std::make_unique<Material>();
    }
    return *own_;
}

const Material* Renderer::DrawnMaterial() const {
    return own_ ? own_.get() : shared_.get();
}

}  // namespace engine
