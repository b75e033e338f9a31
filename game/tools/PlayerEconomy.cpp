/*
 * Plays the levels in order, spending the gold on units before each fight, recording the state at
 * the fight, and then adding the level's payout. Gold in hand shrinks with purchases, while the
 * earned total only collects payouts.
 */
#include "game/tools/PlayerEconomy.h"

#include "game/gameplay/GameFormula.h"
#include "game/util/Gold.h"

std::vector<PlayerEconomy::AtFight> PlayerEconomy::Curve(int count) {
    std::vector<AtFight> curve;
    std::int64_t gold = 0;
    std::int64_t earned = 0;
    std::int64_t strength = 1;
    int boughtFuzzle = 1;
    int boughtTinbolt = 1;
    for (int level = 0; level < count; ++level) {
        for (;;) {
            // Prices are asked again after each purchase, as they depend on how many units the
            // line has bought.
            const std::int64_t fuzzle = GameFormula::GetUnitPrice(boughtFuzzle, level);
            const std::int64_t tinbolt = GameFormula::GetUnitPrice(boughtTinbolt, level);
            const bool melee = fuzzle <= tinbolt;
            const std::int64_t price = melee ? fuzzle : tinbolt;
            if (gold < price)
                break;
            gold -= price;
            ++(melee ? boughtFuzzle : boughtTinbolt);
            ++strength;
        }
        // Recorded before the payout, so the entry for level 0 has earned 0.
        curve.push_back({earned, strength});
        const std::int64_t payout = GameFormula::Earning(level, GameFormula::HasBonus(level));
        gold = Kelm::Gold::Add(gold, payout);
        earned = Kelm::Gold::Add(earned, payout);
    }
    return curve;
}
