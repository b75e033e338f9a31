/*
 * Holds the screen's measures and raises Changed only when a setter alters a value callers can
 * read, after storing it, so listeners see the new state. The safe area is stored as given and
 * clipped on each read, so it can regain its full extent when the screen grows again.
 */
#include "engine/Screen.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

Screen::Screen(World&) {}

float Screen::AspectRatio() const {
    return static_cast<float>(size_.x) / static_cast<float>(size_.y);
}

bool Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::WarningF("Screen: size {}x{} refused", width, height);
        return false;
    }
    if (size_ == glm::ivec2(width, height))
        return true;
    size_ = {width, height};
    Changed.Raise();
    return true;
}

ScreenRect Screen::SafeArea() const {
    const ScreenRect whole{0, 0, static_cast<float>(size_.x), static_cast<float>(size_.y)};
    if (!safeArea_)
        return whole;
    // A safe area set for an earlier size may no longer fit; what is left of it still counts.
    return Clip(*safeArea_).value_or(whole);
}

bool Screen::SetSafeArea(const ScreenRect& area) {
    if (!Clip(area)) {
        Log::WarningF("Screen: safe area {},{} {}x{} refused", area.x, area.y, area.width,
                      area.height);
        return false;
    }
    // Compares clipped areas: on a 1080x1920 screen, going from no safe area to one of 2000x3000
    // at the origin still yields the whole screen, so nothing is raised.
    const ScreenRect before = SafeArea();
    safeArea_ = area;
    if (SafeArea() != before)
        Changed.Raise();
    return true;
}

void Screen::ResetSafeArea() {
    const ScreenRect before = SafeArea();
    safeArea_.reset();
    if (SafeArea() != before)
        Changed.Raise();
}

ScreenOrientation Screen::Orientation() const {
    return size_.y >= size_.x ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    // Swapping equal sides would change nothing, so a square screen stays portrait.
    if (orientation == Orientation() || size_.x == size_.y)
        return;
    SetSize(size_.y, size_.x);
}

bool Screen::SetDpi(float dpi) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(dpi > 0) || !std::isfinite(dpi)) {
        Log::WarningF("Screen: density {} refused", dpi);
        return false;
    }
    if (dpi == dpi_)
        return true;
    dpi_ = dpi;
    Changed.Raise();
    return true;
}

std::optional<ScreenRect> Screen::Clip(const ScreenRect& area) const {
    // NaN would slip past the emptiness test below.
    const bool finite = std::isfinite(area.x) && std::isfinite(area.y) &&
                        std::isfinite(area.width) && std::isfinite(area.height);
    if (!finite)
        return std::nullopt;
    const float left = std::max(area.x, 0.f);
    const float bottom = std::max(area.y, 0.f);
    // Measured from the unclipped edge: x -10 with width 100 leaves 0 to 90.
    const float right = std::min(area.x + area.width, static_cast<float>(size_.x));
    const float top = std::min(area.y + area.height, static_cast<float>(size_.y));
    if (right <= left || top <= bottom)
        return std::nullopt;
    return ScreenRect{left, bottom, right - left, top - bottom};
}

}  // namespace engine
