/*
 * Builds the grid as pairs of lines, one upright and one across at each offset, and leaves the
 * drawing to the caller.
 */
#include "game/util/CanvasGraphicDesignGrid.h"

#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

std::vector<CanvasGraphicDesignGrid::Line> CanvasGraphicDesignGrid::Lines() const {
    if (!GetSceneObject().GetComponent<engine::Canvas>()) {
        engine::Log::Info("Canvas Graphic Design Grid should go on an object with a canvas!!");
        return {};
    }
    std::vector<Line> lines;
    if (gridSize <= 0)
        return lines;
    constexpr int kFarthest = 2000;
    // Starting at a multiple of the spacing makes the loop hit 0 exactly: a spacing of 7 runs from
    // -1995 to 1995.
    for (int offset = -(kFarthest / gridSize) * gridSize; offset <= kFarthest; offset += gridSize) {
        // The test is on the offset, not on a line count: at spacing 5, offsets 0 and 20 get 0.5,
        // while 5, 10 and 15 get 0.125.
        const float alpha = offset % 4 == 0 ? 0.5f : 0.125f;
        lines.push_back({offset, true, alpha});
        lines.push_back({offset, false, alpha});
    }
    return lines;
}
