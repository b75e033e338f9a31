#pragma once

#include <glm/glm.hpp>

#include <array>
#include <optional>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Screen.h"

namespace engine {
class RectTransform;
}

// Fits a full-screen UI panel to the screen's safe area (what notches, rounded corners and
// system bars leave free) and refits when the screen changes size. In the device preview, at the
// exact pixel size of a known phone, it uses that phone's safe area from its own table, so
// layouts can be checked without the phone.
class MSafeArea : public engine::Behaviour {
public:
    enum class SimDevice {
        None = 0,
        iPhoneX = 1,
        iPhoneXsMax = 2,
        Pixel3XL_LSL = 3,
        Pixel3XL_LSR = 4
    };
    // Safe areas as fractions of the screen (x, y, width, height; origin bottom-left): element 0
    // portrait, element 1 landscape.
    using SafeAreas = std::array<engine::ScreenRect, 2>;

    // The phones' portrait pixel sizes that select them.
    static constexpr glm::ivec2 kIPhoneXSize{1125, 2436};
    static constexpr glm::ivec2 kIPhoneXsMaxSize{1242, 2688};
    static constexpr glm::ivec2 kPixel3XLSize{1440, 2960};

    // The table's safe areas of a phone (the whole screen for None).
    static SafeAreas SimulatedAreas(SimDevice device);

    // Fits the panel again when the safe area, the size or the orientation changed.
    void Refresh();
    // The phone whose portrait size the screen has exactly, or None.
    SimDevice GetSim() const;
    // The reported safe area, or in the device preview the simulated phone's, in pixels.
    engine::ScreenRect GetSafeArea();
    // Sets the panel's anchors to a safe area in pixels.
    void ApplySafeArea(engine::ScreenRect r);

    inline static SimDevice Sim = SimDevice::None;  // the simulated phone last chosen
    SafeAreas NSA_iPhoneX = SimulatedAreas(SimDevice::iPhoneX);
    glm::ivec2 iPhoneXSize = kIPhoneXSize;
    SafeAreas NSA_iPhoneXsMax = SimulatedAreas(SimDevice::iPhoneXsMax);
    glm::ivec2 iPhoneXsMaxSize = kIPhoneXsMaxSize;
    SafeAreas NSA_Pixel3XL_LSL = SimulatedAreas(SimDevice::Pixel3XL_LSL);
    glm::ivec2 Pixel3XLSize = kPixel3XLSize;
    SafeAreas NSA_Pixel3XL_LSR = SimulatedAreas(SimDevice::Pixel3XL_LSR);  // never chosen alone
    glm::vec2 currentResolution{0.f};  // the screen size seen on the last frame
    engine::Ref<engine::RectTransform> Panel;
    engine::ScreenRect LastSafeArea{};  // the area last applied, in pixels
    glm::ivec2 LastScreenSize{0};
    // None until the first fit, so the first check always applies.
    std::optional<engine::ScreenOrientation> LastOrientation;
    bool ConformX = true;  // fit the left and right edges
    bool ConformY = true;  // fit the bottom and top edges
    bool Logging = false;  // log every applied area

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Screen& GetScreen() const;
};
