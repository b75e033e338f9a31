/*
 * Flattens the loaded scenes into plain lists of meshes, blob shadows, effects, widgets and lines,
 * placed in world space. Collect empties the lists and starts a depth-first walk at each root;
 * Visit multiplies the transforms down the tree, lets an animator pose the limbs below it, and
 * hands the components it found to AddComponents, which fills the lists. Visit and AddComponents
 * share drawn_ as scratch space, and kinds_ remembers how each component type is drawn. Collect
 * and Assign both drop the covered rectangles, so SetCovered has to follow them and come before
 * the calls to Hidden that should use it.
 */
#include "platform/SceneDrawList.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/Animator.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/LineRenderer.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleEffect.h"
#include "engine/SceneObject.h"
#include "engine/SkinnedMeshRenderer.h"
#include "engine/Slider.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "platform/FigurePose.h"

namespace platform {
namespace {

constexpr std::string_view kShapeSuffix = " Shape";

// The toon look's properties, read from every part's material every frame.
const engine::MaterialProperty kColor("_Color");
const engine::MaterialProperty kLumin("_Lumin");
const engine::MaterialProperty kOutlineColor("_OtlColor");
const engine::MaterialProperty kOutlineWidth("_OtlWidth");

// Builds translation * rotation * scale without multiplying three matrices: each column is a
// turned axis times that axis's scale. A point is therefore scaled first, then turned, then moved.
glm::mat4 LocalMatrix(const engine::Transform& transform) {
    const glm::mat3 turn = glm::mat3_cast(transform.LocalRotation());
    const glm::vec3& scale = transform.LocalScale();
    glm::mat4 m(1.f);
    for (glm::length_t axis = 0; axis < 3; ++axis)
        m[axis] = glm::vec4(turn[axis] * scale[axis], 0.f);
    m[3] = glm::vec4(transform.LocalPosition(), 1.f);
    return m;
}

// A figure part keeps its size on a child "<name> Shape"; its height is where the limb turns.
float PartLength(const engine::SceneObject& part) {
    const std::string& name = part.GetName();
    for (const engine::SceneObject* child : part.Children()) {
        const std::string& childName = child->GetName();
        // The size test makes the match exact: for a part "Arm" only a nine-character "Arm Shape"
        // passes, not "Arm Shape 2". It also keeps the second compare's start within the child's
        // name.
        if (childName.size() == name.size() + kShapeSuffix.size() &&
            childName.compare(0, name.size(), name) == 0 &&
            childName.compare(name.size(), kShapeSuffix.size(), kShapeSuffix) == 0)
            return child->GetTransform().LocalScale().y;
    }
    return 0.f;
}

// A number in [0, 1) that tells figures apart without any randomness.
float PhaseOf(std::uint64_t id) {
    // The product is computed in 64 bits and wraps harmlessly. Id 1 gives 2654435761 % 1000 = 761,
    // so 0.761; id 2 gives 0.522. The same id gives the same phase on every walk, which matters
    // because Visit builds the pose afresh each time. With 1000 steps, two figures may still share
    // a phase.
    return static_cast<float>((id * 2654435761u) % 1000u) / 1000.f;
}

// The length of a matrix column is the scale along that axis, parents included. Widgets and
// effects carry a single scale, so an uneven one is reduced to its largest axis.
float LargestScale(const glm::mat4& world) {
    return std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                     glm::length(glm::vec3(world[2]))});
}

void AddMesh(std::vector<MeshInstance>& out, const engine::Renderer& renderer,
             const engine::Mesh* mesh, const glm::mat4& world) {
    if (!mesh || !renderer.IsVisible())
        return;
    MeshInstance instance;
    instance.shape = mesh->Shape();
    instance.model = world;
    // Without a material the instance keeps MeshInstance's defaults. The colour also keeps its
    // default when the material lacks that property, while the other values are read
    // unconditionally and limited to usable ranges.
    if (const engine::Material* material = renderer.DrawnMaterial()) {
        if (material->HasProperty(kColor))
            instance.color = material->GetColor(kColor);
        instance.lumin = std::clamp(material->GetFloat(kLumin), 0.f, 1.f);
        instance.outlineColor = material->GetColor(kOutlineColor);
        instance.outlineWidth = std::max(material->GetFloat(kOutlineWidth), 0.f);
    }
    out.push_back(instance);
}

// Gives the parent's id, not the object's own, so a bar and a label that are siblings report the
// same owner. A root object reports 0.
std::uint64_t OwnerOf(const engine::SceneObject& object) {
    const engine::SceneObject* parent = object.Parent();
    return parent ? parent->InstanceId() : 0;
}

// The alpha of the enabled canvas groups from `object` up to `above` (without it).
float GroupAlphaBetween(const engine::SceneObject& object, const engine::SceneObject& above) {
    // `above` is left out because Visit has already multiplied its groups into the branch's alpha;
    // counting a group of 0.5 twice would give 0.25.
    float alpha = 1.f;
    for (const engine::SceneObject* at = &object; at && at != &above; at = at->Parent())
        for (const engine::CanvasGroup* group : at->GetComponents<engine::CanvasGroup>())
            if (group->IsEnabled())
                alpha *= group->Alpha();
    return alpha;
}

}  // namespace

void SceneDrawList::Assign(std::vector<MeshInstance> meshes) {
    meshes_ = std::move(meshes);
    shadows_.clear();
    effects_.clear();
    widgets_.clear();
    lines_.clear();
    covered_.clear();
}

void SceneDrawList::SetCovered(std::vector<engine::Rect> covered, glm::vec2 viewSize) {
    covered_ = std::move(covered);
    viewSize_ = viewSize;
}

// Errs towards false: the box counts as hidden only if the rectangle around its eight projected
// corners fits inside one covered area. A box hidden by two areas together is still reported as
// visible.
bool SceneDrawList::Hidden(const glm::mat4& viewProjection, const glm::vec3& low,
                           const glm::vec3& high) const {
    if (covered_.empty())
        return false;
    // Starts inside out, so the first corner sets both bounds.
    glm::vec2 least(std::numeric_limits<float>::max());
    glm::vec2 most(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of `corner` choose low or high per axis: 5 is binary 101 and takes high
        // x, low y, high z.
        const glm::vec3 at{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                           corner & 4 ? high.z : low.z};
        const glm::vec4 clip = viewProjection * glm::vec4(at, 1.f);
        // A box reaching behind the eye spans more of the view than its corners tell.
        if (clip.w <= 1e-3f)
            return false;
        // Maps -1..1 after the divide to 0..viewSize_, with y growing upwards as in the covered
        // rectangles. In a view 800 wide, x = 0.5 lands at pixel 600.
        const glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * viewSize_;
        least = glm::min(least, pixel);
        most = glm::max(most, pixel);
    }
    return std::any_of(covered_.begin(), covered_.end(), [&](const engine::Rect& area) {
        return glm::all(glm::greaterThanEqual(least, area.min)) &&
               glm::all(glm::lessThanEqual(most, area.max));
    });
}

void SceneDrawList::Collect(engine::World& world) {
    meshes_.clear();
    shadows_.clear();
    effects_.clear();
    widgets_.clear();
    lines_.clear();
    covered_.clear();
    std::vector<engine::Scene*> scenes = world.LoadedScenes();
    scenes.push_back(&world.PersistentScene());
    for (const engine::Scene* scene : scenes)
        for (const engine::SceneObject* root : scene->Roots())
            Visit(*root, glm::mat4(1.f), {});
}

// `branch` is passed by value, so canvas, alpha and pose set here reach the descendants but not
// the siblings.
void SceneDrawList::Visit(const engine::SceneObject& object, const glm::mat4& parentWorld,
                          Branch branch) {
    // Returning here drops the whole subtree, so children of an inactive object are not drawn even
    // if they are active themselves.
    if (!object.IsActiveSelf() || object.IsDestroying())
        return;
    glm::mat4 world = parentWorld * LocalMatrix(object.GetTransform());
    // An animator poses the figure below it; figures inside figures keep the outer pose.
    const engine::Animator* animator = nullptr;
    // The components are gathered first and drawn after the loop, because the pose, the canvas
    // flag and the alpha may come from a component listed later. A label listed before its
    // object's canvas group still gets that group's alpha.
    const std::size_t first = drawn_.size();
    for (const engine::Behaviour* component : object.Components()) {
        const Drawn kind = KindOf(*component);
        switch (kind) {
            case Drawn::Animator:
                if (!animator)
                    animator = static_cast<const engine::Animator*>(component);
                break;
            case Drawn::Canvas:
                // Not tested for being enabled: sliders and labels below a disabled canvas are
                // left out of the world's widgets as well.
                branch.onCanvas = true;
                break;
            case Drawn::CanvasGroup:
                if (component->IsEnabled())
                    branch.alpha *= static_cast<const engine::CanvasGroup*>(component)->Alpha();
                break;
            case Drawn::Nothing:
                break;
            default:
                drawn_.emplace_back(kind, component);
                break;
        }
    }
    if (animator && !animator->IsActiveAndEnabled())
        animator = nullptr;
    // Holds the pose in this call's frame. branch.pose points at it, which stays valid because the
    // children are visited before this call returns.
    std::optional<FigurePose> own;
    if (animator) {
        own.emplace(*animator, PhaseOf(animator->InstanceId()));
        // Multiplied on the right, so the pose moves the figure in its own space. This comes
        // before AddShadow so that the shadow follows the posed position.
        world *= own->Root();
        AddShadow(*animator, world);
        branch.pose = &*own;
    } else if (branch.pose) {
        // A limb's turn goes into `world` before the children are visited, so everything attached
        // to the limb moves with it. Names that match no limb keep their plain transform.
        if (const FigurePose::Limb limb = FigurePose::LimbOf(object.GetName());
            limb != FigurePose::Limb::None)
            world *= branch.pose->Part(limb, PartLength(object));
    }
    AddComponents(object, world, branch, first);
    // Takes this object's entries off before the children are visited; otherwise they would remain
    // in drawn_ during the visits below.
    drawn_.resize(first);
    for (const engine::SceneObject* child : object.Children())
        Visit(*child, world, branch);
}

void SceneDrawList::AddComponents(const engine::SceneObject& object, const glm::mat4& world,
                                  const Branch& branch, std::size_t first) {
    for (std::size_t i = first; i < drawn_.size(); ++i) {
        const auto& [kind, component] = drawn_[i];
        switch (kind) {
            case Drawn::Mesh: {
                const auto& mesh = static_cast<const engine::MeshRenderer&>(*component);
                AddMesh(meshes_, mesh, mesh.SharedMesh().get(), world);
                break;
            }
            case Drawn::SkinnedMesh: {
                const auto& skinned = static_cast<const engine::SkinnedMeshRenderer&>(*component);
                AddMesh(meshes_, skinned, skinned.SharedMesh().get(), world);
                break;
            }
            case Drawn::Effect:
                AddEffect(static_cast<const engine::ParticleEffect&>(*component), world);
                break;
            case Drawn::Slider: {
                const auto& slider = static_cast<const engine::Slider&>(*component);
                if (!slider.IsActiveAndEnabled() || branch.onCanvas)
                    break;
                WorldWidget bar;
                bar.position = glm::vec3(world[3]);
                bar.scale = LargestScale(world);
                bar.value = slider.NormalizedValue();
                bar.owner = OwnerOf(object);
                // branch.alpha covers the groups from the root down to this object, and
                // GroupAlphaBetween those from the image up to just below it. With 0.5 on a parent
                // and 0.8 on the image, the colour's alpha is scaled by 0.4. Without an image the
                // bar keeps its default colour.
                if (const auto* fill = object.GetComponentInChildren<engine::Image>()) {
                    bar.color = fill->Color();
                    bar.color.a *= branch.alpha * GroupAlphaBetween(fill->GetSceneObject(), object);
                }
                widgets_.push_back(bar);
                break;
            }
            case Drawn::Label: {
                const auto& label = static_cast<const engine::TextLabel&>(*component);
                if (!label.IsActiveAndEnabled() || label.Text().empty() || branch.onCanvas)
                    break;
                WorldWidget text;
                text.kind = WorldWidget::Kind::Label;
                text.position = glm::vec3(world[3]);
                text.scale = LargestScale(world);
                text.color = label.Color();
                text.color.a *= branch.alpha;
                text.text = label.Text();
                text.fontSize = label.FontSize();
                text.owner = OwnerOf(object);
                widgets_.push_back(std::move(text));
                break;
            }
            case Drawn::Line: {
                const auto& line = static_cast<const engine::LineRenderer&>(*component);
                // Fewer than two points make no segment to draw.
                if (!line.IsVisible() || line.PositionCount() < 2)
                    break;
                WorldLine drawn{line.Positions(), line.Width(), line.Color()};
                // Local points go through `world` with w = 1, so they are moved as well as turned
                // and scaled. The width is passed on as it is, whatever the object's scale.
                if (!line.UseWorldSpace())
                    for (glm::vec3& point : drawn.points)
                        point = glm::vec3(world * glm::vec4(point, 1.f));
                lines_.push_back(std::move(drawn));
                break;
            }
            // Visit deals with these kinds itself and never puts them into drawn_.
            case Drawn::Animator:
            case Drawn::Canvas:
            case Drawn::CanvasGroup:
            case Drawn::Nothing:
                break;
        }
    }
}

// Looks up the component's dynamic type, so the chain of casts runs only when a type is not yet in
// kinds_; types that draw nothing are remembered too. The static_casts in Visit and AddComponents
// rely on the kind chosen here.
SceneDrawList::Drawn SceneDrawList::KindOf(const engine::Behaviour& component) {
    const std::type_info* type = &typeid(component);
    if (const auto found = kinds_.find(type); found != kinds_.end())
        return found->second;
    const engine::Behaviour* c = &component;
    // In this order: a type that is several of these is drawn as the first.
    const Drawn kind = dynamic_cast<const engine::MeshRenderer*>(c)          ? Drawn::Mesh
                       : dynamic_cast<const engine::SkinnedMeshRenderer*>(c) ? Drawn::SkinnedMesh
                       : dynamic_cast<const engine::ParticleEffect*>(c)      ? Drawn::Effect
                       : dynamic_cast<const engine::Slider*>(c)              ? Drawn::Slider
                       : dynamic_cast<const engine::TextLabel*>(c)           ? Drawn::Label
                       : dynamic_cast<const engine::LineRenderer*>(c)        ? Drawn::Line
                       : dynamic_cast<const engine::Animator*>(c)            ? Drawn::Animator
                       : dynamic_cast<const engine::Canvas*>(c)              ? Drawn::Canvas
                       : dynamic_cast<const engine::CanvasGroup*>(c)         ? Drawn::CanvasGroup
                                                                             : Drawn::Nothing;
    kinds_.emplace(type, kind);
    return kind;
}

// Records the effect's clock and settings, not single particles. An effect that is disabled or not
// playing adds nothing.
void SceneDrawList::AddEffect(const engine::ParticleEffect& effect, const glm::mat4& world) {
    if (!effect.IsActiveAndEnabled() || !effect.IsPlaying())
        return;
    EffectState state;
    state.name = effect.GetName();
    state.id = effect.InstanceId();
    state.position = glm::vec3(world[3]);
    state.scale = LargestScale(world);
    state.elapsed = effect.ElapsedTime();
    state.duration = effect.Duration();
    state.lifetime = effect.ParticleLifetime();
    state.emitting = effect.IsEmitting();
    state.looping = effect.Loop();
    state.color = effect.StartColor();
    effects_.push_back(std::move(state));
}

void SceneDrawList::AddShadow(const engine::Animator& animator, const glm::mat4& world) {
    const glm::vec3 position(world[3]);
    const float lift = std::max(position.y, 0.f);
    BlobShadow shadow;
    // The shadow lies on the plane y = 0, whatever height the figure has.
    shadow.position = {position.x, 0.f, position.z};
    shadow.radius = 0.55f * glm::length(glm::vec3(world[0]));
    // Fades with height: a lift of 0.5 gives 0.6, and from about 0.94 upwards it stays at 0.25. A
    // figure below the plane counts as lift 0 and gets full strength. The factor for a dead figure
    // comes after this clamp, so it can bring the result down to 0.15.
    shadow.strength = std::clamp(1.f - lift * 0.8f, 0.25f, 1.f);
    // A fallen figure lies flat: its shadow goes with it.
    if (animator.IsInState("Dead"))
        shadow.strength *= 0.6f;
    shadows_.push_back(shadow);
}

}  // namespace platform
