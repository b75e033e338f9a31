#include "scenes/Hud.h"

#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "game/gameplay/GPExecutor.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"

namespace scenes {
namespace {

// A widget object placed by its centre in canvas units from the bottom-left, at a size.
engine::SceneObject& Widget(engine::World& world, engine::SceneObject& parent,
                            const std::string& name, glm::vec2 centre, glm::vec2 size) {
    engine::SceneObject& object = world.CreateObject(name, parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    return object;
}

engine::TextLabel& Label(engine::World& world, engine::SceneObject& parent, const std::string& name,
                         glm::vec2 centre, glm::vec2 size) {
    auto& label = Widget(world, parent, name, centre, size).AddComponent<engine::TextLabel>();
    label.SetRaycastTarget(false);
    return label;
}

engine::Button& ButtonWidget(engine::World& world, engine::SceneObject& parent,
                             const std::string& name, glm::vec2 centre, glm::vec2 size) {
    engine::SceneObject& object = Widget(world, parent, name, centre, size);
    object.AddComponent<engine::Image>();
    return object.AddComponent<engine::Button>();
}

engine::Ref<UIResult> ResultPanel(engine::World& world, engine::SceneObject& canvas,
                                  const std::string& name, UIResult::ResultType type) {
    engine::SceneObject& panel = Widget(world, canvas, name, {540.f, 960.f}, {900.f, 1100.f});
    panel.AddComponent<engine::Image>();
    UIResult& result = panel.AddComponent<UIResult>();
    result.result = type;
    result.earnedTxt = Label(world, panel, "Earned", {450.f, 650.f}, {600.f, 120.f});
    if (type == UIResult::ResultType::WIN) {
        engine::SceneObject& bonus =
            Label(world, panel, "Level Bonus", {450.f, 800.f}, {600.f, 80.f}).GetSceneObject();
        bonus.GetComponent<engine::TextLabel>()->SetText("x10 LEVEL BONUS");
        result.levelCompleteBonusTxt = bonus;
    }
    panel.SetActive(false);
    return result;
}

}  // namespace

void BuildHud(engine::World& world, GPExecutor& executor) {
    engine::SceneObject& canvasObject = world.CreateObject("HUD");
    canvasObject.AddComponent<engine::Canvas>();
    UIManager& hud = canvasObject.AddComponent<UIManager>();

    hud.levelTitleTxt = Label(world, canvasObject, "Level Title", {540.f, 1780.f}, {600.f, 100.f});
    engine::SceneObject& gold =
        Widget(world, canvasObject, "Gold Panel", {880.f, 1780.f}, {300.f, 90.f});
    gold.AddComponent<engine::Image>();
    hud.goldPanel = gold;
    hud.settingsBtn =
        ButtonWidget(world, canvasObject, "Settings", {100.f, 1780.f}, {120.f, 120.f});
    hud.cardInvenBtn = ButtonWidget(world, canvasObject, "Cards", {100.f, 1620.f}, {120.f, 120.f});
    hud.noAdsBtn = ButtonWidget(world, canvasObject, "No Ads", {100.f, 1460.f}, {120.f, 120.f});

    engine::SceneObject& environment =
        Widget(world, canvasObject, "Environment", {540.f, 1640.f}, {700.f, 80.f});
    hud.environmentPanel = environment;
    hud.currEnvironmentImg = Widget(world, environment, "Current", {40.f, 40.f}, {80.f, 80.f})
                                 .AddComponent<engine::Image>();
    hud.nextEnvironmentImg = Widget(world, environment, "Next", {660.f, 40.f}, {80.f, 80.f})
                                 .AddComponent<engine::Image>();

    engine::SceneObject& buyGroup =
        Widget(world, canvasObject, "Buy Units", {540.f, 130.f}, {900.f, 160.f});
    hud.buyUnitBtnGroup = buyGroup;
    ButtonWidget(world, buyGroup, "Buy Fuzzle", {220.f, 80.f}, {380.f, 140.f});
    ButtonWidget(world, buyGroup, "Buy Tinbolt", {680.f, 80.f}, {380.f, 140.f});
    engine::Button& start =
        ButtonWidget(world, canvasObject, "Start", {540.f, 320.f}, {500.f, 130.f});
    start.onClick.AddEditorListener(&executor, &GPExecutor::StartGame);
    hud.startBtn = start;

    engine::SceneObject& popup =
        Widget(world, canvasObject, "New Environment", {540.f, 960.f}, {800.f, 800.f});
    hud.environmentPopup = popup;
    hud.enviPopupIcon =
        Widget(world, popup, "Icon", {400.f, 500.f}, {300.f, 300.f}).AddComponent<engine::Image>();
    hud.enviPopupNameText = Label(world, popup, "Name", {400.f, 250.f}, {700.f, 100.f});
    popup.SetActive(false);

    engine::SceneObject& bonus =
        Widget(world, canvasObject, "Bonus Level", {540.f, 960.f}, {800.f, 800.f});
    hud.bonusLevelPopup = bonus;
    hud.bonusLevelPlayTutBtn =
        ButtonWidget(world, bonus, "Play", {400.f, 300.f}, {400.f, 140.f}).GetSceneObject();
    hud.bonusLevelGetBtn =
        ButtonWidget(world, bonus, "Get", {400.f, 300.f}, {400.f, 140.f}).GetSceneObject();
    bonus.SetActive(false);

    hud.winResult = ResultPanel(world, canvasObject, "Win Panel", UIResult::ResultType::WIN);
    hud.loseResult = ResultPanel(world, canvasObject, "Lose Panel", UIResult::ResultType::LOSE);
}

}  // namespace scenes
