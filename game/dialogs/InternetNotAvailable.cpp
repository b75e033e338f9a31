/*
 * Toggles the offline notice and sends a message on each change, false for lost and true for
 * regained.
 */
#include "game/dialogs/InternetNotAvailable.h"

#include "game/core/GameMessages.h"
#include "game/core/GameUtils.h"

namespace Orvane {

void InternetNotAvailable::ShowLoading() {
    Setup();
    if (!obj || obj->IsActiveSelf())
        return;
    obj->SetActive(true);
    GameUtils::RaiseMessage(GameMessages::InternetMessage{false});
}

void InternetNotAvailable::HideLoading() {
    // No Setup here: a notice never made has nothing to hide.
    if (!obj || !obj->IsActiveSelf())
        return;
    obj->SetActive(false);
    GameUtils::RaiseMessage(GameMessages::InternetMessage{true});
}

}  // namespace Orvane
