/*
 * Builds the settings and card collection pop-ups on the HUD canvas and connects each to its
 * button on the HUD. Each builder makes a popup, fills its panel with widgets, hands those widgets
 * to the component that runs them, and last adds the listener that shows the popup. The HUD's
 * button fields must be set before the builders run, because a null button simply gets no
 * listener. Settings also ties showing and hiding its popup to pausing and resuming the game,
 * while the collection takes its tabs and card count from the game database.
 */
#include "scenes/HudPanels.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "engine/Toggle.h"
#include "engine/ToggleGroup.h"
#include "engine/World.h"
#include "game/dialogs/BackObj.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/GameDatabase.h"
#include "game/ui/HapticShortcutToggle.h"
#include "game/ui/UICardSlot.h"
#include "game/ui/UICardsInventory.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISettings.h"
#include "game/ui/UISettingsToggle.h"
#include "scenes/UiParts.h"

namespace scenes {
namespace {

using glm::vec2;
using namespace ui;

constexpr int kCardColumns = 4;
constexpr float kCardScale = 0.85f;

// A switch with its caption on the left and the word of its state on the right.
engine::Toggle& SettingSwitch(engine::World& world, engine::SceneObject& panel,
                              const std::string& name, float y) {
    // The caption is centred at x 220 and 300 wide, so it ends at 370, clear of the switch, which
    // starts at 420.
    Label(world, panel, name + " Caption", {220.f, y}, {300.f, 100.f}, name, 56.f);
    engine::SceneObject& object = Widget(world, panel, name, {520.f, y}, {200.f, 96.f});
    object.AddComponent<engine::Image>();
    auto& toggle = object.AddComponent<engine::Toggle>();
    auto& pictures = object.AddComponent<UISettingsToggle>();
    pictures.toggle = toggle;
    // Both state words are built at the same spot, so they are readable only while one of the two
    // is hidden.
    pictures.toggleOnGraphic =
        Label(world, panel, name + " On", {700.f, y}, {140.f, 90.f}, "ON", 48.f, kGreen)
            .GetSceneObject();
    pictures.toggleOffGraphic =
        Label(world, panel, name + " Off", {700.f, y}, {140.f, 90.f}, "OFF", 48.f, kGrey)
            .GetSceneObject();
    auto& haptic = object.AddComponent<HapticShortcutToggle>();
    haptic.toggle = toggle;
    haptic.hapticType = engine::HapticKind::Selection;
    return toggle;
}

// One tab of the card collection: a plate with the line's name over a toggle of the group.
engine::Toggle& CardTab(engine::World& world, engine::SceneObject& panel,
                        engine::ToggleGroup& group, const std::string& caption, float x,
                        UICardsInventory& inventory) {
    engine::SceneObject& object =
        Widget(world, panel, caption + " Tab", {x, 1640.f}, {420.f, 110.f});
    // The tab object gets no image of its own here, so its plate is made the raycast target.
    Picture(world, object, "Plate", {210.f, 55.f}, {420.f, 110.f}, "ui_tab", kPlate)
        .SetRaycastTarget(true);
    // The caption goes into the inventory here while the caller stores the returned toggle, so one
    // call per tab keeps both lists at matching indices.
    inventory.tabTxt.emplace_back(
        Label(world, object, "Caption", {210.f, 55.f}, {400.f, 100.f}, caption, 56.f));
    auto& toggle = object.AddComponent<engine::Toggle>();
    toggle.SetGroup(&group);
    return toggle;
}

// The most levels any line has: the collection holds that many cards.
std::size_t LongestLine(const GameDatabase* db) {
    // A missing database gives 0 and null lines are skipped; lines of 6 and 8 levels give 8.
    std::size_t longest = 0;
    if (db)
        for (const auto& origin : db->championOrigins)
            if (origin)
                longest = std::max(longest, origin->upgradeTree.size());
    return longest;
}

}  // namespace

void SettingsPanel(engine::World& world, engine::SceneObject& canvas, UIManager& hud) {
    const Popup popup = MakePopup(world, canvas, "Settings Panel", {860.f, 900.f}, "SETTINGS");
    // The component sits on the canvas rather than the popup, so hiding the popup does not
    // deactivate it.
    UISettings& settings = canvas.AddComponent<UISettings>();
    settings.settingsPanel = *popup.root;
    settings.settingsButton = hud.settingsBtn;
    settings.pauseGamePanel = Label(world, *popup.panel, "Paused", {430.f, 700.f}, {800.f, 70.f},
                                    "GAME PAUSED", 44.f, kGrey)
                                  .GetSceneObject();
    settings.pauseGamePanel->SetActive(false);
    settings.soundToggle = SettingSwitch(world, *popup.panel, "Sound", 540.f);
    settings.vibrationToggle = SettingSwitch(world, *popup.panel, "Vibration", 380.f);
    engine::Button& resume = CloseButton(world, popup, "Resume", {430.f, 140.f}, "RESUME");
    settings.pauseButton = resume;

    // Opening pauses the game; closing in any way (the button, the back key) resumes it.
    engine::Ref<engine::SceneObject> panel = *popup.root;
    // The listener holds a checked reference to the popup and does nothing if it is gone. It also
    // stops when the popup is already showing, so a second click cannot pause the game again.
    if (hud.settingsBtn)
        hud.settingsBtn->onClick.AddEditorListener([panel, &settings] {
            if (!panel || panel->IsActiveSelf())
                return;
            panel->SetActive(true);
            settings.PauseGame();
        });
    // The result is used without a check, so MakePopup must have put a BackObj on the root.
    popup.root->GetComponent<Orvane::BackObj>()->actionDoOff = [&settings] {
        settings.ResumeGame();
    };
}

void CardsPanel(engine::World& world, engine::SceneObject& canvas, UIManager& hud) {
    const Popup popup = MakePopup(world, canvas, "Cards Panel", {1020.f, 1860.f}, "CHAMPIONS");
    UICardsInventory& inventory = popup.panel->AddComponent<UICardsInventory>();
    auto& group = popup.panel->AddComponent<engine::ToggleGroup>();
    const GameDatabase* db = GameDatabase::Instance();
    const std::size_t lines = db ? db->championOrigins.size() : 0;
    // The divisor is at least 1, so an empty or missing database does not divide by zero. Two
    // lines give 470 per tab, with centres at 275 and 745.
    const float tabWidth = 940.f / static_cast<float>(std::max<std::size_t>(lines, 1));
    for (std::size_t t = 0; t < lines; ++t) {
        // A null line still gets a tab, with an empty caption, so tab indices stay equal to
        // database indices.
        const ChampionOrigin* origin = db->championOrigins[t].Get();
        const float x = 40.f + tabWidth * (static_cast<float>(t) + 0.5f);
        inventory.tabToggles.emplace_back(
            CardTab(world, *popup.panel, group, origin ? origin->display_name : "", x, inventory));
    }
    // The bar starts centred under the first tab, matching the toggle switched on below.
    engine::Image& bar = Picture(world, *popup.panel, "Focus Bar", {40.f + tabWidth * 0.5f, 1575.f},
                                 {300.f, 12.f}, "", kGoldText);
    inventory.focusTabBar = bar.GetSceneObject().GetComponent<engine::RectTransform>();
    for (std::size_t i = 0; i < inventory.tabToggles.size(); ++i) {
        // The first tab is selected without notifying listeners, so the caption colours are set by
        // hand here.
        inventory.tabToggles[i]->SetIsOnWithoutNotify(i == 0);
        inventory.tabTxt[i]->SetColor(i == 0 ? inventory.tabTxtColorEnable
                                             : inventory.tabTxtColorDisable);
    }

    const vec2 cell{240.f, 285.f};
    for (std::size_t i = 0; i < LongestLine(db); ++i) {
        const auto column = static_cast<float>(i % kCardColumns);
        const auto row = static_cast<float>(i / kCardColumns);
        // Cards fill rows of four from the top left: the fifth, i = 4, has column 0 and row 1, so
        // its centre is (150, 1135).
        const vec2 centre{150.f + cell.x * column, 1420.f - cell.y * row};
        inventory.cards.emplace_back(
            Card(world, *popup.panel, fmt::format("Card {}", i + 1), centre, kCardScale));
    }
    CloseButton(world, popup, "Close", {510.f, 75.f}, "CLOSE");

    engine::Ref<engine::SceneObject> panel = *popup.root;
    // Unlike the settings button, this one only shows the popup and does not pause the game.
    if (hud.cardInvenBtn)
        hud.cardInvenBtn->onClick.AddEditorListener([panel] {
            if (panel)
                panel->SetActive(true);
        });
}

}  // namespace scenes
