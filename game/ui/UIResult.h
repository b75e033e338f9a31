#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class SceneObject;
class TextLabel;
}  // namespace engine

// The panel that pays out a fight's gold. The battle mode fills it with the base amount; the
// payout buttons and the multiplier wheel come with the rest of the HUD.
class UIResult : public engine::Behaviour {
public:
    enum class ResultType : std::int32_t { LOSE = 0, WIN = 1 };

    // Computes the base amount: the level's earning times the share of the damage dealt, in
    // 64-bit integers, the product first and the quotient truncated; 0 when nothing was required.
    void UpdateResult(std::int64_t damageDealt, std::int64_t damageRequire, bool bonus,
                      int gameLevel);
    // Shows an amount on the earned label.
    void SetEarnedGold(std::int64_t gold);

    ResultType result = ResultType::WIN;
    engine::Ref<engine::TextLabel> earnedTxt;
    engine::Ref<engine::SceneObject> levelCompleteBonusTxt;  // optional: shown when a bonus paid
    std::int64_t earnBase = 0;                               // the base amount of this result
};
