/*
 * Fits a panel to the part of the screen that is free of cut-outs by setting its anchors. The
 * first frame finds the panel and applies the area; later frames do so again only when the screen
 * size has changed. The area is the one the screen reports, or in a device preview of a known
 * size, one scaled from a table of fractions. The last area, size and orientation are kept, so an
 * unchanged state costs no new layout.
 */
#include "game/ui/MSafeArea.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace {

// A fraction of a side in pixels, as the single-precision value the table is kept in.
constexpr float Of(float part, float whole) {
    return part / whole;
}

}  // namespace

// Each device has two rectangles, portrait then landscape, as x, y, width and height in fractions
// of the screen. For iPhoneX in portrait, y 102 and height 2202 of 2436 leave 132 pixels free at
// the far end.
MSafeArea::SafeAreas MSafeArea::SimulatedAreas(SimDevice device) {
    switch (device) {
        case SimDevice::iPhoneX:
            return {{{0.f, Of(102, 2436), 1.f, Of(2202, 2436)},
                     {Of(132, 2436), Of(63, 1125), Of(2172, 2436), Of(1062, 1125)}}};
        case SimDevice::iPhoneXsMax:
            return {{{0.f, Of(102, 2688), 1.f, Of(2454, 2688)},
                     {Of(132, 2688), Of(63, 1242), Of(2424, 2688), Of(1179, 1242)}}};
        case SimDevice::Pixel3XL_LSL:
            return {{{0.f, 0.f, 1.f, Of(2789, 2960)}, {0.f, 0.f, Of(2789, 2960), 1.f}}};
        case SimDevice::Pixel3XL_LSR:
            return {{{0.f, 0.f, 1.f, Of(2789, 2960)}, {Of(171, 2960), 0.f, Of(2789, 2960), 1.f}}};
        case SimDevice::None:
            break;
    }
    return {{{0.f, 0.f, 1.f, 1.f}, {0.f, 0.f, 1.f, 1.f}}};
}

void MSafeArea::OnFirstFrame() {
    Panel = GetSceneObject().GetComponent<engine::RectTransform>();
    if (!Panel) {
        engine::Log::Error("Cannot apply safe area - no RectTransform found on " +
                           GetSceneObject().GetName());
        // Destroys the whole scene object, not just this component.
        GetSceneObject().Destroy();
        return;
    }
    currentResolution = glm::vec2(GetScreen().Size());
    Refresh();
}

void MSafeArea::OnFrame() {
    if (!Panel)
        return;
    const glm::vec2 size(GetScreen().Size());
    if (size == currentResolution)
        return;
    Refresh();
    currentResolution = size;
}

void MSafeArea::Refresh() {
    const engine::ScreenRect s = GetSafeArea();
    const engine::Screen& screen = GetScreen();
    // Size and orientation count as well as the area: anchors are fractions, so the same rectangle
    // on another screen size needs new ones.
    if (s == LastSafeArea && screen.Size() == LastScreenSize &&
        LastOrientation == screen.Orientation())
        return;
    LastScreenSize = screen.Size();
    LastOrientation = screen.Orientation();
    ApplySafeArea(s);
}

MSafeArea::SimDevice MSafeArea::GetSim() const {
    const glm::ivec2 size = GetScreen().Size();
    // Only an exact match in pixels, width and height in this order, picks a device.
    if (size == iPhoneXSize)
        return SimDevice::iPhoneX;
    if (size == iPhoneXsMaxSize)
        return SimDevice::iPhoneXsMax;
    if (size == Pixel3XLSize)
        return SimDevice::Pixel3XL_LSL;
    return SimDevice::None;
}

engine::ScreenRect MSafeArea::GetSafeArea() {
    const engine::Screen& screen = GetScreen();
    const engine::ScreenRect reported = screen.SafeArea();
    Sim = GetSim();
    // None has to leave here, since the switch's default would give it a device's table.
    if (!screen.IsDevicePreview() || Sim == SimDevice::None)
        return reported;
    const SafeAreas* table = nullptr;
    switch (Sim) {
        case SimDevice::iPhoneX:
            table = &NSA_iPhoneX;
            break;
        case SimDevice::iPhoneXsMax:
            table = &NSA_iPhoneXsMax;
            break;
        case SimDevice::Pixel3XL_LSL:
            table = &NSA_Pixel3XL_LSL;
            break;
        default:
            table = &NSA_Pixel3XL_LSR;
            break;
    }
    const auto width = static_cast<float>(screen.Width());
    const auto height = static_cast<float>(screen.Height());
    // A square screen takes the landscape entry.
    const engine::ScreenRect& n = (*table)[screen.Width() < screen.Height() ? 0 : 1];
    return {n.x * width, n.y * height, n.width * width, n.height * height};
}

void MSafeArea::ApplySafeArea(engine::ScreenRect r) {
    // Stored before the Conform flags change r, because Refresh compares it with the unmodified
    // area.
    LastSafeArea = r;
    const engine::Screen& screen = GetScreen();
    const auto width = static_cast<float>(screen.Width());
    const auto height = static_cast<float>(screen.Height());
    if (!ConformX) {
        r.x = 0;
        r.width = width;
    }
    if (!ConformY) {
        r.y = 0;
        r.height = height;
    }
    // A side of zero would divide by zero. On a 1000 by 2000 screen, y 100 and height 1800 give
    // vertical anchors 0.05 and 0.95.
    if (Panel && width > 0 && height > 0)
        Panel->SetAnchors({r.x / width, r.y / height},
                          {(r.x + r.width) / width, (r.y + r.height) / height});
    if (Logging)
        engine::Log::Info(fmt::format(
            "New safe area applied to {}: x={}, y={}, w={}, h={} on full extents w={}, h={}",
            GetSceneObject().GetName(), r.x, r.y, r.width, r.height, screen.Width(),
            screen.Height()));
}

engine::Screen& MSafeArea::GetScreen() const {
    return GetWorld().GetService<engine::Screen>();
}
