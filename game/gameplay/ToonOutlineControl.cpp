/*
 * Reads the normal outline colour and width once, from the first renderer's shared material, then
 * writes either those or the override values to the active renderers on request.
 */
#include "game/gameplay/ToonOutlineControl.h"

#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"

namespace {
constexpr const char* kOutlineColor = "_OtlColor";
constexpr const char* kOutlineWidth = "_OtlWidth";
}  // namespace

void ToonOutlineControl::OnCreate() {
    engine::Renderer* reference = rends.empty() ? nullptr : rends.front().Get();
    if (!reference || !reference->SharedMaterial()) {
        // On this exit the base values keep their zero defaults.
        engine::Log::Error(ToString() + " needs a first renderer with a material.");
        return;
    }
    baseOutlineColor = reference->SharedMaterial()->GetColor(kOutlineColor);
    baseOutlineWidth = reference->SharedMaterial()->GetFloat(kOutlineWidth);
}

void ToonOutlineControl::OverrideOutline(bool status) {
    for (const auto& rend : rends) {
        // Hidden parts keep what they had, so they come back with their normal outline.
        if (!rend || !rend->GetSceneObject().IsActiveInHierarchy())
            continue;
        engine::Material& material = rend->GetMaterial();
        // Restoring gives each active part the first renderer's look, so the parts are expected to
        // share one normal outline.
        material.SetColor(kOutlineColor, status ? outlineColorOverride : baseOutlineColor);
        material.SetFloat(kOutlineWidth, status ? outlineWidthOverride : baseOutlineWidth);
    }
}
