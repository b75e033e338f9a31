#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"

class GPExecutor;
class GPMergeDraw;
class UINumberSelect;
namespace engine {
class Toggle;
}

// The draw-mode tool in a designer's copy of the bonus scene: a number selector steps through
// the draw battle mode's boards and a toggle switches the path line; each choice replays the
// scene with it. The choices hold across the reloads for as long as the game runs.
class DrawModeTool : public engine::Behaviour {
public:
    // The selector's range: the draw battle mode's boards.
    void LoadLevelDatabase();
    // Picks board x and replays the scene with it.
    void SelectLevel(int x);
    // Shows or hides the path line, now and after the next reloads.
    void OnDrawLineChange(bool status);

    static inline int selectingLevel = 0;  // the board chosen, across reloads
    static inline bool isDrawLine = true;  // the line setting chosen, across reloads
    engine::Ref<GPExecutor> exe;
    engine::Ref<GPMergeDraw> gp;
    engine::Ref<UINumberSelect> levelSelect;
    engine::Ref<engine::Toggle> drawLineToggle;
    int toolSceneIndex = 0;  // this scene's build index, where every next level leads back

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
};
