/*
 * Makes simple shapes in two forms from the same ShapeLook: objects in the world through
 * MakeShape, and parts of a picture model through PicturePart. Both take their primitive from one
 * shared set of meshes and use the same outline width, so a picture matches the object it stands
 * for.
 */
#include "scenes/Shapes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>

#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace scenes {
namespace {

// Every placeholder shape wears the same outline.
constexpr float kOutlineWidth = 0.02f;

// The unit meshes of the primitives, shared by every placeholder shape.
std::shared_ptr<engine::Mesh> UnitMesh(ShapeKind kind) {
    // Built on the first call and kept for the whole run. The order must follow the values of
    // ShapeKind, which is the index below; a new kind needs its mesh added here, as the access is
    // not checked.
    static const std::array<std::shared_ptr<engine::Mesh>, 4> meshes{
        std::make_shared<engine::Mesh>("Box", engine::PrimitiveShape::Box),
        std::make_shared<engine::Mesh>("Sphere", engine::PrimitiveShape::Sphere),
        std::make_shared<engine::Mesh>("Capsule", engine::PrimitiveShape::Capsule),
        std::make_shared<engine::Mesh>("Cylinder", engine::PrimitiveShape::Cylinder)};
    return meshes[static_cast<std::size_t>(kind)];
}

}  // namespace

std::shared_ptr<engine::Material> ShapeMaterial(const std::string& name, const glm::vec4& color) {
    // Each call makes a new material, so recolouring one does not touch another shape unless the
    // caller shares it.
    auto material = std::make_shared<engine::Material>(name, "Toon");
    material->SetColor("_Color", color);
    material->SetFloat("_Lumin", 0.f);
    material->SetColor("_OtlColor", glm::vec4(0.1f, 0.08f, 0.12f, 1.f));
    material->SetFloat("_OtlWidth", kOutlineWidth);
    return material;
}

engine::MeshRenderer& MakeShape(engine::World& world, engine::SceneObject& parent,
                                const std::string& name, const ShapeLook& look,
                                std::shared_ptr<engine::Material> material) {
    engine::SceneObject& node = world.CreateObject(name, parent);
    node.GetTransform().SetLocalPosition(look.offset);
    // The size goes on a child of its own, so parts hanging from this one keep their scale.
    engine::SceneObject& shape = world.CreateObject(name + " Shape", node);
    shape.GetTransform().SetLocalScale(look.size);
    auto& renderer = shape.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMesh(UnitMesh(look.shape));
    // look.color is not read here: the colour comes with the material, so the caller must have
    // given it to ShapeMaterial.
    renderer.SetSharedMaterial(std::move(material));
    // The renderer sits on the scaled child. Its parent is the unscaled node to hang further parts
    // on.
    return renderer;
}

engine::PictureModel::Part PicturePart(const ShapeLook& look, const glm::mat4& parent) {
    engine::PictureModel::Part part;
    part.shape = UnitMesh(look.shape)->Shape();
    // The scale applies first and the offset after it, so the size does not stretch the offset: a
    // point at x = 0.5 with size 40 and offset 1 lands at 21.
    part.model = glm::scale(glm::translate(parent, look.offset), look.size);
    part.color = look.color;
    part.outlineWidth = kOutlineWidth;
    return part;
}

}  // namespace scenes
