#pragma once

#include <glm/glm.hpp>

#include <string>

namespace platform {

// A linked GLSL program made from a vertex and a fragment source. A source that does not
// compile or link leaves the program empty, with the compiler's message logged as an error;
// using an empty program draws nothing.
class ShaderProgram {
public:
    ShaderProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // True when it compiled and linked.
    bool IsValid() const { return program_ != 0; }
    // Makes it the current program.
    void Use() const;
    // Uniform setters by name; unknown names are ignored (GL drops unused uniforms).
    void Set(const char* uniform, float value) const;
    void Set(const char* uniform, const glm::vec2& value) const;
    void Set(const char* uniform, const glm::vec3& value) const;
    void Set(const char* uniform, const glm::vec4& value) const;
    void Set(const char* uniform, const glm::mat4& value) const;
    void SetSampler(const char* uniform, int unit) const;

private:
    int Location(const char* uniform) const;

    std::string name_;
    unsigned program_ = 0;
};

}  // namespace platform
