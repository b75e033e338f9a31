#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class CanvasGroup;
class Image;
class Scene;
enum class LoadMode;
}  // namespace engine

// The overlay of a fade (FadeLoadScene::Fade makes it): it keeps its object across scene loads,
// raises its alpha until the screen is covered, runs the completion there, and lowers it again
// once a scene has loaded, then goes.
class Fader : public engine::Behaviour {
public:
    // The completion to run once the screen is covered; set before the first frame.
    std::function<void()> actionComplete;

    // Start fading on the first frame.
    bool start = false;
    // Alpha change per second.
    float fadeDamp = 0.f;
    // The scene the caller named.
    std::string fadeScene;
    // 0 clear, 1 covered.
    float alpha = 0.f;
    glm::vec4 fadeColor{0.f, 0.f, 0.f, 1.f};
    // False while covering, true while uncovering.
    bool isFadeIn = false;
    engine::Ref<engine::CanvasGroup> myCanvas;
    engine::Ref<engine::Image> bg;
    // Game time of the latest fading step.
    float lastTime = 0.f;
    // The completion has run.
    bool startedLoading = false;

protected:
    // Keeps the object across scene loads, takes the canvas group and the image, and starts
    // fading.
    void OnFirstFrame() override;
    // Listens for scene loads while enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    // One fading pass: covers, runs the completion, then uncovers once a scene has loaded.
    engine::Routine FadeIt();
    // A scene has loaded: uncover, with a second pass alongside the first.
    void OnSceneLoaded(engine::Scene& scene, engine::LoadMode mode);

    engine::ListenerToken sceneLoaded_;
    int running_ = 0;  // fading passes still running
};
