#include "game/ui/UIResult.h"

#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "game/gameplay/GameFormula.h"
#include "game/ui/UIManager.h"
#include "game/util/Gold.h"

void UIResult::UpdateResult(std::int64_t damageDealt, std::int64_t damageRequire, bool bonus,
                            int gameLevel) {
    earnBase =
        damageRequire == 0
            ? 0
            : Kelm::Gold::Mul(GameFormula::Earning(gameLevel, bonus), damageDealt) / damageRequire;
    SetEarnedGold(earnBase);
    if (levelCompleteBonusTxt)
        levelCompleteBonusTxt->SetActive(bonus);
}

void UIResult::SetEarnedGold(std::int64_t gold) {
    if (earnedTxt)
        earnedTxt->SetText(UIManager::AbbreviationLongString(gold));
}
