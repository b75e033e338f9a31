#include "game/gameplay/Champion.h"

#include <string>

#include "engine/Animator.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"
#include "engine/Slider.h"
#include "engine/TextLabel.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"

int Champion::Level() const {
    if (!soData || !soData->origin)
        return 0;
    const ChampionData* data = soData->origin->init_champion.Get();
    if (!data)
        return 0;
    int level = 1;
    while (data != soData.Get() && data->nextUpgrade) {
        data = data->nextUpgrade.Get();
        ++level;
    }
    return level;
}

bool Champion::CanUpgrade() const {
    return !soData || !soData->nextUpgrade;
}

bool Champion::IsSameOriginAndLevel(const Champion& a, const Champion& b) {
    return a.soData && a.soData == b.soData;
}

void Champion::DoDrag(bool status) {
    if (animator)
        animator->SetBool(anim_drag, status);
}

void Champion::DoLand() {
    if (animator)
        animator->SetTrigger(anim_land);
}

void Champion::SetActiveOutline(bool status) {
    if (outline)
        outline->SetEnabled(status);
}

void Champion::SetActiveHPBar(bool status) {
    if (hpBar)
        hpBar->GetSceneObject().SetActive(status);
}

void Champion::SetActiveLevelLabel(bool status) {
    if (levelLabel)
        levelLabel->GetSceneObject().SetActive(status);
}

void Champion::SetLevelLabel(int x) {
    if (levelLabel)
        levelLabel->SetText(std::to_string(x));
}

void Champion::OnFirstFrame() {
    SetActiveHPBar(false);
    SetLevelLabel(Level());
}
