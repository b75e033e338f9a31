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
    for (int size : attributeSizes) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(size);
        ++index;
    }
    glBindVertexArray(0);
}

VertexStream::~VertexStream() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void VertexStream::DrawTriangles(const std::vector<float>& vertices) {
    if (vertices.empty())
        return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0,
                 static_cast<GLsizei>(vertices.size() / static_cast<std::size_t>(stride_)));
    glBindVertexArray(0);
}

}  // namespace platform
