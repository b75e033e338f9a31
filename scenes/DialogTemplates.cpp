/*
 * Holds the builders for the game's pop-up dialogs and notices and registers each under the
 * resource path it is loaded by. Registration builds no objects; a builder runs when its template
 * is instantiated. Each builder starts from DialogCanvas, and all but the toast add a dimmed cover
 * and titled panel through DialogPanel. Dialogs then get their component, whose fields are pointed
 * at the widgets just made. The settings dialog is returned active, while the others are returned
 * hidden and have to be shown by whoever creates them.
 */
#include "scenes/DialogTemplates.h"

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "engine/Toggle.h"
#include "engine/UiSystem.h"
#include "engine/World.h"
#include "game/dialogs/AdsNotAvailable.h"
#include "game/dialogs/BackObj.h"
#include "game/dialogs/ConsentDialog.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/InternetNotAvailable.h"
#include "game/dialogs/LoadingAdsCanvas.h"
#include "game/dialogs/RemoveAdsDialog.h"
#include "game/dialogs/SettingsDialog.h"
#include "scenes/UiParts.h"

namespace scenes {
namespace {

using glm::vec2;
using namespace ui;

constexpr glm::vec4 kSoftText{0.78f, 0.8f, 0.88f, 1.f};

// A canvas of its own on the dialog layer.
engine::SceneObject& DialogCanvas(engine::World& world, engine::SceneObject* parent,
                                  const std::string& name) {
    // With no parent the canvas becomes a top-level object of the world.
    engine::SceneObject& root =
        parent ? world.CreateObject(name, *parent) : world.CreateObject(name);
    // The layer name has to be among those RegisterDialogTemplates hands to the UI system; both
    // use kDialogLayer so they can't drift apart.
    root.AddComponent<engine::Canvas>().SetSortingLayerName(kDialogLayer);
    return root;
}

// A dimmed cover over the canvas holding a panel at the centre with a title, like a pop-up.
engine::SceneObject& DialogPanel(engine::World& world, engine::SceneObject& canvas, vec2 size,
                                 const std::string& title) {
    engine::SceneObject& cover = FullCover(world, canvas, "Cover");
    cover.AddComponent<engine::Image>().SetColor(kDim);
    // The panel is a child of the cover, and its centre (540, 960) is the middle of a 1080 by 1920
    // layout.
    engine::SceneObject& panel = Widget(world, cover, "Panel", {540.f, 960.f}, size);
    auto& plate = panel.AddComponent<engine::Image>();
    plate.SetSprite("ui_panel");
    plate.SetColor(kPanel);
    // The title hangs 90 below the panel's top edge whatever its height: a panel of 860 by 760
    // gets it at (430, 670). Callers place their own widgets in the same panel coordinates, so
    // they need to stay below that.
    Label(world, panel, "Title", {size.x * 0.5f, size.y - 90.f}, {size.x, 110.f}, title, 72.f,
          kGoldText);
    return panel;
}

// A switch of the settings dialog with the pictures of its two states.
engine::Toggle& ChoiceSwitch(engine::World& world, engine::SceneObject& panel,
                             const std::string& name, float y,
                             engine::Ref<engine::SceneObject>& off,
                             engine::Ref<engine::SceneObject>& on) {
    // The name serves both as the visible caption and as the stem of the object names, so changing
    // it changes the text on screen.
    Label(world, panel, name + " Caption", {220.f, y}, {300.f, 100.f}, name, 56.f);
    engine::SceneObject& object = Widget(world, panel, name, {520.f, y}, {200.f, 96.f});
    object.AddComponent<engine::Image>();
    auto& toggle = object.AddComponent<engine::Toggle>();
    // Starts switched on without raising the toggle's change event, so building the dialog doesn't
    // pass for a player's choice.
    toggle.SetIsOnWithoutNotify(true);
    // Both state labels sit on the same spot and are left active here; the dialog gets references
    // to them through the two out parameters so it can show the one that fits. The parameters
    // share a type and come in the order off, on, so swapped arguments would still compile.
    on = Label(world, panel, name + " On", {700.f, y}, {140.f, 90.f}, "ON", 48.f, kGreen)
             .GetSceneObject();
    off = Label(world, panel, name + " Off", {700.f, y}, {140.f, 90.f}, "OFF", 48.f, kGrey)
              .GetSceneObject();
    return toggle;
}

// ChoiceSwitch returns the toggle and fills the dialog's two graphic fields on the way, so the
// component has to exist before the switches are made. The rows stand 160 apart, at 480 and 320,
// between the title at 670 and the button at 110.
engine::SceneObject& SettingDialog(engine::World& world, engine::SceneObject* parent) {
    engine::SceneObject& root = DialogCanvas(world, parent, "Setting Dialog");
    engine::SceneObject& panel = DialogPanel(world, root, {860.f, 760.f}, "SETTINGS");
    auto& dialog = root.AddComponent<Orvane::SettingsDialog>();
    dialog.mainPanel = panel.GetComponent<engine::RectTransform>();
    dialog.soundToggle = ChoiceSwitch(world, panel, "Sound", 480.f, dialog.soundToggleOffGraphic,
                                      dialog.soundToggleOnGraphic);
    dialog.vibrationToggle =
        ChoiceSwitch(world, panel, "Vibration", 320.f, dialog.vibrationToggleOffGraphic,
                     dialog.vibrationToggleOnGraphic);
    // The back component is given the DONE button as its close button, tying the back key to the
    // same way out.
    auto& back = root.AddComponent<Orvane::BackObj>();
    back.closeBtn =
        ButtonWidget(world, panel, "Close", {430.f, 110.f}, {420.f, 120.f}, kGreen, "DONE");
    ButtonSounds(world, root);
    return root;
}

// Shares its name with the component class, which is why that one is always written with its
// Orvane qualifier. The three buttons step down the 980 high panel at 450, 300 and 140, each
// shorter than the one above, and are handed to the component, which is where their presses are
// dealt with.
engine::SceneObject& ConsentDialog(engine::World& world, engine::SceneObject* parent) {
    engine::SceneObject& root = DialogCanvas(world, parent, "Consent Dialog");
    engine::SceneObject& panel = DialogPanel(world, root, {900.f, 980.f}, "YOUR CHOICE");
    auto& dialog = root.AddComponent<Orvane::ConsentDialog>();
    dialog.mainPanel = panel.GetComponent<engine::RectTransform>();
    Label(world, panel, "Question", {450.f, 700.f}, {820.f, 100.f},
          "May we show you ads picked for you?", 44.f);
    Label(world, panel, "Detail", {450.f, 610.f}, {820.f, 80.f}, "You can play either way.", 38.f,
          kGrey);
    dialog.buttonYes =
        ButtonWidget(world, panel, "Yes", {450.f, 450.f}, {520.f, 120.f}, kGreen, "YES, PLEASE");
    dialog.buttonNo =
        ButtonWidget(world, panel, "No", {450.f, 300.f}, {520.f, 110.f}, kGrey, "NO, THANKS", 46.f);
    dialog.buttonPrivacyPolicy = ButtonWidget(world, panel, "Privacy Policy", {450.f, 140.f},
                                              {420.f, 80.f}, kPlate, "Privacy policy", 38.f);
    ButtonSounds(world, root);
    // The question wants an answer: the back key leaves it open.
    root.AddComponent<Orvane::BackObj>().allowBack = false;
    // Made hidden: the caller shows it when the question is due.
    root.SetActive(false);
    return root;
}

// The HUD's no-ads button asks first: removing the advertisements is for good.
engine::SceneObject& RemoveAdsDialog(engine::World& world, engine::SceneObject* parent) {
    engine::SceneObject& root = DialogCanvas(world, parent, "Remove Ads Dialog");
    engine::SceneObject& panel = DialogPanel(world, root, {900.f, 900.f}, "NO MORE ADS?");
    auto& dialog = root.AddComponent<Orvane::RemoveAdsDialog>();
    dialog.mainPanel = panel.GetComponent<engine::RectTransform>();
    Label(world, panel, "Question", {450.f, 640.f}, {820.f, 100.f},
          "No more ads between levels, no banner.", 42.f);
    Label(world, panel, "Detail", {450.f, 550.f}, {820.f, 80.f},
          "Videos for free units and bigger payouts stay.", 36.f, kSoftText);
    dialog.buttonYes =
        ButtonWidget(world, panel, "Yes", {450.f, 380.f}, {520.f, 120.f}, kGreen, "REMOVE ADS");
    dialog.buttonNo =
        ButtonWidget(world, panel, "No", {450.f, 220.f}, {520.f, 110.f}, kGrey, "KEEP THEM", 46.f);
    ButtonSounds(world, root);
    // Neither a close button nor allowBack is set, so BackObj keeps its defaults here, unlike in
    // the consent dialog.
    root.AddComponent<Orvane::BackObj>();
    root.SetActive(false);
    return root;
}

// A toast in the middle of the screen that lets presses through.
engine::SceneObject& AdsNotAvailableNotice(engine::World& world, engine::SceneObject* parent) {
    // No cover is made, so the screen around the toast is neither dimmed nor blocked. The plate
    // and message are centred at (410, 65), half of the toast's 820 by 130.
    engine::SceneObject& root = DialogCanvas(world, parent, "Ads Not Available");
    engine::SceneObject& toast = Widget(world, root, "Toast", {540.f, 1160.f}, {820.f, 130.f});
    Picture(world, toast, "Plate", {410.f, 65.f}, {820.f, 130.f}, "ui_plate", kPlate);
    Label(world, toast, "Message", {410.f, 65.f}, {800.f, 110.f},
          "No video available right now. Try again later!", 42.f);
    root.SetActive(false);
    return root;
}

// A notice over the whole screen that swallows every press until it goes.
engine::SceneObject& BlockingNotice(engine::World& world, engine::SceneObject* parent,
                                    const std::string& name, const std::string& title,
                                    const std::string& message) {
    engine::SceneObject& root = DialogCanvas(world, parent, name);
    // DialogCanvas has just added the canvas, so the lookup finds it. The order of 500 lifts the
    // notice over dialogs on the same layer, which set no order of their own.
    root.GetComponent<engine::Canvas>()->SetSortingOrder(500);
    // The panel has no button, so the player can't dismiss the notice from here; the code that
    // shows it also has to hide it.
    engine::SceneObject& panel = DialogPanel(world, root, {860.f, 520.f}, title);
    Label(world, panel, "Message", {430.f, 230.f}, {800.f, 160.f}, message, 42.f);
    root.SetActive(false);
    return root;
}

// Wraps a builder taking a world and an optional parent into a template. The builder is copied
// into the stored callable, so a lambda passed as a temporary is fine. The name given here labels
// the template only; the object's name comes from the builder, so the two are spelled out
// separately.
template <class Build>
engine::Template<engine::SceneObject> MakeTemplate(const std::string& name, Build build) {
    // The return type is written out because a lambda would otherwise drop the reference and try
    // to return the object by value.
    return {name,
            [build](engine::World& world, engine::SceneObject* parent) -> engine::SceneObject& {
                return build(world, parent);
            }};
}

}  // namespace

// Has to run before any dialog or notice is loaded by its path, and needs the world's UiSystem and
// Resources services to be there already.
void RegisterDialogTemplates(engine::World& world) {
    // Listed from back to front: the dialog layer comes after "Default" so that it draws above it.
    world.GetService<engine::UiSystem>().SetSortingLayers({"Default", kDialogLayer});
    auto& resources = world.GetService<engine::Resources>();
    resources.Register(Orvane::DialogPaths::SETTING_DIALOG,
                       MakeTemplate("Setting Dialog", SettingDialog));
    resources.Register(Orvane::DialogPaths::CONSENT_DIALOG,
                       MakeTemplate("Consent Dialog", ConsentDialog));
    resources.Register(Orvane::DialogPaths::REMOVE_ADS_DIALOG,
                       MakeTemplate("Remove Ads Dialog", RemoveAdsDialog));
    resources.Register(Orvane::AdsNotAvailable::RESOURCE_PATH,
                       MakeTemplate("Ads Not Available", AdsNotAvailableNotice));
    // BlockingNotice takes three texts beyond the world and parent, so a lambda fixes them to fit
    // the two-argument form MakeTemplate calls.
    resources.Register(
        Orvane::InternetNotAvailable::RESOURCE_PATH,
        MakeTemplate("Internet Not Available",
                     [](engine::World& w, engine::SceneObject* parent) -> engine::SceneObject& {
                         return BlockingNotice(w, parent, "Internet Not Available", "NO INTERNET",
                                               "Check your connection: the game goes on as "
                                               "soon as you are back online.");
                     }));
    // The same blocking notice with other words; only the path, object name and texts differ from
    // the offline one.
    resources.Register(
        Orvane::LoadingAdsCanvas::RESOURCE_PATH,
        MakeTemplate("Loading Ads",
                     [](engine::World& w, engine::SceneObject* parent) -> engine::SceneObject& {
                         return BlockingNotice(w, parent, "Loading Ads", "LOADING",
                                               "Your video is on its way...");
                     }));
}

}  // namespace scenes
