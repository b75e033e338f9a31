/*
 * Compiles two GLSL sources, links them and sets uniforms on the result by name. The constructor
 * keeps a program only if both stages compile and the link succeeds; otherwise program_ stays 0,
 * and the other methods accept that value. Setters look up the location on each call and write to
 * whichever program is current, so Use has to come before them. A GL context must be current for
 * the object's whole life, its destruction included.
 */
#include "platform/ShaderProgram.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

#include "engine/Log.h"

namespace platform {
namespace {

// GL counts the terminating null in the length and may report 0 for no message, hence the minimum
// of one character.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return text;
}

// Returns 0 on failure, which GL never gives to a real shader, so callers can test the result
// directly.
GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return shader;
    engine::Log::ErrorF("Shader {}: {} stage does not compile: {}", name,
                        stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
}

}  // namespace

ShaderProgram::ShaderProgram(const char* name, const char* vertexSource, const char* fragmentSource)
    : name_(name) {
    // Both stages are compiled before either is checked, so one run logs the errors of both.
    const GLuint vertex = Compile(name_, GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = Compile(name_, GL_FRAGMENT_SHADER, fragmentSource);
    if (vertex && fragment) {
        const GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok) {
            program_ = program;
        } else {
            engine::Log::ErrorF("Shader {}: does not link: {}", name_, InfoLog(program, true));
            glDeleteProgram(program);
        }
    }
    // A linked program no longer needs its shader objects. GL only marks an attached shader for
    // deletion and frees it along with the program.
    if (vertex)
        glDeleteShader(vertex);
    if (fragment)
        glDeleteShader(fragment);
}

ShaderProgram::~ShaderProgram() {
    if (program_)
        glDeleteProgram(program_);
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

int ShaderProgram::Location(const char* uniform) const {
    // GL silently ignores writes to location -1, so an empty program or an unknown name needs no
    // check in the setters.
    return program_ ? glGetUniformLocation(program_, uniform) : -1;
}

void ShaderProgram::Set(const char* uniform, float value) const {
    glUniform1f(Location(uniform), value);
}

void ShaderProgram::Set(const char* uniform, const glm::vec2& value) const {
    glUniform2fv(Location(uniform), 1, glm::value_ptr(value));
}

void ShaderProgram::Set(const char* uniform, const glm::vec3& value) const {
    glUniform3fv(Location(uniform), 1, glm::value_ptr(value));
}

void ShaderProgram::Set(const char* uniform, const glm::vec4& value) const {
    glUniform4fv(Location(uniform), 1, glm::value_ptr(value));
}

void ShaderProgram::Set(const char* uniform, const glm::mat4& value) const {
    // Not transposed, because glm stores matrices by column as GL expects.
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

// Takes the unit's index, 0 for GL_TEXTURE0, not the GL constant; samplers must be set as
// integers.
void ShaderProgram::SetSampler(const char* uniform, int unit) const {
    glUniform1i(Location(uniform), unit);
}

}  // namespace platform
