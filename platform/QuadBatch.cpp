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
in vec3 vStyle;  // radius, extra (shade or blur), look
uniform sampler2D uAtlas;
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

// Plain fills: the colour as it comes, premultiplied like the rest.
const char* kFillFragmentShader = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

constexpr std::size_t kStride = 13;
// How far inside its rounded corners a panel's edge darkens and softens, in pixels: a big panel's
// middle beyond that is a plain fill, which the software renderer draws at a fraction of the cost.
constexpr float kRim = 4.f;
// A middle smaller than this across is not worth a quad of its own.
constexpr float kLeastMiddle = 24.f;

}  // namespace

QuadBatch::QuadBatch()
    : program_("ui", kVertexShader, kFragmentShader),
      fillProgram_("ui fill", kVertexShader, kFillFragmentShader),
      stream_({2, 2, 4, 2, 3}) {}

QuadBatch::~QuadBatch() = default;

void QuadBatch::Add(const Corners& at, glm::vec2 half, const glm::vec4& bottom,
                    const glm::vec4& top, float radius, float extra, Look look) {
    const bool fill = look == Look::Fill;
    if (runs_.empty() || runs_.back().fill != fill)
        runs_.push_back({fill, 0});
    const std::array<glm::vec2, 6> corners{{{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}};
    for (const glm::vec2& corner : corners) {
        const glm::vec2 p = glm::mix(at.min, at.max, corner);
        const glm::vec2 local = glm::mix(at.localMin, at.localMax, corner);
        const glm::vec4& color = corner.y > 0.f ? top : bottom;
        vertices_.insert(vertices_.end(),
                         {p.x, p.y, local.x, local.y, color.r, color.g, color.b, color.a, half.x,
                          half.y, radius, extra, static_cast<float>(look)});
    }
    runs_.back().end = vertices_.size() / kStride;
}

void QuadBatch::Framed(glm::vec2 min, glm::vec2 max, glm::vec2 half, float inset,
                       const glm::vec4& color, const glm::vec4& innerBottom,
                       const glm::vec4& innerTop, float radius, float extra, Look look) {
    const glm::vec2 centre = (min + max) * 0.5f;
    const auto part = [&](glm::vec2 from, glm::vec2 to) {
        return Corners{from, to, from - centre, to - centre};
    };
    if (max.x - min.x < 2.f * inset + kLeastMiddle || max.y - min.y < 2.f * inset + kLeastMiddle) {
        Add(part(min, max), half, color, color, radius, extra, look);
        return;
    }
    const glm::vec2 innerMin = min + inset, innerMax = max - inset;
    Add(part(min, {max.x, innerMin.y}), half, color, color, radius, extra, look);
    Add(part({min.x, innerMax.y}, max), half, color, color, radius, extra, look);
    Add(part({min.x, innerMin.y}, {innerMin.x, innerMax.y}), half, color, color, radius, extra,
        look);
    Add(part({innerMax.x, innerMin.y}, {max.x, innerMax.y}), half, color, color, radius, extra,
        look);
    Add(part(innerMin, innerMax), half, innerBottom, innerTop, 0.f, 0.f, Look::Fill);
}

void QuadBatch::Panel(glm::vec2 min, glm::vec2 max, float radius, const glm::vec4& color,
                      float shade) {
    const glm::vec2 half = (max - min) * 0.5f;
    if (half.x <= 0.f || half.y <= 0.f || color.a <= 0.f)
        return;
    radius = std::clamp(radius, 0.f, std::min(half.x, half.y));
    // The middle is lit as the shader lights it: a little lighter towards the top, no rim.
    const float inset = radius + kRim;
    const float reach = (half.y - inset) / half.y;
    const auto lit = [&](float top) {
        return glm::vec4(glm::vec3(color) * (1.f + shade * 0.09f * top), color.a);
    };
    Framed(min, max, half, inset, color, lit(-reach), lit(reach), radius, shade, Look::Panel);
}

void QuadBatch::Shadow(glm::vec2 min, glm::vec2 max, float radius, float blur,
                       const glm::vec4& color) {
    const glm::vec2 half = (max - min) * 0.5f;
    if (half.x <= 0.f || half.y <= 0.f || color.a <= 0.f)
        return;
    blur = std::max(blur, 0.5f);
    radius = std::clamp(radius, 0.f, std::min(half.x, half.y));
    // Full strength wherever the blur does not reach past the rounded corners.
    Framed(min - blur, max + blur, half, 2.f * blur + radius, color, color, color, radius, blur,
           Look::Shadow);
}

void QuadBatch::Fill(glm::vec2 min, glm::vec2 max, const glm::vec4& color) {
    if (max.x <= min.x || max.y <= min.y || color.a <= 0.f)
        return;
    Add({min, max, min, max}, (max - min) * 0.5f, color, color, 0.f, 0.f, Look::Fill);
}

void QuadBatch::Disc(glm::vec2 centre, float radius, const glm::vec4& color) {
    Panel(centre - glm::vec2(radius), centre + glm::vec2(radius), radius, color, 0.f);
}

void QuadBatch::Glyph(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                      const glm::vec4& color) {
    // Screen y grows upwards, atlas rows downwards: the quad's top takes the glyph's first row.
    Add({min, max, {uvMin.x, uvMax.y}, {uvMax.x, uvMin.y}}, (max - min) * 0.5f, color, color, 0.f,
        0.f, Look::Glyph);
}

void QuadBatch::Draw(glm::vec2 viewSize) {
    if (vertices_.empty() || !program_.IsValid() || !fillProgram_.IsValid())
        return;
    const glm::mat4 projection = glm::ortho(0.f, viewSize.x, 0.f, viewSize.y, -1.f, 1.f);
    fillProgram_.Use();
    fillProgram_.Set("uProjection", projection);
    program_.Use();
    program_.Set("uProjection", projection);
    program_.SetSampler("uAtlas", 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    stream_.Load(vertices_);
    std::size_t first = 0;
    for (const Run& run : runs_) {
        (run.fill ? fillProgram_ : program_).Use();
        stream_.DrawRange(first, run.end - first);
        first = run.end;
    }
}

}  // namespace platform
