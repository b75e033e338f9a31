#pragma once

#include <string>

#include "game/core/OrvaneSingleton.h"

namespace Orvane {

class ConsentDialog;
class SettingsDialog;

// Where the dialog templates are among the game's resources.
namespace DialogPaths {
inline constexpr const char* SETTING_DIALOG = "UI/SettingDialog";
inline constexpr const char* CONSENT_DIALOG = "UI/ConsentDialog";
inline constexpr const char* REMOVE_ADS_DIALOG = "UI/RemoveAdsDialog";
}  // namespace DialogPaths

// Opens the two standard dialogs and holds the privacy-policy address. A persistent singleton.
class DialogManager : public Singleton<DialogManager> {
public:
    // Shows the settings dialog, made from its template when needed.
    void OpenSettingsGame();
    // Shows the consent question, made from its template when needed.
    void OpenConsentFlow();
    // The settings dialog, made when needed but not shown; nullptr without its template.
    Orvane::SettingsDialog* SettingsDialog() const;
    // The consent dialog, made when needed but left hidden; nullptr without its template.
    Orvane::ConsentDialog* ConsentDialog() const;

    std::string policyLink;  // the privacy-policy address, a setting of the build
};

}  // namespace Orvane
