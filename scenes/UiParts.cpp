#include "scenes/UiParts.h"

#include <memory>

#include "engine/AnimationClip.h"
#include "engine/Button.h"
#include "engine/ClipPlayer.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "game/dialogs/BackObj.h"
#include "game/ui/UICardSlot.h"

namespace scenes::ui {

using glm::vec2;
using glm::vec4;

namespace {

// Pop-ups show and hide quickly, in real time, so they work while the game is paused.
constexpr float kShowSeconds = 0.2f;
constexpr float kHideSeconds = 0.15f;

}  // namespace

// A widget object placed by its centre in its UI parent's units from the parent's bottom-left.
engine::SceneObject& Widget(engine::World& world, engine::SceneObject& parent,
                            const std::string& name, vec2 centre, vec2 size) {
    engine::SceneObject& object = world.CreateObject(name, parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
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
    auto& plate = object.AddComponent<engine::Image>();
    plate.SetSprite("ui_button");
    plate.SetColor(color);
    if (!caption.empty())
        Label(world, object, "Caption", size * 0.5f, size, caption, fontSize);
    return object.AddComponent<engine::Button>();
}

engine::SceneObject& FullCover(engine::World& world, engine::SceneObject& parent,
                               const std::string& name) {
    engine::SceneObject& object = world.CreateObject(name, parent);
    auto& cover = object.AddComponent<engine::RectTransform>();
    cover.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    cover.SetSizeDelta({0.f, 0.f});
    return object;
}

Popup MakePopup(engine::World& world, engine::SceneObject& canvas, const std::string& name,
                vec2 panelSize, const std::string& title) {
    engine::SceneObject& root = FullCover(world, canvas, name);
    root.AddComponent<engine::Image>().SetColor(kDim);
    engine::SceneObject& panel = Widget(world, root, "Panel", {540.f, 960.f}, panelSize);
    auto& plate = panel.AddComponent<engine::Image>();
    plate.SetSprite("ui_panel");
    plate.SetColor(kPanel);
    Label(world, panel, "Title", {panelSize.x * 0.5f, panelSize.y - 90.f}, {panelSize.x, 110.f},
          title, 72.f, kGoldText);
    root.SetActive(false);
    return {&root, &panel};
}

void Closable(const Popup& popup, engine::Button* closeButton) {
    engine::SceneObject& root = *popup.root;
    auto& clips = root.AddComponent<engine::ClipPlayer>();
    clips.SetUpdateInRealTime(true);
    auto& back = root.AddComponent<Orvane::BackObj>();
    back.closeBtn = closeButton;
    back.popUpShow = std::make_shared<engine::AnimationClip>("Pop Up Show", kShowSeconds);
    back.popUpHide = std::make_shared<engine::AnimationClip>("Pop Up Hide", kHideSeconds);
    back.timeAnimClose = back.getHideLenght();
}

engine::Button& CloseButton(engine::World& world, const Popup& popup, const std::string& name,
                            vec2 centre, const std::string& caption) {
    engine::Button& button =
        ButtonWidget(world, *popup.panel, name, centre, {420.f, 120.f}, kGreen, caption);
    Closable(popup, &button);
    return button;
}

// A champion card: frame, name, picture, health and damage, and the lock frame.
UICardSlot& Card(engine::World& world, engine::SceneObject& parent, const std::string& name,
                 vec2 centre, float scale) {
    const vec2 size = vec2{240.f, 330.f} * scale;
    engine::SceneObject& object = Widget(world, parent, name, centre, size);
    auto& frame = object.AddComponent<engine::Image>();
    frame.SetSprite("card_frame");
    frame.SetColor(kPlate);
    frame.SetRaycastTarget(false);
    UICardSlot& card = object.AddComponent<UICardSlot>();
    card.champNameLabel = Label(world, object, "Name", vec2{120.f, 300.f} * scale,
                                vec2{230.f, 50.f} * scale, "", 34.f * scale);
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
    engine::Image& lock = Picture(world, object, "Lock", size * 0.5f, size, "card_lock_frame");
    card.lockFrame = lock.GetSceneObject();
    lock.GetSceneObject().SetActive(false);
    return card;
}

}  // namespace scenes::ui
