#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <string>

// A fade to a colour between two scenes: a full-screen overlay covers the screen, runs the
// caller's action (which switches scenes), and uncovers it once the next scene has loaded.
// The game offers it as a transition; nothing in the game's own flow uses it.
class FadeLoadScene {
public:
    FadeLoadScene() = delete;

    // Covers the screen in `col` at `multiplier` alpha a second, runs `actionComplete` once it
    // is covered, and uncovers it after the next scene load. Refused, with a log line, while a
    // fade runs.
    static void Fade(const std::string& scene, glm::vec4 col, float multiplier,
                     std::function<void()> actionComplete);
    // Marks the running fade as over.
    static void DoneFading();

    // True while a fade runs.
    inline static bool areWeFading = false;
};
