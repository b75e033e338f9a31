#include "platform/QuadBatch.h"

#include <epoxy/gl.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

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

// What the panel and plated looks share: a quad's values, and the distance to a rounded box.
const std::string kRoundedQuad = R"(#version 330 core
in vec2 vLocal;
in vec4 vColor;
in vec2 vHalf;
in vec3 vStyle;  // corner radius, a look's own value (shade, blur, share filled), look
uniform sampler2D uAtlas;
out vec4 fragColor;
float RoundBox(vec2 p, vec2 extent, float radius) {
    vec2 q = abs(p) - extent + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
)";

const std::string kFragmentShader = kRoundedQuad + R"(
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

// The world's bars and level badges: a shape of the vertex colour on a dark plate a little larger
// all round, in one quad rather than two overlapping ones. A bar is raised and filled from its
// left end up to a share of its length (vStyle.y); a badge is a flat disc, wholly filled. Glyphs
// are drawn here too, so that the labels of a crowd stay in one draw with their bars, and so are
// glyphs in their dark rings, the world's labels, one quad each.
const std::string kPlatedFragmentShader = kRoundedQuad + R"(
const float kEdge = 1.5;  // the plate's reach beyond the shape, in pixels
const vec3 kPlate = vec3(0.08, 0.06, 0.12);
void main() {
    int look = int(vStyle.z + 0.5);
    bool bar = look == 6;
    // Software renderers run every branch for every pixel: a badge is a bar filled all along,
    // so both take the same path.
    vec2 inner = vHalf - kEdge;
    float share = bar ? vStyle.y : 1.0;
    vec2 fillHalf = vec2(inner.x * share, inner.y);
    vec2 p = vLocal - vec2(inner.x * (share - 1.0), 0.0);
    float d = RoundBox(p, fillHalf, min(vStyle.x - kEdge, min(fillHalf.x, fillHalf.y)));
    float plate = (bar ? 0.85 : 0.95) * clamp(0.5 - RoundBox(vLocal, vHalf, vStyle.x), 0.0, 1.0);
    // The shape's soft edge ends at its box, as it would at the edge of a quad of its own.
    bool inside = share > 0.0 && all(lessThan(abs(p), fillHalf));
    float fill = inside ? vColor.a * clamp(0.5 - d, 0.0, 1.0) : 0.0;
    // A bar is raised: a little lighter at the top, a darker rim.
    float shade = bar ? 1.0 : 0.0;
    vec3 color = vColor.rgb * (1.0 + shade * 0.09 * p.y / max(inner.y, 1.0));
    color *= mix(1.0, 1.0 - 0.22 * shade, smoothstep(-3.5, -1.5, d));
    vec4 plated = vec4(color * fill + (1.0 - fill) * kPlate * plate, fill + (1.0 - fill) * plate);
    // A glyph's coverage is in red; a ringed glyph has its dark ring in red, itself in green.
    vec2 texel = vColor.a * texture(uAtlas, vLocal).rg;
    vec4 ringed = vec4(vColor.rgb * texel.g + (1.0 - texel.g) * kPlate * texel.r,
                       texel.g + (1.0 - texel.g) * texel.r);
    fragColor = look == 1 ? vec4(vColor.rgb * texel.r, texel.r) : look == 8 ? ringed : plated;
}
)";

// Wedges of a raised disc, from the top counter-clockwise over a share of a turn (vStyle.y): the
// distance to the straight edges, in pixels, against the distance to the rim. A program of its
// own, as every look is that needs work no other does: software renderers run every branch of a
// shader for every pixel.
const char* kWedgeFragmentShader = R"(#version 330 core
in vec2 vLocal;
in vec4 vColor;
in vec2 vHalf;
in vec3 vStyle;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    float arc = vStyle.y * 6.2831853;
    float from = mod(atan(-vLocal.x, vLocal.y), 6.2831853);
    float outside = from <= arc ? -min(from, arc - from) : min(from - arc, 6.2831853 - from);
    float edge = arc >= 6.2831 ? -1e4 : r * sin(clamp(outside, -1.5, 1.5));
    float alpha = clamp(0.5 - max(r - vHalf.x, edge), 0.0, 1.0);
    vec3 color = vColor.rgb * mix(1.0, 0.8, smoothstep(-4.5, -2.0, r - vHalf.x));
    float a = vColor.a * alpha;
    fragColor = vec4(color * a, a);
}
)";

// Pictures, stored with their colour multiplied by their alpha, tinted.
const char* kPictureFragmentShader = R"(#version 330 core
in vec2 vLocal;
in vec4 vColor;
uniform sampler2D uPictures;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uPictures, vLocal);
    fragColor = vec4(texel.rgb * vColor.rgb * vColor.a, texel.a * vColor.a);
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
// How far the dark plate under a bar or badge reaches past it, in pixels (the shader's kEdge).
constexpr float kPlateEdge = 1.5f;
// A middle smaller than this across is not worth a quad of its own.
constexpr float kLeastMiddle = 24.f;
constexpr std::size_t kQuad = 6;  // vertices
// A quad's corners in the order its two triangles take them, as shares of its rectangle:
// bottom-left, bottom-right, top-right, again bottom-left, top-right, top-left.
constexpr std::array<glm::vec2, kQuad> kCorners{{{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}};
// A cover is taken a pixel in from its edges, so that no pixel it leaves undrawn is counted as
// hidden.
constexpr float kCoverInset = 1.f;

// The parts of `area` outside `hole`: up to four rectangles.
std::vector<engine::Rect> Outside(const engine::Rect& area, const engine::Rect& hole) {
    const glm::vec2 low = glm::max(area.min, hole.min), high = glm::min(area.max, hole.max);
    if (low.x >= high.x || low.y >= high.y)
        return {area};
    std::vector<engine::Rect> parts;
    const auto add = [&parts](glm::vec2 min, glm::vec2 max) {
        if (min.x < max.x && min.y < max.y)
            parts.push_back({min, max});
    };
    add(area.min, {area.max.x, low.y});
    add({area.min.x, high.y}, area.max);
    add({area.min.x, low.y}, {low.x, high.y});
    add({high.x, low.y}, {area.max.x, high.y});
    return parts;
}

}  // namespace

QuadBatch::QuadBatch()
    : program_("ui", kVertexShader, kFragmentShader.c_str()),
      platedProgram_("ui plated", kVertexShader, kPlatedFragmentShader.c_str()),
      fillProgram_("ui fill", kVertexShader, kFillFragmentShader),
      wedgeProgram_("ui wedge", kVertexShader, kWedgeFragmentShader),
      pictureProgram_("ui picture", kVertexShader, kPictureFragmentShader),
      stream_({2, 2, 4, 2, 3}) {}

QuadBatch::~QuadBatch() = default;

void QuadBatch::Add(const Corners& at, glm::vec2 half, const glm::vec4& bottom,
                    const glm::vec4& top, float radius, float extra, Look look) {
    // A plain glyph joins the run before it when that run's program draws glyphs too.
    const ShaderProgram* program =
        look == Look::Glyph && !runs_.empty() && runs_.back().program == &platedProgram_
            ? &platedProgram_
            : ProgramOf(look);
    if (runs_.empty() || runs_.back().program != program)
        runs_.push_back({program, 0});
    if (look == Look::Fill && bottom.a >= 1.f && top.a >= 1.f && turn_ == glm::mat3(1.f) &&
        at.max.x - at.min.x > 2.f * kCoverInset && at.max.y - at.min.y > 2.f * kCoverInset)
        covers_.push_back(
            {{at.min + kCoverInset, at.max - kCoverInset}, vertices_.size() / kStride});
    for (const glm::vec2& corner : kCorners) {
        const glm::vec2 p = glm::vec2(turn_ * glm::vec3(glm::mix(at.min, at.max, corner), 1.f));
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

void QuadBatch::Gauge(glm::vec2 min, glm::vec2 max, float value, const glm::vec4& color) {
    Plated(min, max, std::min(max.x - min.x, max.y - min.y) * 0.5f, std::clamp(value, 0.f, 1.f),
           color, Look::Gauge);
}

void QuadBatch::Badge(glm::vec2 centre, float radius, const glm::vec4& color) {
    Plated(centre - glm::vec2(radius), centre + glm::vec2(radius), radius, 1.f, color, Look::Badge);
}

void QuadBatch::Plated(glm::vec2 min, glm::vec2 max, float radius, float value,
                       const glm::vec4& color, Look look) {
    if (max.x <= min.x || max.y <= min.y)
        return;
    // The plate reaches kPlateEdge past the shape all round, and rounds that much wider.
    const glm::vec2 low = min - kPlateEdge, high = max + kPlateEdge;
    const glm::vec2 centre = (low + high) * 0.5f;
    Add({low, high, low - centre, high - centre}, (high - low) * 0.5f, color, color,
        radius + kPlateEdge, value, look);
}

void QuadBatch::Wedge(glm::vec2 centre, float radius, float turns, const glm::vec4& color) {
    if (radius <= 0.f || turns <= 0.f || color.a <= 0.f)
        return;
    turns = std::min(turns, 1.f);
    // Only the box around the wedge is shaded: the six wedges of a wheel then cost about one
    // disc, not six. Its corners: the centre, both ends of the arc, and every quarter it passes.
    const auto at = [radius](float angle) {
        return radius * glm::vec2(-std::sin(angle), std::cos(angle));
    };
    const float arc = turns * glm::two_pi<float>();
    glm::vec2 low = glm::min(glm::vec2(0.f), glm::min(at(0.f), at(arc)));
    glm::vec2 high = glm::max(glm::vec2(0.f), glm::max(at(0.f), at(arc)));
    for (float quarter = glm::half_pi<float>(); quarter < arc; quarter += glm::half_pi<float>()) {
        low = glm::min(low, at(quarter));
        high = glm::max(high, at(quarter));
    }
    // A pixel more all round, for the soft edge.
    low -= 1.f;
    high += 1.f;
    Add({centre + low, centre + high, low, high}, glm::vec2(radius), color, color, radius, turns,
        Look::Wedge);
}

void QuadBatch::Picture(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                        const glm::vec4& color) {
    Add({min, max, uvMin, uvMax}, (max - min) * 0.5f, color, color, 0.f, 0.f, Look::Picture);
}

void QuadBatch::Glyph(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                      const glm::vec4& color, bool ringed) {
    if (max.x <= min.x || max.y <= min.y)
        return;
    // Screen y grows upwards, atlas rows downwards: the quad's top takes the glyph's first row.
    Add({min, max, {uvMin.x, uvMax.y}, {uvMax.x, uvMin.y}}, (max - min) * 0.5f, color, color, 0.f,
        0.f, ringed ? Look::RingedGlyph : Look::Glyph);
}

std::vector<engine::Rect> QuadBatch::Covered() const {
    std::vector<engine::Rect> covered;
    covered.reserve(covers_.size());
    for (const Cover& cover : covers_)
        covered.push_back(cover.area);
    return covered;
}

void QuadBatch::Keep(std::size_t quad) {
    const float* first = vertices_.data() + quad * kQuad * kStride;
    glm::vec2 low(first[0], first[1]), high = low;
    for (std::size_t v = 1; v < kQuad; ++v) {
        const glm::vec2 p(first[v * kStride], first[v * kStride + 1]);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // A plain fill of one colour, unturned (its first and third corners span it), may be cut.
    const bool plain = static_cast<Look>(std::lround(first[12])) == Look::Fill &&
                       std::equal(first + 4, first + 8, first + 2 * kStride + 4) &&
                       std::equal(first + 4, first + 8, first + 5 * kStride + 4) &&
                       glm::vec2(first[0], first[1]) == low &&
                       glm::vec2(first[2 * kStride], first[2 * kStride + 1]) == high;
    std::vector<engine::Rect> shown{{low, high}};
    for (const Cover& cover : covers_) {
        if (cover.after <= quad * kQuad)
            continue;
        std::vector<engine::Rect> left;
        for (const engine::Rect& part : shown) {
            const bool inside = glm::all(glm::greaterThanEqual(part.min, cover.area.min)) &&
                                glm::all(glm::lessThanEqual(part.max, cover.area.max));
            if (inside)
                continue;
            if (!plain) {
                left.push_back(part);
                continue;
            }
            for (const engine::Rect& piece : Outside(part, cover.area))
                left.push_back(piece);
        }
        shown = std::move(left);
        if (shown.empty())
            return;
    }
    if (!plain) {
        kept_.insert(kept_.end(), first, first + kQuad * kStride);
        return;
    }
    // A plain fill's local corners are its screen corners.
    for (const engine::Rect& piece : shown)
        for (const glm::vec2& corner : kCorners) {
            const glm::vec2 p = glm::mix(piece.min, piece.max, corner);
            kept_.insert(kept_.end(), first, first + kStride);
            float* vertex = &kept_[kept_.size() - kStride];
            vertex[0] = vertex[2] = p.x;
            vertex[1] = vertex[3] = p.y;
        }
}

void QuadBatch::DropHidden() {
    if (covers_.empty())
        return;
    kept_.clear();
    std::size_t quad = 0;
    for (Run& run : runs_) {
        for (; quad < run.end / kQuad; ++quad)
            Keep(quad);
        run.end = kept_.size() / kStride;
    }
    vertices_.swap(kept_);
    covers_.clear();
}

const ShaderProgram* QuadBatch::ProgramOf(Look look) const {
    switch (look) {
        case Look::Fill:
            return &fillProgram_;
        case Look::Wedge:
            return &wedgeProgram_;
        case Look::Gauge:
        case Look::Badge:
        case Look::RingedGlyph:
            return &platedProgram_;
        case Look::Picture:
            return &pictureProgram_;
        default:
            return &program_;
    }
}

void QuadBatch::Draw(glm::vec2 viewSize) {
    const std::array<const ShaderProgram*, 5> programs{&program_, &platedProgram_, &fillProgram_,
                                                       &wedgeProgram_, &pictureProgram_};
    if (vertices_.empty() ||
        !std::all_of(programs.begin(), programs.end(), [](auto* p) { return p->IsValid(); }))
        return;
    const glm::mat4 projection = glm::ortho(0.f, viewSize.x, 0.f, viewSize.y, -1.f, 1.f);
    for (const ShaderProgram* program : programs) {
        program->Use();
        program->Set("uProjection", projection);
    }
    program_.Use();
    program_.SetSampler("uAtlas", 0);
    platedProgram_.Use();
    platedProgram_.SetSampler("uAtlas", 0);
    pictureProgram_.Use();
    pictureProgram_.SetSampler("uPictures", 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DropHidden();
    stream_.Load(vertices_);
    std::size_t first = 0;
    for (const Run& run : runs_) {
        run.program->Use();
        stream_.DrawRange(first, run.end - first);
        first = run.end;
    }
}

}  // namespace platform
