#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Mesh.h"
#include "engine/RectTransform.h"

namespace engine {
class Animator;
class Behaviour;
class ParticleEffect;
class SceneObject;
class World;
}  // namespace engine

namespace platform {

class FigurePose;

// One primitive to draw with the toon look: where, its colour, hit-flash brightness and outline.
struct MeshInstance {
    engine::PrimitiveShape shape = engine::PrimitiveShape::Box;
    glm::mat4 model{1.f};
    glm::vec4 color{1.f};
    glm::vec4 outlineColor{0.f, 0.f, 0.f, 1.f};
    float lumin = 0;         // 0 normal, up to 1 flashed white
    float outlineWidth = 0;  // world units
};

// A soft dark disc on the ground under a figure.
struct BlobShadow {
    glm::vec3 position{0.f};
    float radius = 0.5f;
    float strength = 1;  // fades as the figure is lifted
};

// A particle effect that is playing, as the window draws it.
struct EffectState {
    std::string name;  // the effect's object name picks its look
    std::uint64_t id = 0;
    glm::vec3 position{0.f};
    float scale = 1;
    float elapsed = 0;   // seconds since it was played
    float duration = 1;  // seconds it emits for (infinite when looping)
    float lifetime = 1;  // seconds each particle lives
    bool emitting = false;
    bool looping = false;
    glm::vec4 color{1.f};
};

// A health bar or a label off any canvas: drawn at its object's place, facing the camera.
struct WorldWidget {
    enum class Kind { Bar, Label };
    Kind kind = Kind::Bar;
    glm::vec3 position{0.f};
    float scale = 1;       // the object's world scale
    float value = 1;       // bars: the fill, 0 to 1
    glm::vec4 color{1.f};  // bars: the fill's colour; labels: the text's
    std::string text;      // labels
    float fontSize = 36;   // labels, in widget units
    // The object the widget's object hangs from (a champion's bar and label share it), 0 at a
    // scene's root.
    std::uint64_t owner = 0;
};

// A polyline in world space.
struct WorldLine {
    std::vector<glm::vec3> points;
    float width = 0.1f;
    glm::vec4 color{1.f};
};

// What the window draws of the 3D world in one frame, gathered from the loaded scenes: every
// visible primitive with its material's look, figures posed from their animators, blob
// shadows, playing effects, world-space bars and labels, and lines. Reads the world only.
class SceneDrawList {
public:
    // Gathers the frame from the world's loaded scenes (and the persistent one).
    void Collect(engine::World& world);
    // Holds only these primitives (a picture's model).
    void Assign(std::vector<MeshInstance> meshes);
    // Takes the parts of a view of `viewSize` pixels that the UI will cover with opaque plates
    // (origin bottom-left); until the next Collect, what they hide is not drawn.
    void SetCovered(std::vector<engine::Rect> covered, glm::vec2 viewSize);
    // True when the world-space box between two corners, seen through `viewProjection`, lies
    // wholly under a covered part of the view.
    bool Hidden(const glm::mat4& viewProjection, const glm::vec3& low, const glm::vec3& high) const;

    const std::vector<MeshInstance>& Meshes() const { return meshes_; }
    const std::vector<BlobShadow>& Shadows() const { return shadows_; }
    const std::vector<EffectState>& Effects() const { return effects_; }
    const std::vector<WorldWidget>& Widgets() const { return widgets_; }
    const std::vector<WorldLine>& Lines() const { return lines_; }

private:
    // What a behaviour is to the draw list. Found once per type: the casts that tell it cost
    // more than the rest of the walk.
    enum class Drawn {
        Nothing,
        Mesh,
        SkinnedMesh,
        Effect,
        Slider,
        Label,
        Line,
        Animator,
        Canvas,
        CanvasGroup
    };
    Drawn KindOf(const engine::Behaviour& component);
    // What an object takes from those above it: the figure's pose it belongs to, whether a
    // canvas draws it, and the alpha of the canvas groups over it (its own among them). Known on
    // the way down, so that no widget looks up its canvas or its groups again.
    struct Branch {
        const FigurePose* pose = nullptr;
        bool onCanvas = false;
        float alpha = 1;
    };

    void Visit(const engine::SceneObject& object, const glm::mat4& parentWorld, Branch branch);
    // Adds what the object's components from drawn_[first] on show.
    void AddComponents(const engine::SceneObject& object, const glm::mat4& world,
                       const Branch& branch, std::size_t first);
    void AddEffect(const engine::ParticleEffect& effect, const glm::mat4& world);
    void AddShadow(const engine::Animator& animator, const glm::mat4& world);

    std::vector<MeshInstance> meshes_;
    std::vector<BlobShadow> shadows_;
    std::vector<EffectState> effects_;
    std::vector<WorldWidget> widgets_;
    std::vector<WorldLine> lines_;
    std::vector<engine::Rect> covered_;
    glm::vec2 viewSize_{0.f};
    std::unordered_map<const std::type_info*, Drawn> kinds_;
    // The components the walk is at that show something, with their kinds: each object's on top
    // of those of the objects above it.
    std::vector<std::pair<Drawn, const engine::Behaviour*>> drawn_;
};

}  // namespace platform
