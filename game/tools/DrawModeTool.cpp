/*
 * Connects a number selector and a toggle to the draw battle mode. Both choices are static, so
 * they outlast the replay that SelectLevel asks for, and OnCreate hands them to the new scene's
 * objects.
 */
#include "game/tools/DrawModeTool.h"

#include "engine/Toggle.h"
#include "game/gameplay/GPExecutor.h"
#include "game/gameplay/GPMergeDraw.h"
#include "game/gameplay/MergeDraw.h"
#include "game/tools/UINumberSelect.h"
#include "game/util/RoutineUtils.h"

void DrawModeTool::OnCreate() {
    if (gp) {
        gp->overrideByTool = true;
        gp->toolLevel = selectingLevel;
    }
    if (exe) {
        exe->gameplaySceneIndex = toolSceneIndex;
        exe->bonusLevelSceneIndex = toolSceneIndex;
    }
    if (levelSelect) {
        // Set before the listener is added, so showing the stored number does not itself call
        // SelectLevel and replay the scene.
        levelSelect->ChangeNumber(selectingLevel);
        levelSelect->onSelectNumber.AddListener(this, &DrawModeTool::SelectLevel);
    }
    if (drawLineToggle) {
        drawLineToggle->SetIsOnWithoutNotify(isDrawLine);
        drawLineToggle->onValueChanged.AddListener(this, &DrawModeTool::OnDrawLineChange);
    }
}

void DrawModeTool::OnFirstFrame() {
    LoadLevelDatabase();
    // The draw board is built on this same first frame; the end of the frame reaches it.
    StartRoutine(Kelm::RoutineUtils::DoNextFrame([tool = engine::Ref<DrawModeTool>(*this)] {
        // The tool may be gone by the time this runs, hence the Ref check.
        if (tool)
            tool->OnDrawLineChange(isDrawLine);
    }));
}

void DrawModeTool::LoadLevelDatabase() {
    if (levelSelect && gp)
        levelSelect->maxIndex = static_cast<int>(gp->playerPositioning.size());
}

void DrawModeTool::SelectLevel(int x) {
    // Stored before the replay, because the next OnCreate reads it.
    selectingLevel = x;
    if (GPExecutor* executor = GPExecutor::Instance())
        executor->Replay();
}

void DrawModeTool::OnDrawLineChange(bool status) {
    isDrawLine = status;
    if (gp && gp->drawBoard)
        gp->drawBoard->isDrawLine = status;
}
