#pragma once

#include <vector>

#include "engine/Object.h"
#include "engine/Template.h"
#include "game/gameplay/GPMerge.h"

class MergeDraw;

// The bonus scene's gameplay mode. The player's side is a draw board full of level-1
// champions; one drawn path merges into a strong champion, and the moment it is ready the
// fight starts on its own against a layout of stronger enemies. The fight, its end and the
// result panel are the battle mode's, except that a won bonus level never offers another one
// and the level counter moves on only through the result panel. The player's saved board is
// neither read nor written here.
class GPMergeDraw : public GPMerge {
public:
    using DrawTemplate = engine::Template<MergeDraw>;

    // Builds the draw board of the level's bonus record (the first record for the draw-mode
    // tutorial), fills its active slots, builds the enemies and the scenery, primes the HUD.
    void OnInitializationGame() override;

    // The board template this level plays: the tool's or test choice, else the level's record.
    const DrawTemplate* ChosenTemplate(bool tutorialDue) const;

    bool overrideByTool = false;  // set by the draw-mode tool: plays playerPositioning[toolLevel]
    int toolLevel = 0;
    std::vector<DrawTemplate> playerPositioning;  // boards for test and tool use
    std::vector<DrawTemplate> enemyPositioning;   // enemy layouts; the first one is used
    engine::Ref<MergeDraw> drawBoard;             // the draw board built for this level
    engine::Ref<MergeDraw> enemyLayout;           // the enemy layout built for this level

protected:
    bool OffersBonusLevel(int level) const override;
};
