#pragma once

#include <vector>

#include "engine/Behaviour.h"

// A layout aid for designers: a grey grid over a canvas, drawn by the window's design overlay.
class CanvasGraphicDesignGrid : public engine::Behaviour {
public:
    // One grid line, at an offset from the canvas centre, upright or across.
    struct Line {
        int offset;
        bool vertical;
        float alpha;
    };

    // The lines to draw: every gridSize canvas units out from the centre up to an offset of
    // 2000, stronger on every fourth. Without a canvas on the object it logs why and gives none.
    std::vector<Line> Lines() const;

    explicit CanvasGraphicDesignGrid(int spacing = 5) : gridSize(spacing) {}

private:
    int gridSize;
};
