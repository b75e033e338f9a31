/*
 * Switches the advertisement loading overlay on, creating it if needed, and off.
 */
#include "game/dialogs/LoadingAdsCanvas.h"

namespace Orvane {

void LoadingAdsCanvas::ShowLoading() {
    Setup();
    if (obj)
        obj->SetActive(true);
}

void LoadingAdsCanvas::HideLoading() {
    if (obj)
        obj->SetActive(false);
}

}  // namespace Orvane
