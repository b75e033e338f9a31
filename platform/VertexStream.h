#pragma once

#include <initializer_list>
#include <vector>

namespace platform {

// A vertex array fed anew every frame: interleaved floats with one attribute per entry of a
// size list (attribute i takes sizes[i] floats), drawn as triangles.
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

private:
    unsigned vao_ = 0;
    unsigned buffer_ = 0;
    int stride_ = 0;
};

}  // namespace platform
