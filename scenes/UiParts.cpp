/*
 * Builds the game's UI out of world objects: Widget makes a child with a rectangle, and pictures,
 * labels, buttons, panels and cards add components and further children to it. MakePopup builds a
 * hidden cover with a panel, and CloseButton puts a button on that panel and passes the pop-up to
 * Closable, which adds the show and hide clips and the motion they trigger. ButtonSounds walks the
 * buttons that already stand under a canvas, so it has to run after the last of them is made.
 * Nothing is remembered here between calls; the world holds the objects.
 */
#include "scenes/UiParts.h"

#include <memory>

#include "engine/AnimationClip.h"
#include "engine/AnimationEventRelay.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/ClipPlayer.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "game/dialogs/BackObj.h"
#include "game/ui/HapticShortcutButton.h"
#include "game/ui/MSafeArea.h"
#include "game/ui/SFXChild.h"
#include "game/ui/SFXGroup.h"
#include "game/ui/UICardSlot.h"
#include "scenes/GameClips.h"

namespace scenes::ui {

using glm::vec2;
using glm::vec4;

namespace {

// Pop-ups show and hide quickly, in real time, so they work while the game is paused.
constexpr float kShowSeconds = 0.2f;
constexpr float kHideSeconds = 0.15f;
constexpr float kPoppedScale = 0.9f;  // a pop-up's panel grows from this and shrinks to it
// These names tie the events placed on the clips in Closable to the relay handlers there, so both
// sides have to use the same constant.
constexpr const char* kPopIn = "PopIn";
constexpr const char* kPopOut = "PopOut";
constexpr vec4 kLockShade{0.04f, 0.04f, 0.08f, 0.6f};

}  // namespace

// A widget object placed by its centre in its UI parent's units from the parent's bottom-left.
engine::SceneObject& Widget(engine::World& world, engine::SceneObject& parent,
                            const std::string& name, vec2 centre, vec2 size) {
    engine::SceneObject& object = world.CreateObject(name, parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    // With both anchors on the parent's bottom-left corner the anchors span no area, so the size
    // delta is the full size and the position is an offset from that corner.
    rect.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    return object;
}

// A picture that lets presses through to what lies below it.
engine::Image& Picture(engine::World& world, engine::SceneObject& parent, const std::string& name,
                       vec2 centre, vec2 size, const std::string& sprite, vec4 color) {
    auto& image = Widget(world, parent, name, centre, size).AddComponent<engine::Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

engine::TextLabel& Label(engine::World& world, engine::SceneObject& parent, const std::string& name,
                         vec2 centre, vec2 size, const std::string& text, float fontSize,
                         vec4 color) {
    auto& label = Widget(world, parent, name, centre, size).AddComponent<engine::TextLabel>();
    label.SetRaycastTarget(false);
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    return label;
}

// A button drawn as a coloured plate with a caption (none when empty).
engine::Button& ButtonWidget(engine::World& world, engine::SceneObject& parent,
                             const std::string& name, vec2 centre, vec2 size, vec4 color,
                             const std::string& caption, float fontSize) {
    engine::SceneObject& object = Widget(world, parent, name, centre, size);
    // The plate keeps its raycast target, unlike a Picture, because it is what receives the press.
    // The caption over it is a Label, which lets presses through to the plate.
    auto& plate = object.AddComponent<engine::Image>();
    plate.SetSprite("ui_button");
    plate.SetColor(color);
    // The caption fills the plate and sits at its middle: on a 420 x 120 button its centre is
    // {210, 60}.
    if (!caption.empty())
        Label(world, object, "Caption", size * 0.5f, size, caption, fontSize);
    return object.AddComponent<engine::Button>();
}

engine::SceneObject& FullCover(engine::World& world, engine::SceneObject& parent,
                               const std::string& name) {
    engine::SceneObject& object = world.CreateObject(name, parent);
    auto& cover = object.AddComponent<engine::RectTransform>();
    // Anchors on opposite corners with a zero size delta make the object follow its parent's size,
    // where a Widget keeps a fixed one.
    cover.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    cover.SetSizeDelta({0.f, 0.f});
    return object;
}

Popup MakePopup(engine::World& world, engine::SceneObject& canvas, const std::string& name,
                vec2 panelSize, const std::string& title) {
    engine::SceneObject& root = FullCover(world, canvas, name);
    // This image stays a raycast target, which is how the cover keeps presses from the widgets
    // below it.
    root.AddComponent<engine::Image>().SetColor(kDim);
    root.AddComponent<MSafeArea>();
    // Centred in what the safe area leaves of the screen, whatever its shape.
    engine::SceneObject& panel = Widget(world, root, "Panel", {0.f, 0.f}, panelSize);
    // Widget anchored the panel to the bottom-left; moving both anchors to the middle makes its
    // {0, 0} position mean the centre of the cover.
    panel.GetComponent<engine::RectTransform>()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    auto& plate = panel.AddComponent<engine::Image>();
    plate.SetSprite("ui_panel");
    plate.SetColor(kPanel);
    // The title's centre lies 90 units below the panel's top edge: in a panel 1000 units high it
    // is at 910, and its box reaches from 855 to 965.
    Label(world, panel, "Title", {panelSize.x * 0.5f, panelSize.y - 90.f}, {panelSize.x, 110.f},
          title, 72.f, kGoldText);
    root.SetActive(false);
    return {&root, &panel};
}

// Adds its components to the pop-up's root on each call, so call it once per pop-up, and not at
// all after CloseButton, which already does. Pass null for closeButton when the pop-up has none.
void Closable(const Popup& popup, engine::Button* closeButton) {
    engine::SceneObject& root = *popup.root;
    auto& clips = root.AddComponent<engine::ClipPlayer>();
    clips.SetUpdateInRealTime(true);
    auto& back = root.AddComponent<Orvane::BackObj>();
    back.closeBtn = closeButton;
    // The clips hold no motion of their own, just a length and one event at time 0. That event
    // starts a tween of the same length, so clip and motion end together.
    auto show = std::make_shared<engine::AnimationClip>("Pop Up Show", kShowSeconds);
    show->AddEvent(0.f, kPopIn);
    auto hide = std::make_shared<engine::AnimationClip>("Pop Up Hide", kHideSeconds);
    hide->AddEvent(0.f, kPopOut);
    back.popUpShow = std::move(show);
    back.popUpHide = std::move(hide);
    // Asked for after popUpHide is assigned; keep this order.
    back.timeAnimClose = back.getHideLenght();

    // The clips' key frames give the panel its motion: it pops in and shrinks away.
    auto& relay = root.AddComponent<engine::AnimationEventRelay>();
    engine::World& world = root.GetWorld();
    // The handlers run long after this function has returned, so they hold a Ref, which can be
    // tested for a panel that is gone, and not the raw pointer from the Popup.
    const engine::Ref<engine::SceneObject> panel = *popup.panel;
    const auto scaleTo = [&world, panel](float from, float to, float seconds, engine::Ease ease) {
        if (!panel)
            return;
        // Setting the start scale first gives the same motion each time, even if an earlier tween
        // left the panel part-way.
        panel->GetTransform().SetLocalScale(glm::vec3(from));
        world.GetService<engine::Tweens>()
            .ScaleTo(panel->GetTransform(), glm::vec3(to), seconds)
            .SetEase(ease)
            .SetUpdateInRealTime();
    };
    // The handler keeps its own copy of scaleTo. BackOut carries the panel a little past full size
    // before it settles at 1.
    relay.On(kPopIn, [scaleTo](const engine::AnimationEventArgs&) {
        scaleTo(kPoppedScale, 1.f, kShowSeconds, engine::Ease::BackOut);
    });
    relay.On(kPopOut, [scaleTo](const engine::AnimationEventArgs&) {
        scaleTo(1.f, kPoppedScale, kHideSeconds, engine::Ease::QuadIn);
    });
}

engine::Button& CloseButton(engine::World& world, const Popup& popup, const std::string& name,
                            vec2 centre, const std::string& caption) {
    engine::Button& button =
        ButtonWidget(world, *popup.panel, name, centre, {420.f, 120.f}, kGreen, caption);
    // The button has to exist first, since Closable stores it as the one that closes the pop-up.
    Closable(popup, &button);
    return button;
}

// A champion card: frame, name, picture, health and damage, and the lock frame.
UICardSlot& Card(engine::World& world, engine::SceneObject& parent, const std::string& name,
                 vec2 centre, float scale) {
    // The places and sizes below are written for a 240 x 330 card and multiplied by scale. At 0.5
    // the card is 120 x 165 and the name's centre moves from {120, 295} to {60, 147.5}; font sizes
    // shrink alike.
    const vec2 size = vec2{240.f, 330.f} * scale;
    engine::SceneObject& object = Widget(world, parent, name, centre, size);
    auto& frame = object.AddComponent<engine::Image>();
    frame.SetSprite("card_frame");
    frame.SetColor(kPlate);
    frame.SetRaycastTarget(false);
    UICardSlot& card = object.AddComponent<UICardSlot>();
    // The slot is given the widgets whose content differs between champions, and they start empty.
    // The heart and sword icons are the same on each card, so no field holds them.
    card.champNameLabel = Label(world, object, "Name", vec2{120.f, 295.f} * scale,
                                vec2{230.f, 60.f} * scale, "", 26.f * scale);
    card.champIconImg = Picture(world, object, "Picture", vec2{120.f, 175.f} * scale,
                                vec2{180.f, 180.f} * scale, "");
    Picture(world, object, "Heart", vec2{35.f, 45.f} * scale, vec2{40.f, 40.f} * scale,
            "icon_heart");
    card.hpTxt = Label(world, object, "HP", vec2{85.f, 45.f} * scale, vec2{70.f, 50.f} * scale, "",
                       32.f * scale);
    Picture(world, object, "Sword", vec2{140.f, 45.f} * scale, vec2{40.f, 40.f} * scale,
            "icon_sword");
    card.dmgTxt = Label(world, object, "Damage", vec2{195.f, 45.f} * scale,
                        vec2{70.f, 50.f} * scale, "", 32.f * scale);
    // Locked: the card darkens behind a lock, the silhouette still showing through.
    engine::Image& lock = Picture(world, object, "Lock", size * 0.5f, size, "", kLockShade);
    // A child of the shade, so switching lockFrame on or off takes the padlock along.
    Picture(world, lock.GetSceneObject(), "Padlock", vec2{190.f, 280.f} * scale,
            vec2{60.f, 60.f} * scale, "icon_lock");
    card.lockFrame = lock.GetSceneObject();
    // A new card starts unlocked.
    lock.GetSceneObject().SetActive(false);
    return card;
}

void ButtonSounds(engine::World& world, engine::SceneObject& canvas) {
    SFXGroup& group = canvas.AddComponent<SFXGroup>();
    // One source on the canvas serves all its buttons through the group, so each button needs just
    // a small SFXChild.
    auto& source = canvas.AddComponent<engine::AudioSource>();
    source.SetClip(GameClip(world, "button_click", 0.08f));
    group.source = source;
    // Passing true includes inactive objects, which matters because pop-ups are built closed and
    // their buttons would otherwise stay silent. Call this once per canvas: a second call would
    // add the components to the same buttons again.
    for (engine::Button* button : canvas.GetComponentsInChildren<engine::Button>(true)) {
        engine::SceneObject& object = button->GetSceneObject();
        object.AddComponent<SFXChild>().sfxGroup = group;
        object.AddComponent<HapticShortcutButton>().hapticType = engine::HapticKind::LightImpact;
    }
}

}  // namespace scenes::ui
