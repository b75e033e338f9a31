#include "game/ui/RateGame.h"

#include "engine/Browser.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/dialogs/BackObj.h"

void RateGame::RateUs() {
    GetWorld().GetService<engine::Browser>().Open(storeLink);
    Later();
}

void RateGame::Later() {
    if (!ratePopup)
        return;
    // A prompt on the back stack closes as the back key would close it, leaving the stack.
    if (auto* back = ratePopup->GetComponent<Orvane::BackObj>())
        back->DoOff();
    else
        ratePopup->SetActive(false);
}
