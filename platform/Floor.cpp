/*
 * Works out what a level floor's top face hides and how much of the view it fills. The box tests
 * compare world boxes with the face's height and rectangle, the shader text makes the same
 * decision per vertex, and BandTop projects the face into the window to find the rows it covers
 * completely. Throughout, the rectangle's x and z components bound world x, while its y and w
 * bound world z.
 */
#include "platform/Floor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ShaderProgram.h"

namespace platform {

// The distance is negative, and so cut away, only when a point is both below the top and inside
// all four sides. With the top at 0 and sides at -5 and 5, (0, -0.2, 0) gives -0.2 and goes, while
// (6, -0.2, 0) gives 1 and stays.
const char* const kKeepAboveFloor = R"(
#ifdef KEEP_ABOVE_FLOOR
uniform float uFloorTop;
uniform vec4 uFloorRect;  // x0, z0, x1, z1
void KeepAboveFloor(vec3 p) {
    vec2 outside = max(uFloorRect.xy - p.xz, p.xz - uFloorRect.zw);
    gl_ClipDistance[0] = max(p.y - uFloorTop, max(outside.x, outside.y));
}
#else
void KeepAboveFloor(vec3 p) {}
#endif
)";

void SetFloor(const ShaderProgram& program, const Floor& floor) {
    program.Set("uFloorTop", floor.top);
    program.Set("uFloorRect", floor.rect);
}

// Overlap is strict: a box that only touches the top or a side does not count.
bool Floor::Beneath(const glm::vec3& low, const glm::vec3& high) const {
    return low.y < top && high.x > rect.x && low.x < rect.z && high.z > rect.y && low.z < rect.w;
}

bool Floor::Buries(const glm::vec3& low, const glm::vec3& high) const {
    return high.y < top && low.x > rect.x && high.x < rect.z && low.z > rect.y && high.z < rect.w;
}

// One edge is enough: with the eye and the whole face on one side of the upright plane through it,
// no line of sight to the floor can reach a box on the other side.
bool Floor::Behind(const glm::vec3& low, const glm::vec3& high, const glm::vec3& eye) const {
    return (low.x >= rect.z && eye.x <= rect.z) || (high.x <= rect.x && eye.x >= rect.x) ||
           (low.z >= rect.w && eye.z <= rect.w) || (high.z <= rect.y && eye.z >= rect.y);
}

std::optional<int> Floor::BandTop(const glm::mat4& viewProjection,
                                  const glm::ivec4& viewport) const {
    // The top face in clip space, cut at the near plane (z + w >= 0): what lies behind the eye
    // projects nowhere.
    const glm::vec4 corners[4] = {
        viewProjection * glm::vec4(rect.x, top, rect.y, 1.f),
        viewProjection * glm::vec4(rect.z, top, rect.y, 1.f),
        viewProjection * glm::vec4(rect.z, top, rect.w, 1.f),
        viewProjection * glm::vec4(rect.x, top, rect.w, 1.f),
    };
    std::vector<glm::vec2> window;
    const auto place = [&](const glm::vec4& clip) {
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        window.push_back(glm::vec2(viewport.x, viewport.y) +
                         (ndc * 0.5f + 0.5f) * glm::vec2(viewport.z, viewport.w));
    };
    constexpr float kNearest = 1e-6f;
    for (int i = 0; i < 4; ++i) {
        const glm::vec4& a = corners[i];
        const glm::vec4& b = corners[(i + 1) % 4];
        const float da = a.z + a.w, db = b.z + b.w;
        if (da >= kNearest)
            place(a);
        // The edge crosses the near plane, so the crossing point joins the outline. The two
        // distances lie on different sides of the limit, so the divisor cannot be 0; distances of
        // 3 and -1 put the point about three quarters of the way along.
        if ((da >= kNearest) != (db >= kNearest))
            place(glm::mix(a, b, (da - kNearest) / (da - db)));
    }
    if (window.size() < 3)
        return std::nullopt;
    // Where the face crosses a column of the view: lowest and highest row.
    const auto span = [&](float x) -> std::optional<glm::vec2> {
        std::optional<glm::vec2> rows;
        for (std::size_t i = 0; i < window.size(); ++i) {
            const glm::vec2 a = window[i], b = window[(i + 1) % window.size()];
            // Edges wholly to one side are skipped, as are vertical ones, which would divide by
            // zero; their end points are still found through the neighbouring edges.
            if ((a.x - x) * (b.x - x) > 0.f || a.x == b.x)
                continue;
            const float y = a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
            rows = rows ? glm::vec2(std::min(rows->x, y), std::max(rows->y, y)) : glm::vec2(y);
        }
        return rows;
    };
    const auto left = span(static_cast<float>(viewport.x));
    const auto right = span(static_cast<float>(viewport.x + viewport.z));
    const auto bottom = static_cast<float>(viewport.y);
    // Both side columns must meet the face, and it must reach down to the view's lowest row in
    // each, or the band would have a gap at the bottom.
    if (!left || !right || left->x > bottom || right->x > bottom)
        return std::nullopt;
    // The face is convex, so the rectangle between its four corners lies on it too. Short of
    // the view's top, a row's margin keeps the pixels along the far edge to the rasteriser's
    // own rule.
    const int viewTop = viewport.y + viewport.w;
    const float reach = std::min(left->y, right->y);
    if (reach >= static_cast<float>(viewTop))
        return viewTop;
    // The lower of the two far ends limits the band: ends at 500.4 and 498.7 give 497, so row 496
    // is the last one inside.
    const int band = static_cast<int>(std::floor(reach - 1.f));
    if (band <= viewport.y)
        return std::nullopt;
    return band;
}

}  // namespace platform
