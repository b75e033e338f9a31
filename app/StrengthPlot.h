#pragma once

#include <string>
#include <vector>

#include "app/StrengthRun.h"

namespace app {

// The difficulty curve as an SVG picture a browser opens: against the level as the player sees
// it, the strength that wins it (measured), the quick estimate of its enemy board, and the
// strength a player without ads can afford by then, all in level-1 champions. The strength axis
// is logarithmic when the values span more than a factor of 50 (a 0 then sits on the bottom
// edge); a level that even the strongest board lost leaves a gap in the measured curve.
std::string StrengthPlot(const std::vector<LevelStrength>& rows);

}  // namespace app
