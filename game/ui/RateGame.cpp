#include "game/ui/RateGame.h"

#include "engine/Browser.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

void RateGame::RateUs() {
    GetWorld().GetService<engine::Browser>().Open(storeLink);
    Later();
}

void RateGame::Later() {
    if (ratePopup)
        ratePopup->SetActive(false);
}
