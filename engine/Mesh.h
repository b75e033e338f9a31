#pragma once

#include <string>

namespace engine {

// A built-in shape the window can draw in place of a mesh it has no data for.
enum class PrimitiveShape { None, Box, Sphere, Capsule, Cylinder, Quad };

// A shape shared by every renderer that shows it (through a std::shared_ptr): its name, and a
// primitive to stand in for it.
class Mesh {
public:
    explicit Mesh(std::string name, PrimitiveShape shape = PrimitiveShape::None)
        : name_(std::move(name)), shape_(shape) {}

    const std::string& Name() const { return name_; }
    // The stand-in shape; None when the window should look the mesh up by name.
    PrimitiveShape Shape() const { return shape_; }

private:
    std::string name_;
    PrimitiveShape shape_;
};

}  // namespace engine
