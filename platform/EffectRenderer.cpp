#include "platform/EffectRenderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <tuple>

#include "platform/SceneDrawList.h"

namespace platform {
namespace {

constexpr double kTrailSeconds = 0.22;
// A team ring's radius against its effect's scale; a blob shadow's look, and the radius a
// fighter's shadow has against its ring, as the shader draws them together.
constexpr float kRingRadius = 0.8f;
constexpr float kShadowDepth = 0.85f;  // the shadow's reach towards the camera against across
const glm::vec4 kShadowColor{0.05f, 0.04f, 0.1f, 0.45f};
constexpr std::size_t kStride = 10;  // floats a corner
constexpr float kShadowPerRing = 0.55f / 0.8f;
// How far out a ringed disc draws, against its radius: the ring's outer edge in the shader (its
// middle at 0.85, 0.12 wide). Its faint disc would fade on to 1, but is below a thousandth there.
constexpr float kRingedDiscReach = 0.97f;

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aLook;
uniform mat4 uViewProjection;
out vec2 vCorner;
flat out vec4 vColor;  // one colour a quad
flat out int vLook;
flat out float vShadow;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vLook = int(aLook + 0.5);
    vShadow = max(aLook - float(vLook), 0.0) / 0.4;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Premultiplied and without depth writes, a clear pixel leaves the view as it was; no discard, so
// that hidden pixels are turned away by depth before they are shaded. Software renderers run every
// branch of a shader for every pixel: what lies on the ground, most of the effects' pixels, has a
// program of its own.

// What flies: puffs, sparks, paper and rings.
const char* kFragmentShader = R"(#version 330 core
in vec2 vCorner;
flat in vec4 vColor;
flat in int vLook;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float alpha;
    if (vLook == 0) {          // soft puff
        alpha = smoothstep(1.0, 0.35, r);
    } else if (vLook == 1) {   // four-pointed spark with a bright core
        vec2 a = abs(vCorner);
        float star = max(1.0 - (a.x * 5.0 + a.y), 1.0 - (a.y * 5.0 + a.x));
        alpha = clamp(max(star * 1.4, smoothstep(0.45, 0.0, r)), 0.0, 1.0);
    } else if (vLook == 2) {   // paper: a hard little card
        alpha = 1.0;
    } else {                   // ring
        alpha = smoothstep(0.12, 0.0, abs(r - 0.85));
    }
    float a = vColor.a * alpha;
    fragColor = vec4(vColor.rgb * a, a);
}
)";

// What lies on the ground: blob shadows, and team rings.
const char* kGroundFragmentShader = R"(#version 330 core
const vec3 kShadowColor = vec3(0.05, 0.04, 0.1);
in vec2 vCorner;
flat in vec4 vColor;
flat in int vLook;
flat in float vShadow;  // a ringed disc's: the strength of the blob shadow beneath it
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    // A shadow: dark in the middle, gone at the rim.
    float a = vColor.a * smoothstep(1.0, 0.2, r) * 0.9;
    float shadow = 0.0;
    if (vLook == 5) {
        // A ring over a faint shadow-shaped disc of its colour, blended as the two layers would,
        // over the figure's blob shadow when it comes with it: the shadow's quad is left out.
        float ring = vColor.a * smoothstep(0.12, 0.0, abs(r - 0.85));
        a = ring + (1.0 - ring) * 0.35 * a;
        float s = length(vCorner * vec2(0.8 / 0.55, 0.8 / (0.55 * 0.85)));
        shadow = vShadow * 0.45 * smoothstep(1.0, 0.2, s) * 0.9;
    }
    fragColor = vec4(vColor.rgb * a + (1.0 - a) * kShadowColor * shadow, a + (1.0 - a) * shadow);
}
)";

// A fixed pseudo-random number in [0, 1) for particle `index` of effect `id`, stream `salt`.
float Hash(std::uint64_t id, int index, int salt) {
    std::uint64_t x = id * 0x9E3779B97F4A7C15ull +
                      static_cast<std::uint64_t>(index) * 0xBF58476D1CE4E5B9ull +
                      static_cast<std::uint64_t>(salt) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    x *= 0xD6E8FEB86659FD93ull;
    x ^= x >> 32;
    return static_cast<float>(x % 100000u) / 100000.f;
}

glm::vec4 Faded(glm::vec4 color, float alpha) {
    color.a *= std::clamp(alpha, 0.f, 1.f);
    return color;
}

const std::array<glm::vec4, 6> kConfettiColors{{
    {1.f, 0.33f, 0.38f, 1.f},
    {1.f, 0.8f, 0.2f, 1.f},
    {0.3f, 0.85f, 0.45f, 1.f},
    {0.3f, 0.65f, 1.f, 1.f},
    {0.75f, 0.45f, 1.f, 1.f},
    {1.f, 0.55f, 0.2f, 1.f},
}};

// Pieces falling over the whole field (confetti, the gloom): each is born within the first
// `bornShare` of the effect's duration somewhere above the field, from `height` up, and falls for
// `fallSeconds`. Calls draw(piece, age, share of its fall, start) for every piece in the air.
template <class Draw>
void ForEachFalling(const EffectState& effect, int pieces, float fallSeconds, float bornShare,
                    float height, Draw draw) {
    for (int i = 0; i < pieces; ++i) {
        const float born = effect.duration * bornShare * Hash(effect.id, i, 1);
        const float age = effect.elapsed - born;
        if (age < 0.f || age > fallSeconds)
            continue;
        const glm::vec3 start{-7.f + 14.f * Hash(effect.id, i, 2),
                              height + 2.f * Hash(effect.id, i, 3),
                              -9.f + 18.f * Hash(effect.id, i, 4)};
        draw(i, age, age / fallSeconds, start);
    }
}

}  // namespace

EffectRenderer::EffectRenderer()
    : program_("effects", kVertexShader, kFragmentShader),
      groundProgram_("effects on the ground", kVertexShader, kGroundFragmentShader),
      stream_({3, 2, 4, 1}) {}

EffectRenderer::~EffectRenderer() = default;

const EffectState* EffectRenderer::RingOver(const SceneDrawList& list, const BlobShadow& shadow) {
    for (const EffectState& effect : list.Effects()) {
        if (effect.name != "TeamRing")
            continue;
        const float ring = kRingRadius * effect.scale;
        if (std::abs(effect.position.x - shadow.position.x) <= 1e-4f &&
            std::abs(effect.position.z - shadow.position.z) <= 1e-4f &&
            std::abs(shadow.radius - kShadowPerRing * ring) <= 1e-4f * ring)
            return &effect;
    }
    return nullptr;
}

void EffectRenderer::Quad(const glm::vec3& centre, glm::vec3 right, glm::vec3 up,
                          const glm::vec4& color, Look look, float ringShadow) {
    // A ringed disc shows nothing beyond its ring's outer edge: the quad ends there.
    const float extent = look == Look::RingedDisc ? kRingedDiscReach : 1.f;
    right *= extent;
    up *= extent;
    const glm::vec3 reach = glm::abs(right) + glm::abs(up);
    if (list_->Hidden(viewProjection_, centre - reach, centre + reach))
        return;
    const std::array<glm::vec2, 6> corners{{{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}}};
    // A ringed disc's shadow strength rides on its look, below the half that rounds it off.
    const float lookValue = static_cast<float>(look) + 0.4f * std::clamp(ringShadow, 0.f, 1.f);
    // Sunk wholly into a floor left to a clear, like confetti that has fallen through it.
    if (floor_ && floor_->Buries(centre - reach, centre + reach))
        return;
    std::vector<float>& out =
        look == Look::Shadow || look == Look::RingedDisc ? groundVertices_ : vertices_;
    for (const glm::vec2& corner : corners) {
        const glm::vec3 p = centre + right * corner.x + up * corner.y;
        out.insert(out.end(), {p.x, p.y, p.z, corner.x * extent, corner.y * extent, color.r,
                               color.g, color.b, color.a, lookValue});
    }
}

void EffectRenderer::Billboard(const glm::vec3& centre, float size, float angle,
                               const glm::vec4& color, Look look) {
    const float c = std::cos(angle) * size;
    const float s = std::sin(angle) * size;
    Quad(centre, cameraRight_ * c + cameraUp_ * s, cameraUp_ * c - cameraRight_ * s, color, look);
}

void EffectRenderer::Draw(const SceneDrawList& list, const glm::mat4& viewProjection,
                          const glm::mat4& view, double realTime,
                          const std::optional<Floor>& floor) {
    vertices_.clear();
    groundVertices_.clear();
    list_ = &list;
    floor_ = floor;
    viewProjection_ = viewProjection;
    cameraRight_ = glm::vec3(view[0][0], view[1][0], view[2][0]);
    cameraUp_ = glm::vec3(view[0][1], view[1][1], view[2][1]);
    // A fighter's team ring lies over its blob shadow: the ring's quad draws both in one go.
    ringShadows_.clear();
    for (const BlobShadow& shadow : list.Shadows()) {
        if (const EffectState* ring = RingOver(list, shadow)) {
            ringShadows_[ring->id] = shadow.strength;
            continue;
        }
        Quad(shadow.position + glm::vec3(0.f, 0.035f, 0.f), {shadow.radius, 0.f, 0.f},
             {0.f, 0.f, -shadow.radius * kShadowDepth}, Faded(kShadowColor, shadow.strength),
             Look::Shadow);
    }
    for (const WorldLine& line : list.Lines())
        for (std::size_t i = 0; i < line.points.size(); ++i) {
            Billboard(line.points[i], line.width, 0.f, line.color, Look::Puff);
            if (i + 1 < line.points.size())
                Billboard(0.5f * (line.points[i] + line.points[i + 1]), line.width, 0.f, line.color,
                          Look::Puff);
        }
    std::set<std::uint64_t> seen;
    for (const EffectState& effect : list.Effects()) {
        seen.insert(effect.id);
        AddEffect(effect, realTime);
    }
    std::erase_if(trails_, [&](const auto& entry) { return !seen.contains(entry.first); });
    if ((vertices_.empty() && groundVertices_.empty()) || !program_.IsValid() ||
        !groundProgram_.IsValid())
        return;

    // The ground first, what flies over it after; both in one upload.
    const std::size_t ground = groundVertices_.size() / kStride;
    groundVertices_.insert(groundVertices_.end(), vertices_.begin(), vertices_.end());
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    stream_.Load(groundVertices_);
    for (const auto& [program, first, count] :
         {std::tuple{&groundProgram_, std::size_t{0}, ground},
          std::tuple{&program_, ground, vertices_.size() / kStride}}) {
        if (count == 0)
            continue;
        program->Use();
        program->Set("uViewProjection", viewProjection);
        stream_.DrawRange(first, count);
    }
    glDepthMask(GL_TRUE);
}

void EffectRenderer::AddEffect(const EffectState& effect, double realTime) {
    const glm::vec4 white{1.f, 1.f, 1.f, 1.f};
    if (effect.name == "PlacedSmoke") {
        AddBurst(effect, 10, 1.6f, 0.32f, {0.92f, 0.9f, 0.86f, 0.8f}, Look::Puff, 0.4f);
    } else if (effect.name == "Appear") {
        AddBurst(effect, 8, 1.2f, 0.45f, {1.f, 1.f, 1.f, 0.85f}, Look::Puff, 1.2f);
        AddBurst(effect, 10, 2.4f, 0.18f, {1.f, 0.92f, 0.5f, 1.f}, Look::Spark, 2.f);
    } else if (effect.name == "Merge") {
        AddBurst(effect, 18, 3.2f, 0.26f, {1.f, 0.85f, 0.3f, 1.f}, Look::Spark, 1.5f);
        AddBurst(effect, 8, 1.8f, 0.2f, {0.5f, 0.95f, 1.f, 1.f}, Look::Spark, 2.5f);
        const float t = std::clamp(effect.elapsed / 0.5f, 0.f, 1.f);
        Quad(effect.position + glm::vec3(0.f, 0.08f, 0.f), {0.4f + 1.4f * t, 0.f, 0.f},
             {0.f, 0.f, 0.4f + 1.4f * t}, Faded({1.f, 0.9f, 0.5f, 1.f}, 1.f - t), Look::Ring);
    } else if (effect.name == "Confetti") {
        AddConfetti(effect);
    } else if (effect.name == "Trail") {
        AddTrail(effect, realTime);
    } else if (effect.name == "Fall") {
        // A fighter hits the ground: a ring of dust behind it and a few dizzy stars.
        AddBurst(effect, 12, 2.2f, 0.36f, {0.78f, 0.72f, 0.64f, 0.75f}, Look::Puff, 0.3f);
        AddBurst(effect, 5, 0.8f, 0.2f, {1.f, 0.95f, 0.55f, 1.f}, Look::Spark, 1.6f);
    } else if (effect.name == "Gloom") {
        AddGloom(effect);
    } else if (effect.name == "TeamRing") {
        // Under a fighter, in its team's colour: a bright rim round a faint disc.
        const float radius = kRingRadius * effect.scale;
        const glm::vec3 ground = effect.position + glm::vec3(0.f, 0.04f, 0.f);
        const auto shadow = ringShadows_.find(effect.id);
        Quad(ground, {radius, 0.f, 0.f}, {0.f, 0.f, radius}, effect.color, Look::RingedDisc,
             shadow == ringShadows_.end() ? 0.f : shadow->second);
    } else {
        // An impact: a flash and sparks in the effect's colour.
        const float t = std::clamp(effect.elapsed / 0.18f, 0.f, 1.f);
        Billboard(effect.position + glm::vec3(0.f, 0.9f, 0.f), 0.35f + 0.35f * t, 0.f,
                  Faded(white, 1.f - t), Look::Puff);
        AddBurst(effect, 9, 3.f, 0.16f, effect.color, Look::Spark, 1.2f);
    }
}

void EffectRenderer::AddBurst(const EffectState& effect, int count, float speed, float size,
                              const glm::vec4& tint, Look look, float rise) {
    const float life = std::min(effect.lifetime, 0.7f);
    for (int i = 0; i < count; ++i) {
        const float delay = effect.looping ? 0.f : 0.08f * Hash(effect.id, i, 5);
        const float age = effect.elapsed - delay;
        if (age < 0.f || age > life)
            continue;
        const float t = age / life;
        const float angle = glm::two_pi<float>() * (static_cast<float>(i) + Hash(effect.id, i, 1)) /
                            static_cast<float>(count);
        const float reach = speed * (0.6f + 0.4f * Hash(effect.id, i, 2));
        // Fast at first, slowing down like puffs in air.
        const float travelled = reach * (1.f - (1.f - t) * (1.f - t)) * 0.5f;
        const glm::vec3 direction{std::cos(angle), 0.f, std::sin(angle)};
        const glm::vec3 position =
            effect.position + direction * travelled * effect.scale +
            glm::vec3(0.f, 0.25f + rise * t * (0.5f + Hash(effect.id, i, 3)), 0.f);
        const float grow = look == Look::Puff ? 0.7f + 0.8f * t : 1.f - 0.5f * t;
        Billboard(position, size * grow * effect.scale, 6.f * Hash(effect.id, i, 4),
                  Faded(tint, 1.f - t * t), look);
    }
}

void EffectRenderer::AddConfetti(const EffectState& effect) {
    ForEachFalling(effect, 90, 2.6f, 0.6f, 9.f, [&](int i, float age, float t, glm::vec3 start) {
        const float sway = std::sin(age * 5.f + 6.f * Hash(effect.id, i, 5)) * 0.5f;
        const glm::vec3 position = start + glm::vec3(sway, -11.f * t, 0.3f * sway);
        // Tumbling: the card turns edge-on and back.
        const float flip = std::cos(age * 9.f + 3.f * Hash(effect.id, i, 6));
        const float angle = age * 4.f + 6.f * Hash(effect.id, i, 7);
        const glm::vec3 right =
            (cameraRight_ * std::cos(angle) + cameraUp_ * std::sin(angle)) * 0.13f;
        const glm::vec3 up =
            (cameraUp_ * std::cos(angle) - cameraRight_ * std::sin(angle)) * 0.08f * flip;
        const glm::vec4 color =
            kConfettiColors[static_cast<std::size_t>(i) % kConfettiColors.size()];
        Quad(position, right, up, Faded(color, std::min(1.f, (1.f - t) * 4.f)), Look::Paper);
    });
}

void EffectRenderer::AddGloom(const EffectState& effect) {
    // Slow grey drops falling over the field, a sad drizzle rather than a celebration.
    const glm::vec4 grey{0.42f, 0.46f, 0.58f, 0.7f};
    ForEachFalling(effect, 70, 1.4f, 0.7f, 8.f, [&](int, float, float t, glm::vec3 start) {
        Quad(start + glm::vec3(0.f, -10.f * t, 0.f), cameraRight_ * 0.035f, cameraUp_ * 0.22f,
             Faded(grey, (1.f - t) * 1.5f), Look::Paper);
    });
}

void EffectRenderer::AddTrail(const EffectState& effect, double realTime) {
    std::deque<TrailPoint>& points = trails_[effect.id];
    if (effect.emitting &&
        (points.empty() || glm::distance(points.back().position, effect.position) > 0.02f))
        points.push_back({effect.position, realTime});
    while (!points.empty() && realTime - points.front().time > kTrailSeconds)
        points.pop_front();
    const glm::vec4 glow{1.f, 0.95f, 0.8f, 1.f};
    for (const TrailPoint& point : points) {
        const float age = static_cast<float>((realTime - point.time) / kTrailSeconds);
        const glm::vec4 color = glm::mix(glow, effect.color, std::min(age * 2.f, 1.f));
        Billboard(point.position, 0.14f * (1.f - 0.7f * age) * effect.scale, 0.f,
                  Faded(color, 0.9f * (1.f - age)), Look::Puff);
    }
}

}  // namespace platform
