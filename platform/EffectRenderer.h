#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/Floor.h"
#include "platform/ShaderProgram.h"
#include "platform/VertexStream.h"

namespace platform {

struct BlobShadow;
struct EffectState;
class SceneDrawList;

// Draws what is soft and see-through in the world: blob shadows, particle effects and lines.
// Effects are only timing state in the engine; their particles are made up here from the
// effect's name (placement smoke, appear puff, merge burst, confetti, the gloom of a lost fight,
// trails, team rings, a fighter's fall, and impacts for everything else), its colour and its
// elapsed time, with a fixed pseudo-random spread per effect, so a frame always looks the same for
// the same state. A trail remembers where its effect has been over the last frames it was drawn.
class EffectRenderer {
public:
    EffectRenderer();
    ~EffectRenderer();
    EffectRenderer(const EffectRenderer&) = delete;
    EffectRenderer& operator=(const EffectRenderer&) = delete;

    // Draws the list's shadows, effects and lines; `realTime` ages the trails. With a floor left
    // to a clear, what has sunk wholly below it is left out, as the floor would hide it.
    void Draw(const SceneDrawList& list, const glm::mat4& viewProjection, const glm::mat4& view,
              double realTime, const std::optional<Floor>& floor);

private:
    // Looks of a particle quad, matched in the fragment shader.
    enum class Look { Puff = 0, Spark = 1, Paper = 2, Ring = 3, Shadow = 4, RingedDisc = 5 };
    struct TrailPoint {
        glm::vec3 position;
        double time;
    };

    // Appends one quad centred on `centre`, spanned by `right` and `up` (half sizes included).
    // A ringed disc's `ringShadow` is the strength of the blob shadow it draws beneath it.
    void Quad(const glm::vec3& centre, glm::vec3 right, glm::vec3 up, const glm::vec4& color,
              Look look, float ringShadow = 0.f);
    // The team ring lying over a fighter's blob shadow, at the size the shader draws them
    // together; nullptr when none does.
    static const EffectState* RingOver(const SceneDrawList& list, const BlobShadow& shadow);
    // A quad facing the camera.
    void Billboard(const glm::vec3& centre, float size, float angle, const glm::vec4& color,
                   Look look);
    void AddEffect(const EffectState& effect, double realTime);
    void AddBurst(const EffectState& effect, int count, float speed, float size,
                  const glm::vec4& tint, Look look, float rise);
    void AddConfetti(const EffectState& effect);
    void AddGloom(const EffectState& effect);
    void AddTrail(const EffectState& effect, double realTime);

    ShaderProgram program_;        // what flies
    ShaderProgram groundProgram_;  // shadows and team rings
    VertexStream stream_;
    // The frame being drawn: quads hidden under its opaque UI are left out.
    const SceneDrawList* list_ = nullptr;
    std::optional<Floor> floor_;
    // This frame's team rings that draw their fighter's shadow, by effect id: its strength.
    std::unordered_map<std::uint64_t, float> ringShadows_;
    glm::mat4 viewProjection_{1.f};
    std::vector<float> vertices_;        // what flies
    std::vector<float> groundVertices_;  // what lies on the ground, drawn first
    glm::vec3 cameraRight_{1.f, 0.f, 0.f};
    glm::vec3 cameraUp_{0.f, 1.f, 0.f};
    std::map<std::uint64_t, std::deque<TrailPoint>> trails_;
};

}  // namespace platform
