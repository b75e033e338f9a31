#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace platform {

// A vertex array fed anew every frame: interleaved floats with one attribute per entry of a
// size list (attribute i takes sizes[i] floats), drawn as triangles, either in order or by a
// list of indices so that vertices shared by several triangles are shaded once.
class VertexStream {
public:
    explicit VertexStream(std::initializer_list<int> attributeSizes);
    ~VertexStream();
    VertexStream(const VertexStream&) = delete;
    VertexStream& operator=(const VertexStream&) = delete;

    // Floats per vertex.
    int Stride() const { return stride_; }
    // Uploads the vertices and draws them as triangles with the current program.
    void DrawTriangles(const std::vector<float>& vertices);
    // Uploads the vertices for DrawRange, so that runs of them can take different programs.
    void Load(const std::vector<float>& vertices);
    // Draws `count` vertices of the last Load from `first` on as triangles, current program.
    void DrawRange(std::size_t first, std::size_t count);
    // Uploads the vertices and draws the triangles the indices (three each) make of them.
    void DrawIndexed(std::span<const float> vertices, std::span<const std::uint32_t> indices);

private:
    // Binds the vertex array and fills its buffer with the vertices.
    void Upload(std::span<const float> vertices);

    unsigned vao_ = 0;
    unsigned buffer_ = 0;
    unsigned indexBuffer_ = 0;
    int stride_ = 0;
};

}  // namespace platform
