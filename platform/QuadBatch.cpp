#include "platform/QuadBatch.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>

namespace platform {
namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec3 aStyle;
uniform mat4 uProjection;
out vec2 vLocal;
out vec4 vColor;
out vec2 vHalf;
out vec3 vStyle;
void main() {
    vLocal = aLocal;
    vColor = aColor;
    vHalf = aHalf;
    vStyle = aStyle;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec2 vLocal;
in vec4 vColor;
in vec2 vHalf;
in vec3 vStyle;  // radius, extra (shade, blur or share of a turn), look
uniform sampler2D uAtlas;
uniform sampler2D uPictures;
out vec4 fragColor;
float RoundBox(vec2 p, vec2 extent, float radius) {
    vec2 q = abs(p) - extent + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
void main() {
    int look = int(vStyle.z + 0.5);
    vec4 color = vColor;
    // Software renderers run every branch for every pixel: the box is worked out once for both
    // looks that need it.
    float d = RoundBox(vLocal, vHalf, vStyle.x);
    float alpha;
    if (look == 1) {
        alpha = texture(uAtlas, vLocal).r;
    } else if (look == 2) {
        alpha = 1.0 - smoothstep(-vStyle.y, vStyle.y, d);
    } else if (look == 4) {
        // Pictures are stored with their colour multiplied by their alpha.
        vec4 texel = texture(uPictures, vLocal);
        fragColor = vec4(texel.rgb * color.rgb * color.a, texel.a * color.a);
        return;
    } else if (look == 3) {
        // A wedge from the top, counter-clockwise: the distance to its straight edges, in
        // pixels, against the distance to its rim.
        float r = length(vLocal);
        float arc = vStyle.y * 6.2831853;
        float from = mod(atan(-vLocal.x, vLocal.y), 6.2831853);
        float outside = from <= arc ? -min(from, arc - from) : min(from - arc, 6.2831853 - from);
        float edge = arc >= 6.2831 ? -1e4 : r * sin(clamp(outside, -1.5, 1.5));
        float dw = max(r - vHalf.x, edge);
        alpha = clamp(0.5 - dw, 0.0, 1.0);
        color.rgb *= mix(1.0, 0.8, smoothstep(-4.5, -2.0, r - vHalf.x));
    } else {
        alpha = clamp(0.5 - d, 0.0, 1.0);
        // Raised: a little lighter at the top, a darker rim.
        float shade = vStyle.y;
        float top = vLocal.y / max(vHalf.y, 1.0);
        color.rgb *= 1.0 + shade * 0.09 * top;
        color.rgb *= mix(1.0, 1.0 - 0.22 * shade, smoothstep(-3.5, -1.5, d));
    }
    float a = color.a * alpha;
    fragColor = vec4(color.rgb * a, a);
}
)";

}  // namespace

QuadBatch::QuadBatch() : program_("ui", kVertexShader, kFragmentShader), stream_({2, 2, 4, 2, 3}) {}

QuadBatch::~QuadBatch() = default;

void QuadBatch::Add(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                    const glm::vec4& color, float radius, float extra, Look look) {
    const glm::vec2 half = (max - min) * 0.5f;
    const std::array<glm::vec2, 6> corners{{{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}};
    for (const glm::vec2& corner : corners) {
        const glm::vec2 p = glm::vec2(turn_ * glm::vec3(glm::mix(min, max, corner), 1.f));
        const glm::vec2 local = glm::mix(uvMin, uvMax, corner);
        vertices_.insert(vertices_.end(),
                         {p.x, p.y, local.x, local.y, color.r, color.g, color.b, color.a, half.x,
                          half.y, radius, extra, static_cast<float>(look)});
    }
}

void QuadBatch::Panel(glm::vec2 min, glm::vec2 max, float radius, const glm::vec4& color,
                      float shade) {
    const glm::vec2 half = (max - min) * 0.5f;
    if (half.x <= 0.f || half.y <= 0.f || color.a <= 0.f)
        return;
    radius = std::clamp(radius, 0.f, std::min(half.x, half.y));
    Add(min, max, -half, half, color, radius, shade, Look::Panel);
}

void QuadBatch::Shadow(glm::vec2 min, glm::vec2 max, float radius, float blur,
                       const glm::vec4& color) {
    const glm::vec2 half = (max - min) * 0.5f;
    if (half.x <= 0.f || half.y <= 0.f || color.a <= 0.f)
        return;
    const glm::vec2 grow(blur);
    Add(min - grow, max + grow, -half - grow, half + grow, color,
        std::clamp(radius, 0.f, std::min(half.x, half.y)), std::max(blur, 0.5f), Look::Shadow);
}

void QuadBatch::Disc(glm::vec2 centre, float radius, const glm::vec4& color) {
    Panel(centre - glm::vec2(radius), centre + glm::vec2(radius), radius, color, 0.f);
}

void QuadBatch::Wedge(glm::vec2 centre, float radius, float turns, const glm::vec4& color) {
    if (radius <= 0.f || turns <= 0.f || color.a <= 0.f)
        return;
    const glm::vec2 half(radius);
    Add(centre - half, centre + half, -half, half, color, radius, std::min(turns, 1.f),
        Look::Wedge);
}

void QuadBatch::Picture(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                        const glm::vec4& color) {
    Add(min, max, uvMin, uvMax, color, 0.f, 0.f, Look::Picture);
}

void QuadBatch::Glyph(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                      const glm::vec4& color) {
    // Screen y grows upwards, atlas rows downwards: the quad's top takes the glyph's first row.
    Add(min, max, {uvMin.x, uvMax.y}, {uvMax.x, uvMin.y}, color, 0.f, 0.f, Look::Glyph);
}

void QuadBatch::Draw(glm::vec2 viewSize) {
    if (vertices_.empty() || !program_.IsValid())
        return;
    program_.Use();
    program_.Set("uProjection", glm::ortho(0.f, viewSize.x, 0.f, viewSize.y, -1.f, 1.f));
    program_.SetSampler("uAtlas", 0);
    program_.SetSampler("uPictures", 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    stream_.DrawTriangles(vertices_);
}

}  // namespace platform
