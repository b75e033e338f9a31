#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/Mesh.h"
#include "engine/Object.h"

namespace engine {

// A picture the game describes as a small scene of primitives seen through a camera: a
// champion's portrait, a scenery's picture. It is a data asset named after the sprite it draws
// (World::CreateAsset<PictureModel>(sprite)); the window renders it once with the scene's own
// look and shows it wherever an image names that sprite.
class PictureModel : public Object {
public:
    // One primitive of the picture, placed in the picture's space.
    struct Part {
        PrimitiveShape shape = PrimitiveShape::Box;
        glm::mat4 model{1.f};
        glm::vec4 color{1.f};
        float outlineWidth = 0;  // world units; 0 for none
    };

    std::vector<Part> parts;
    // The camera: where it stands, what it looks at, and its vertical field of view in degrees.
    glm::vec3 eye{0.f, 1.f, 4.f};
    glm::vec3 target{0.f, 1.f, 0.f};
    float fieldOfView = 30.f;
    // What shows behind the parts; transparent cuts the picture out.
    glm::vec4 background{0.f};
};

}  // namespace engine
