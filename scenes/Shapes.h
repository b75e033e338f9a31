#pragma once

#include <memory>
#include <string>

#include "engine/PictureModel.h"
#include "game/gameplay/ShapeLook.h"

namespace engine {
class Material;
class MeshRenderer;
class SceneObject;
class World;
}  // namespace engine

namespace scenes {

// The material a placeholder shape is drawn with: one per look, shared by every instance.
std::shared_ptr<engine::Material> ShapeMaterial(const std::string& name, const glm::vec4& color);

// Makes a node at the look's offset under a parent, drawn as a coloured primitive of the
// look's size by a child "<name> Shape", with a shared material; returns the child's renderer.
engine::MeshRenderer& MakeShape(engine::World& world, engine::SceneObject& parent,
                                const std::string& name, const ShapeLook& look,
                                std::shared_ptr<engine::Material> material);

// The part of a picture that draws a shape the way MakeShape does, under a node at `parent`
// (in the picture's space).
engine::PictureModel::Part PicturePart(const ShapeLook& look, const glm::mat4& parent);

}  // namespace scenes
