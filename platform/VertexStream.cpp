/*
 * Streams float vertices to OpenGL and draws them as triangles. The constructor records the
 * attribute layout and the index buffer in one vertex array, so later calls need only bind that
 * array. Upload leaves it bound for DrawIndexed to go on with, while Load unbinds it and DrawRange
 * binds it again. The OpenGL context must be current for all of this, destruction included.
 */
#include "platform/VertexStream.h"

#include <epoxy/gl.h>

namespace platform {

VertexStream::VertexStream(std::initializer_list<int> attributeSizes) {
    for (int size : attributeSizes)
        stride_ += size;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(static_cast<std::size_t>(stride_) * sizeof(float));
    GLuint index = 0;
    std::size_t offset = 0;
    // Sizes {3, 3, 4} give a stride of 10 floats (40 bytes) and attributes at byte offsets 0, 12
    // and 24.
    for (int size : attributeSizes) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(size);
        ++index;
    }
    glGenBuffers(1, &indexBuffer_);
    // The vertex array remembers this binding, so it has to be made before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindVertexArray(0);
}

VertexStream::~VertexStream() {
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void VertexStream::Upload(std::span<const float> vertices) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STREAM_DRAW);
}

void VertexStream::DrawIndexed(std::span<const float> vertices,
                               std::span<const std::uint32_t> indices) {
    if (vertices.empty() || indices.empty())
        return;
    Upload(vertices);
    // Upload left the vertex array bound, so this fills the index buffer that belongs to it.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

void VertexStream::DrawTriangles(const std::vector<float>& vertices) {
    if (vertices.empty())
        return;
    Load(vertices);
    // Rounds down to whole vertices: 95 floats at stride 10 draw 9.
    DrawRange(0, vertices.size() / static_cast<std::size_t>(stride_));
}

void VertexStream::Load(const std::vector<float>& vertices) {
    Upload(vertices);
    glBindVertexArray(0);
}

void VertexStream::DrawRange(std::size_t first, std::size_t count) {
    if (count == 0)
        return;
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

}  // namespace platform
