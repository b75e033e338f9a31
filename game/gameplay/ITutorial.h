#pragma once

#include "engine/Behaviour.h"

// What the battle modes ask of the scene's first-run tutorial at the start of a level.
class ITutorial : public engine::Behaviour {
public:
    // True when a tutorial step owns this battle level (it then runs the shop and the start
    // button itself, so the battle mode leaves the board-full check off).
    virtual bool CheckTutorial() = 0;
    // True when this bonus level is the draw-mode tutorial, which plays the first bonus board.
    virtual bool CheckDrawModeTutorial() = 0;
};
