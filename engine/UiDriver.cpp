/*
 * Turns a click request into two pointer samples, a press and then a release at one point, and
 * hands them to a sink.
 */
#include "engine/UiDriver.h"

#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

namespace engine {

// The sink keeps a reference, so the UI system must outlive the driver.
UiDriver::UiDriver(UiSystem& ui)
    : sink_([&ui](const PointerSample& sample) { ui.ProcessPointer(sample); }) {}

UiDriver::UiDriver(Sink sink) : sink_(std::move(sink)) {}

bool UiDriver::Click(const Behaviour& widget) {
    const auto* rect = widget.GetSceneObject().GetComponent<RectTransform>();
    if (!rect) {
        Log::WarningF("UI click on {}: it has no RectTransform", widget.ToString());
        return false;
    }
    const glm::vec2 centre = rect->ScreenRect().Center();
    const Rect screen{glm::vec2(0.f), widget.GetWorld().GetService<UiSystem>().ScreenSize()};
    if (!screen.Contains(centre)) {
        Log::WarningF("UI click on {}: its centre ({}, {}) is off the screen", widget.ToString(),
                      centre.x, centre.y);
        return false;
    }
    ClickAt(centre);
    // True means the centre was on the screen, not that the widget got the click: a graphic in
    // front may have taken it.
    return true;
}

void UiDriver::ClickAt(glm::vec2 screenPoint) {
    if (!sink_)
        return;
    sink_(PointerSample{screenPoint, true, false, true});
    sink_(PointerSample{screenPoint, false, true, false});
}

}  // namespace engine
