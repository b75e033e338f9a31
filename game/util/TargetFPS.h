#pragma once

#include "engine/Behaviour.h"

// Sets the application's target frame rate when created.
class TargetFPS : public engine::Behaviour {
public:
    explicit TargetFPS(int framesPerSecond = 60) : fps(framesPerSecond) {}

protected:
    void OnCreate() override;

private:
    int fps;
};
