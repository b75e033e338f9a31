/*
 * Guards edits to a line's points and width: a requested count is clamped to 0 to 65536, a
 * negative width becomes 0, and InRange turns a bad index into a warning instead of an access
 * outside the list.
 */
#include "engine/LineRenderer.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {
namespace {

// Far more points than any trail needs; a bad count must not exhaust memory.
constexpr int kMaxPositions = 1 << 16;

}  // namespace

void LineRenderer::SetPositionCount(int count) {
    if (count > kMaxPositions) {
        Log::WarningF("{} cannot hold {} points; it keeps {}.", ToString(), count, kMaxPositions);
        count = kMaxPositions;
    }
    // The clamp comes before the cast, as a negative count would turn into a huge unsigned size.
    // Existing points survive growth; shrinking drops the tail.
    positions_.resize(static_cast<std::size_t>(std::max(count, 0)), glm::vec3(0.f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (InRange(index))
        positions_[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return InRange(index) ? positions_[static_cast<std::size_t>(index)] : glm::vec3(0.f);
}

void LineRenderer::SetWidth(float width) {
    width_ = std::max(width, 0.f);
}

bool LineRenderer::InRange(int index) const {
    if (index >= 0 && index < PositionCount())
        return true;
    Log::WarningF("{} has no point {} (it has {}).", ToString(), index, PositionCount());
    return false;
}

}  // namespace engine
