#pragma once

#include "engine/Event.h"

namespace Orvane {

// What the app-open advertisements need of the loading screen: its progress reports, and a
// way to let it end without waiting out its minimum time. The loading screen's behaviour
// implements it.
class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;

    // Raised with the load's progress (0 to 1) on every report.
    virtual engine::Event<float>& LoadingProgress() = 0;
    // Lets the loading screen go as soon as the scene is ready.
    virtual void SkipMinLoadingTime() = 0;
};

}  // namespace Orvane
