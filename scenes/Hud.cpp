/*
 * Builds the 2D interface of the battle and bonus scenes as a tree under one canvas and stores
 * references to its pieces in the UIManager on that canvas. BuildHud makes the battle version and
 * leaves the event wiring to its caller, while BuildBonusHud makes a smaller one and calls WireHud
 * itself. WireHud connects the game mode's events to the UIManager and the result panels.
 * BuildTutorial comes after BuildHud, since it reads the shop group, start button and result
 * panels. Build order matters throughout: later siblings draw over earlier ones, and the result
 * panels look up the gold panel that TopBar made.
 */
#include "scenes/Hud.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Ease.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/TextLabel.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "game/core/PlayerSave.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/GPExecutor.h"
#include "game/gameplay/GPMerge.h"
#include "game/gameplay/GPMergeDraw.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/MergeChamp.h"
#include "game/gameplay/MergeDraw.h"
#include "game/ui/FocusButtonTutorial.h"
#include "game/ui/GameTutorial.h"
#include "game/ui/RateGame.h"
#include "game/ui/TutorialDragHint.h"
#include "game/ui/UIBuyUnit.h"
#include "game/ui/UICardSlot.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPayoutCoins.h"
#include "game/ui/UIResult.h"
#include "game/ui/UITextCountAnimation.h"
#include "game/util/Billboard.h"
#include "scenes/GameClips.h"
#include "scenes/HudPanels.h"
#include "scenes/Shapes.h"
#include "scenes/UiParts.h"

// The HUD is laid out on the canvas's 1080 x 1920 reference screen, origin at the bottom-left.
// The boards take the band between y = 600 and y = 1600 on screen, so everything that takes a
// press while the player arranges stays above or below it.

namespace scenes {
namespace {

using glm::vec2;
using glm::vec4;
using namespace ui;

constexpr vec4 kDefeatText{1.f, 0.42f, 0.4f, 1.f};
constexpr vec4 kDefeatPanel{0.22f, 0.13f, 0.2f, 0.96f};
constexpr vec4 kWheelRim{0.12f, 0.1f, 0.2f, 1.f};
constexpr vec4 kWheelHub{1.f, 0.78f, 0.25f, 1.f};
// The wedges' colours, in turn around the wheel.
const std::array<vec4, 6> kWedgeColors{{{0.93f, 0.33f, 0.38f, 1.f},
                                        {0.98f, 0.62f, 0.2f, 1.f},
                                        {0.36f, 0.72f, 0.36f, 1.f},
                                        {0.26f, 0.56f, 0.92f, 1.f},
                                        {0.62f, 0.4f, 0.86f, 1.f},
                                        {0.2f, 0.7f, 0.72f, 1.f}}};

// The wheel's multipliers, segment k centred k * 60 degrees from the top, counter-clockwise.
const std::vector<std::int64_t> kWheel{2, 3, 5, 2, 4, 3};
// Displayed levels at which the rate prompt opens.
const std::vector<int> kRateAtLevel{5, 15, 35};
// One step per level of a scenery.
constexpr int kEnvironmentBarSteps = GameDatabase::levelsPerEnvironment;

// A round icon button of the main menu.
engine::Button& MenuButton(engine::World& world, engine::SceneObject& parent,
                           const std::string& name, vec2 centre, const std::string& icon) {
    // Child positions count from the parent's bottom-left corner, so {55, 55} is the middle of the
    // 110-unit button.
    engine::Button& button = ButtonWidget(world, parent, name, centre, {110.f, 110.f}, kPlate);
    Picture(world, button.GetSceneObject(), "Icon", {55.f, 55.f}, {70.f, 70.f}, icon);
    return button;
}

// Must run before the result panels are built, because their payout flies to the gold panel made
// here. Of the three menu buttons only No Ads gets its listener here. The title spans x 310 to
// 730, between the buttons, which end at 135, and the gold panel, which starts at 755.
void TopBar(engine::World& world, engine::SceneObject& canvas, UIManager& hud) {
    hud.settingsBtn = MenuButton(world, canvas, "Settings", {80.f, 1840.f}, "icon_settings");
    hud.cardInvenBtn = MenuButton(world, canvas, "Cards", {80.f, 1700.f}, "icon_cards");
    hud.noAdsBtn = MenuButton(world, canvas, "No Ads", {80.f, 1570.f}, "icon_no_ads");
    hud.noAdsBtn->onClick.AddEditorListener(&hud, &UIManager::NoAdsButton);
    // Between the menu buttons and the gold panel; long titles shrink to fit.
    hud.levelTitleTxt =
        Label(world, canvas, "Level Title", {520.f, 1850.f}, {420.f, 100.f}, "Level 1", 72.f);

    // The gold has a canvas of its own, drawn under the HUD's pop-ups; a result panel raises it
    // over itself, so the payout can be watched arriving.
    engine::SceneObject& layer = world.CreateObject("Gold Layer", canvas);
    layer.AddComponent<engine::RectTransform>();
    layer.AddComponent<engine::Canvas>().SetSortingOrder(-1);
    engine::SceneObject& gold = Widget(world, layer, "Gold Panel", {905.f, 1845.f}, {300.f, 90.f});
    auto& plate = gold.AddComponent<engine::Image>();
    plate.SetSprite("ui_plate");
    plate.SetColor(kPlate);
    // The plate is decoration, so it must not catch presses meant for what lies under it.
    plate.SetRaycastTarget(false);
    hud.goldPanel = gold;
    Picture(world, gold, "Coin", {45.f, 45.f}, {64.f, 64.f}, "icon_coin");
    hud.goldTxt = Label(world, gold, "Gold", {190.f, 45.f}, {200.f, 80.f}, "0", 56.f, kGoldText);
    auto& count = hud.goldTxt->GetSceneObject().AddComponent<UITextCountAnimation>();
    count.useAbbreviation = true;
    // Counts in real time, so a changed game speed does not slow the payout display.
    count.countInRealTime = true;
    hud.goldCount = count;
}

// A scenery's picture, framed by a plate.
engine::Image& SceneryPicture(engine::World& world, engine::SceneObject& parent,
                              const std::string& name, vec2 centre) {
    engine::Image& frame =
        Picture(world, parent, name + " Frame", centre, {96.f, 96.f}, "ui_plate", kPlate);
    // Returns the inner picture and not the frame, so a caller can swap the scenery's sprite while
    // the plate stays. The 82-unit picture in the 96-unit frame leaves a border of 7 on each side.
    return Picture(world, frame.GetSceneObject(), name, {48.f, 48.f}, {82.f, 82.f}, "");
}

void EnvironmentBar(engine::World& world, engine::SceneObject& canvas, UIManager& hud) {
    engine::SceneObject& panel =
        Widget(world, canvas, "Environment", {540.f, 1735.f}, {720.f, 96.f});
    hud.environmentPanel = panel;
    hud.currEnvironmentImg = SceneryPicture(world, panel, "Current", {48.f, 48.f});
    hud.nextEnvironmentImg = SceneryPicture(world, panel, "Next", {672.f, 48.f});
    // The order carries the meaning: index 0 is a passed step, 1 the current one, 2 one still
    // ahead.
    hud.environmentBarStepFillSprites = {"env_step_passed", "env_step_current", "env_step_ahead"};
    // Steps are 42 wide and 50 apart, which leaves gaps of 8. The row fits up to ten steps: step 9
    // is centred at 585 and ends at 606, before the Next frame at 624, while a step 10 would reach
    // from 614 to 656 and overlap it.
    for (int i = 0; i < kEnvironmentBarSteps; ++i)
        hud.environmentBarSteps.emplace_back(Picture(world, panel, fmt::format("Step {}", i),
                                                     {135.f + 50.f * static_cast<float>(i), 48.f},
                                                     {42.f, 28.f}, "env_step_ahead"));
}

// A shop button selling level-1 champions of one line; it places them through `place` (the
// tutorial's free buttons place nothing themselves).
UIBuyUnit& BuyButton(engine::World& world, engine::SceneObject& group, const std::string& name,
                     vec2 centre, const ChampionData* unit, MergeChamp& board,
                     void (MergeChamp::*place)()) {
    const vec2 size{460.f, 190.f};
    // The plate's colour comes from its sprite, which tells the two ways of buying apart.
    engine::Button& button = ButtonWidget(world, group, name, centre, size, kWhite);
    engine::SceneObject& object = button.GetSceneObject();
    UIBuyUnit& buy = object.AddComponent<UIBuyUnit>();
    buy.btn = button;
    buy.bgImg = object.GetComponent<engine::Image>();
    // Index 0 is the plate for paying with gold, index 1 the one for watching an ad.
    buy.bgFrame = {"shop_button_gold", "shop_button_ads"};
    buy.icon = Picture(world, object, "Icon", {90.f, 95.f}, {150.f, 150.f}, "");
    // LevelOne gives null when there is no game data; the button is then still built, with an
    // empty icon and name.
    buy.SetIcon(unit ? unit->icon : "");
    Label(world, object, "Name", {312.f, 145.f}, {276.f, 60.f}, unit ? unit->display_name : "",
          44.f);

    // The gold price and the ad offer occupy the same spot on the button, so only one of the two
    // groups may be active at a time. The ad group is switched off below, which makes gold the
    // starting state.
    engine::SceneObject& gold = Widget(world, object, "Gold", {310.f, 65.f}, {280.f, 90.f});
    Picture(world, gold, "Coin", {35.f, 45.f}, {56.f, 56.f}, "icon_coin");
    buy.priceTxt = Label(world, gold, "Price", {170.f, 45.f}, {210.f, 90.f}, "", 60.f, kGoldText);
    buy.goldGrp = gold;
    engine::SceneObject& ads = Widget(world, object, "Ads", {310.f, 65.f}, {280.f, 90.f});
    Picture(world, ads, "Ad", {35.f, 45.f}, {60.f, 60.f}, "icon_ad");
    Label(world, ads, "Free", {170.f, 45.f}, {210.f, 90.f}, "FREE", 60.f);
    buy.adsGrp = ads;
    ads.SetActive(false);

    // The placing listener is added before the chime's. With a null `place` a purchase only plays
    // the sound, and putting the champion on the board is left to the tutorial.
    if (place)
        buy.onBuySuccess.AddEditorListener(&board, place);
    auto& chime = object.AddComponent<engine::AudioSource>();
    chime.SetClip(GameClip(world, "purchase", 0.35f));
    buy.onBuySuccess.AddEditorListener(&chime, &engine::AudioSource::Play);
    return buy;
}

// The level-1 champion of a line, or null when there is no database, the index lies past the end
// or the entry is empty. The pointer is borrowed: BuyButton reads the icon and name from it while
// building and does not keep it.
const ChampionData* LevelOne(std::size_t line) {
    const GameDatabase* db = GameDatabase::Instance();
    // The checks rely on their order: the database before its list, the list's size before the
    // entry.
    if (!db || line >= db->championOrigins.size() || !db->championOrigins[line])
        return nullptr;
    return db->championOrigins[line]->init_champion.Get();
}

// Each button ties together an index, a champion line and a board method. The line only supplies
// the picture and name, while the method decides what is placed, so the two must be changed
// together or a button would sell something other than what it shows. The 460-wide buttons cover
// 20 to 480 and 520 to 980 of the 1000-wide group.
void Shop(engine::World& world, engine::SceneObject& canvas, UIManager& hud, MergeChamp& board) {
    engine::SceneObject& group =
        Widget(world, canvas, "Buy Units", {540.f, 175.f}, {1000.f, 210.f});
    hud.buyUnitBtnGroup = group;
    const auto levelOne = LevelOne;
    hud.buyUnitBtn[0] = BuyButton(world, group, "Buy Fuzzle", {250.f, 105.f}, levelOne(0), board,
                                  &MergeChamp::AddFuzzle);
    hud.buyUnitBtn[1] = BuyButton(world, group, "Buy Tinbolt", {750.f, 105.f}, levelOne(1), board,
                                  &MergeChamp::AddTinbolt);
}

// The icon and name start blank and are reached through the UIManager's references, so the popup
// serves every scenery. The panel is 860 wide, hence the repeated x of 430 for centred pieces.
void EnvironmentPopup(engine::World& world, engine::SceneObject& canvas, UIManager& hud) {
    const Popup popup =
        MakePopup(world, canvas, "New Environment", {860.f, 820.f}, "NEW WORLD UNLOCKED!");
    hud.environmentPopup = *popup.root;
    hud.enviPopupIcon = Picture(world, *popup.panel, "Icon", {430.f, 450.f}, {340.f, 340.f}, "");
    hud.enviPopupNameText =
        Label(world, *popup.panel, "Name", {430.f, 220.f}, {800.f, 90.f}, "", 60.f);
    CloseButton(world, popup, "Close", {430.f, 100.f}, "CONTINUE");
}

// Reads from left to right as a sum: two source cards at three quarters size, the arrow, then the
// merged card at full size. Source cards 0 and 1 are filled separately from the result through the
// UIManager's references.
void MergePanel(engine::World& world, engine::SceneObject& canvas, UIManager& hud) {
    const Popup popup =
        MakePopup(world, canvas, "First Merge", {960.f, 820.f}, "NEW CHAMPION UNLOCKED!");
    hud.mergePanel = *popup.root;
    hud.cardMerging[0] = Card(world, *popup.panel, "Source A", {140.f, 420.f}, 0.75f);
    Label(world, *popup.panel, "Plus", {250.f, 420.f}, {60.f, 80.f}, "+", 72.f);
    hud.cardMerging[1] = Card(world, *popup.panel, "Source B", {360.f, 420.f}, 0.75f);
    Picture(world, *popup.panel, "Arrow", {495.f, 420.f}, {80.f, 80.f}, "icon_arrow");
    hud.cardMerged = Card(world, *popup.panel, "Merged", {700.f, 440.f}, 1.f);
    CloseButton(world, popup, "Close", {480.f, 100.f}, "AWESOME!");
}

void RatePrompt(engine::World& world, engine::SceneObject& canvas, UIManager& hud) {
    const Popup popup = MakePopup(world, canvas, "Rate Game", {860.f, 700.f}, "ENJOYING FUZZBOLT?");
    hud.ratePopup = *popup.root;
    hud.rateAtLevel = kRateAtLevel;
    RateGame& rate = popup.root->AddComponent<RateGame>();
    // Without game data the prompt is still built, and the link keeps RateGame's default.
    if (const GameDatabase* db = GameDatabase::Instance())
        rate.storeLink = db->storeLink;
    rate.ratePopup = *popup.root;
    Picture(world, *popup.panel, "Stars", {430.f, 430.f}, {600.f, 120.f}, "rate_stars");
    Label(world, *popup.panel, "Ask", {430.f, 300.f}, {780.f, 90.f},
          "Tell us with a rating in the store!", 44.f);
    ButtonWidget(world, *popup.panel, "Rate", {230.f, 120.f}, {340.f, 120.f}, kGreen, "RATE")
        .onClick.AddEditorListener(&rate, &RateGame::RateUs);
    ButtonWidget(world, *popup.panel, "Later", {630.f, 120.f}, {340.f, 120.f}, kGrey, "LATER")
        .onClick.AddEditorListener(&rate, &RateGame::Later);
    Closable(popup, nullptr);
}

// The popup holds two PLAY buttons of the same size in the same place: a green one that starts the
// level without an ad, and an orange one with the ad icon. Only one may be active at a time, or
// the later one would cover the other.
void BonusOffer(engine::World& world, engine::SceneObject& canvas, UIManager& hud) {
    const Popup popup = MakePopup(world, canvas, "Bonus Level", {860.f, 820.f}, "BONUS LEVEL!");
    hud.bonusLevelPopup = *popup.root;
    Picture(world, *popup.panel, "Picture", {430.f, 470.f}, {300.f, 300.f}, "bonus_level");
    Label(world, *popup.panel, "Offer", {430.f, 280.f}, {800.f, 80.f},
          "Draw a path, merge them all!", 46.f);
    engine::Button& play =
        ButtonWidget(world, *popup.panel, "Play", {430.f, 170.f}, {440.f, 120.f}, kGreen, "PLAY");
    play.onClick.AddEditorListener(&hud, &UIManager::BonusLevelPopupPlayButtonWithoutAds);
    hud.bonusLevelPlayTutBtn = play.GetSceneObject();
    // The ad-free button starts hidden, so the orange one is what the popup offers by default.
    play.GetSceneObject().SetActive(false);
    engine::Button& get =
        ButtonWidget(world, *popup.panel, "Get", {430.f, 170.f}, {440.f, 120.f}, kOrange, "PLAY");
    Picture(world, get.GetSceneObject(), "Ad", {60.f, 60.f}, {70.f, 60.f}, "icon_ad");
    get.onClick.AddEditorListener(&hud, &UIManager::BonusLevelPopupPlayButton);
    hud.bonusLevelGetBtn = get.GetSceneObject();
    ButtonWidget(world, *popup.panel, "Skip", {430.f, 55.f}, {300.f, 70.f}, kGrey, "No, thanks",
                 40.f)
        .onClick.AddEditorListener(&hud, &UIManager::BonusLevelPopupSkipButton);
}

// The panel animation: shown, then earned once the payout happened.
std::shared_ptr<const engine::AnimatorController> ResultAnimation() {
    // Each call makes a new controller, so the win and lose panels do not share one.
    auto controller = std::make_shared<engine::AnimatorController>("Result Panel");
    controller->AddTrigger("Earn");
    // Neither state has a clip; the controller serves as a small state machine that runs the
    // payout behaviour on reaching Earned.
    controller->AddState("Shown", nullptr);
    controller->AddState("Earned", nullptr).AddBehaviour<PlayPayoutCoins>();
    // The trigger and state names are matched as strings, so a rename must be made everywhere they
    // appear. No transition leads back to Shown, which keeps one Earn from being followed by a
    // second payout.
    controller->AddTransition("Shown", "Earned").When("Earn", engine::ConditionMode::True);
    return controller;
}

// The wheel: a coloured wedge per segment with its multiplier near the rim, and the arrow, a
// short needle at the centre that turns over the wedges and stops short of their labels.
void Wheel(engine::World& world, engine::SceneObject& panel, UIResult& result) {
    // Pieces are added from back to front: rim, wedges with their labels, arrow, hub. The rim's
    // radius is 270 and the wedges' 250, so 20 units of rim stay visible.
    const vec2 centre{450.f, 800.f};
    constexpr float kLabelRadius = 185.f;
    Picture(world, panel, "Wheel", centre, {540.f, 540.f}, "wheel_rim", kWheelRim);
    // The panel gets the same list the wedges are drawn from, so the multipliers it works with
    // match the labels on screen.
    result.multipler = kWheel;
    // The segments share the circle equally: six entries give 60 degrees each.
    const float arc = 360.f / static_cast<float>(kWheel.size());
    for (std::size_t k = 0; k < kWheel.size(); ++k) {
        const float middle = arc * static_cast<float>(k);
        // Colours repeat when there are more segments than colours. A seventh segment would take
        // colour 0 again and sit right beside wedge 0, which has the same one.
        engine::Image& wedge =
            Picture(world, panel, fmt::format("Wedge {}", k), centre, {500.f, 500.f},
                    "wheel_segment", kWedgeColors[k % kWedgeColors.size()]);
        wedge.SetRadialFill(1.f / static_cast<float>(kWheel.size()));
        // A wedge fills from the top counter-clockwise: turned back by half a segment, it is
        // centred on its segment's angle.
        wedge.GetTransform().SetLocalRotation(
            glm::angleAxis(glm::radians(middle - arc * 0.5f), glm::vec3(0.f, 0.f, 1.f)));
        // The label goes to the segment's middle angle, without the half-segment turn that the
        // wedge needs.
        const float angle = glm::radians(middle);
        // Angle 0 points up and positive angles run to the left, hence the negated sine. Segment 1
        // at 60 degrees lands about 160 left of and 92.5 above the centre, near {290, 892}.
        const vec2 at = centre + kLabelRadius * vec2{-std::sin(angle), std::cos(angle)};
        Label(world, panel, fmt::format("Segment {}", k), at, {120.f, 80.f},
              fmt::format("x{}", kWheel[k]), 56.f);
    }
    engine::Image& arrow = Picture(world, panel, "Arrow", centre, {110.f, 130.f}, "wheel_arrow");
    // With the pivot at the middle of its lower edge, the needle turns about its base at the
    // wheel's centre instead of about its own middle. It reaches 130 units out, just short of the
    // top label's box, which begins at 185 - 40 = 145.
    arrow.GetRectTransform()->SetPivot({0.5f, 0.f});
    result.arrow = arrow.GetSceneObject();
    // Added last so that it covers the needle's base.
    Picture(world, panel, "Hub", centre, {70.f, 70.f}, "wheel_hub", kWheelHub);
}

// Builds one result panel; the two types share the wheel, the earnings, the buttons and the
// payout, and differ in title, colours and the line under the title. The gold panel must already
// exist, because the payout's target is taken from it.
engine::Ref<UIResult> ResultPanel(engine::World& world, engine::SceneObject& canvas, UIManager& hud,
                                  const std::string& name, UIResult::ResultType type) {
    const bool won = type == UIResult::ResultType::WIN;
    const Popup popup =
        MakePopup(world, canvas, name, {900.f, 1360.f}, won ? "VICTORY!" : "DEFEAT");
    if (!won) {
        // A defeat reads as one: a darker panel, a red title, and a word of encouragement.
        popup.panel->GetComponent<engine::Image>()->SetColor(kDefeatPanel);
        popup.title->SetColor(kDefeatText);
        Label(world, *popup.panel, "Try Again", {450.f, 1160.f}, {700.f, 70.f}, "Try again!", 48.f);
    }
    UIResult& result = popup.root->AddComponent<UIResult>();
    result.result = type;
    auto& animator = popup.root->AddComponent<engine::Animator>(ResultAnimation());
    // Runs in real time, so the step to Earned and its payout do not depend on the game's speed.
    animator.SetUpdateInRealTime(true);
    result.anim = animator;
    auto& sound = popup.root->AddComponent<engine::AudioSource>();
    sound.SetClip(GameClip(world, "wheel_spin", 1.2f));
    // A looping sound has no end of its own, which is why the panel's UIResult is given the source
    // through `wheelSFX`.
    sound.SetLoop(true);
    sound.SetPlayOnAwake(true);
    result.wheelSFX = sound;

    engine::SceneObject& panel = *popup.panel;
    if (won) {
        // Only a win can carry the level bonus, so on the lose panel `levelCompleteBonusTxt` stays
        // empty and code that uses it has to allow for that. The line takes the place where a
        // defeat shows its encouragement.
        engine::TextLabel& bonus = Label(world, panel, "Level Bonus", {450.f, 1160.f},
                                         {700.f, 70.f}, "x10 LEVEL BONUS", 48.f, kOrange);
        result.levelCompleteBonusTxt = bonus.GetSceneObject();
    }
    Wheel(world, panel, result);
    Picture(world, panel, "Coin", {250.f, 440.f}, {80.f, 80.f}, "icon_coin");
    result.earnedTxt =
        Label(world, panel, "Earned", {480.f, 440.f}, {340.f, 100.f}, "0", 80.f, kGoldText);

    // Claim is the choice that costs an ad, as its icon shows, and it displays its own gold amount
    // next to the caption. Inside the 600-wide button the icon ends at 110, the caption covers 135
    // to 315 and the amount 325 to 575, so none of them overlap.
    engine::Button& claim =
        ButtonWidget(world, panel, "Claim", {450.f, 250.f}, {600.f, 140.f}, kOrange);
    Picture(world, claim.GetSceneObject(), "Ad", {70.f, 70.f}, {80.f, 70.f}, "icon_ad");
    Label(world, claim.GetSceneObject(), "Caption", {225.f, 70.f}, {180.f, 100.f}, "CLAIM", 56.f);
    result.goldClaimTxt = Label(world, claim.GetSceneObject(), "Gold", {450.f, 70.f},
                                {250.f, 100.f}, "0", 56.f, kGoldText);
    result.claimBtn = claim;
    result.getBtn =
        ButtonWidget(world, panel, "Get", {450.f, 90.f}, {360.f, 90.f}, kGrey, "GET", 48.f);

    // The payout flies to the gold counter, which is back in view with the panel.
    auto& coins = popup.root->AddComponent<UIPayoutCoins>();
    coins.from = result.earnedTxt->GetRectTransform();
    // The coin is found by the name TopBar gave it, so renaming that picture there breaks this
    // lookup.
    coins.to = hud.goldPanel->FindChild("Coin")->GetComponent<engine::RectTransform>();
    // The gold panel's parent is the Gold Layer, the separate canvas that can be raised above the
    // result panel, so coins put there are not hidden behind the panel.
    coins.layer = hud.goldPanel->Parent();
    coins.counter = hud.goldPanel;
    return result;
}

// The advertisement-not-available notice: a toast over everything that lets presses through.
void AdNotAvailableNotice(engine::World& world, engine::SceneObject& canvas, UIManager& hud) {
    engine::SceneObject& notice =
        Widget(world, canvas, "Ad Not Available", {540.f, 1160.f}, {820.f, 130.f});
    auto& plate = notice.AddComponent<engine::Image>();
    plate.SetSprite("ui_plate");
    plate.SetColor(kPlate);
    plate.SetRaycastTarget(false);
    Label(world, notice, "Message", {410.f, 65.f}, {800.f, 110.f},
          "No video available right now. Try again later!", 42.f);
    auto& group = notice.AddComponent<engine::CanvasGroup>();
    // The group's setting covers the message label as well as the plate, so the whole toast lets
    // presses through.
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);
    hud.adNotAvailablePopup = group;
    notice.SetActive(false);
}

// The HUD's canvas with its top bar and environment bar, which every level scene shows.
UIManager& HudCanvas(engine::World& world) {
    // The UIManager sits on the canvas object itself; the builders below rely on this when they
    // use `hud.GetSceneObject()` as the parent for further pieces.
    engine::SceneObject& canvas = world.CreateObject("HUD");
    canvas.AddComponent<engine::Canvas>();
    UIManager& hud = canvas.AddComponent<UIManager>();
    TopBar(world, canvas, hud);
    EnvironmentBar(world, canvas, hud);
    return hud;
}

// The win and lose panels and the notice, over everything else of the HUD.
void ResultPanels(engine::World& world, engine::SceneObject& canvas, UIManager& hud) {
    // The notice comes last because both result panels have an ad button, and the message must be
    // visible over them.
    hud.winResult = ResultPanel(world, canvas, hud, "Win Panel", UIResult::ResultType::WIN);
    hud.loseResult = ResultPanel(world, canvas, hud, "Lose Panel", UIResult::ResultType::LOSE);
    AdNotAvailableNotice(world, canvas, hud);
}

// A pointing hand over the board that glides from one champion to another, with its word.
engine::SceneObject& BoardHand(engine::World& world, const std::string& name, MergeChamp& board,
                               int fromSlot, int toSlot, const std::string& word) {
    // The hand is made of shapes in the world and not on the canvas, so it moves among the
    // champions it points at. The looks are static and are set up only once, while each call
    // builds a hand of its own.
    static const ShapeLook palm{
        ShapeKind::Sphere, {0.55f, 0.45f, 0.55f}, {0.f, 0.55f, 0.f}, {1.f, 0.93f, 0.82f, 1.f}};
    static const ShapeLook finger{
        ShapeKind::Capsule, {0.16f, 0.6f, 0.16f}, {0.f, 0.1f, 0.f}, {1.f, 0.93f, 0.82f, 1.f}};
    engine::SceneObject& hand = world.CreateObject(name);
    // Palm and finger have the same colour and share this one material.
    auto skin = ShapeMaterial("Tutorial Hand", palm.color);
    MakeShape(world, hand, "Palm", palm, skin);
    MakeShape(world, hand, "Finger", finger, skin);
    engine::SceneObject& label = world.CreateObject("Word", hand);
    label.GetTransform().SetLocalPosition({0.f, 1.2f, 0.f});
    // Turns the word towards the camera, so it stays readable however the board is viewed.
    label.AddComponent<Billboard>();
    auto& text = label.AddComponent<engine::TextLabel>();
    text.SetRaycastTarget(false);
    text.SetText(word);
    text.SetColor(kGoldText);
    TutorialDragHint& hint = hand.AddComponent<TutorialDragHint>();
    hint.board = board;
    hint.fromSlot = fromSlot;
    hint.toSlot = toSlot;
    // Starts hidden, like the other tutorial pieces, until the tutorial switches it on.
    hand.SetActive(false);
    return hand;
}

// A free tutorial buy button at the middle of the shop row.
FocusButtonTutorial& TutorialBuyButton(engine::World& world, engine::SceneObject& group,
                                       const std::string& name, std::size_t line,
                                       MergeChamp& board) {
    // Passing null for `place` keeps the purchase from putting a champion on the board by itself.
    // Every button made here sits at x 500 of the group, so two of them must not be active
    // together.
    UIBuyUnit& buy = BuyButton(world, group, name, {500.f, 105.f}, LevelOne(line), board, nullptr);
    // The word replaces the price inside the gold group; the ad group, with its own FREE label,
    // stays hidden.
    buy.priceTxt->SetText("FREE");
    FocusButtonTutorial& focus = buy.GetSceneObject().AddComponent<FocusButtonTutorial>();
    buy.GetSceneObject().SetActive(false);
    return focus;
}

}  // namespace

// Call it once the HUD is complete and the mode has its player board: the board and both result
// panels are dereferenced here. It fills in the GameTutorial's references and leaves each tutorial
// piece switched off.
GameTutorial& BuildTutorial(engine::World& world, UIManager& hud, GPMerge& mode) {
    engine::SceneObject& canvas = hud.GetSceneObject();
    GameTutorial& tutorial = canvas.AddComponent<GameTutorial>();
    mode.tutorial = tutorial;
    MergeChamp& board = *mode.playerBoard;
    tutorial.playerBoard = board;
    tutorial.enemyBoard = mode.enemyBoard;
    tutorial.realBuyUnitButtonList = hud.buyUnitBtnGroup;
    tutorial.startFightBtn = hud.startBtn;
    // Collects all four ways out of a result panel, in the order win Get, win Claim, lose Get,
    // lose Claim.
    for (const engine::Ref<UIResult>& panel : {hud.winResult, hud.loseResult}) {
        tutorial.replayBtn.push_back(panel->getBtn);
        tutorial.replayBtn.push_back(panel->claimBtn);
    }
    if (const GameDatabase* db = GameDatabase::Instance()) {
        tutorial.weakFuzzle = db->championOrigins[0]->weakChampion;
        tutorial.weakTinbolt = db->championOrigins[1]->weakChampion;
    }

    // Over the HUD but under the pop-ups: the dim cover swallows every press but the button's.
    engine::SceneObject& dim = world.CreateObject("Tutorial Dim", canvas);
    auto& cover = dim.AddComponent<engine::RectTransform>();
    // Anchored to all four corners with no extra size, the cover stretches with the canvas on any
    // screen shape.
    cover.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    cover.SetSizeDelta({0.f, 0.f});
    dim.AddComponent<engine::Image>().SetColor(kDim);
    dim.SetActive(false);
    tutorial.blackPanel = dim;
    // Takes exactly the place of the real shop row. It is created after the dim cover and so lies
    // above it, which is what leaves the free buttons pressable while the real ones are blocked.
    engine::SceneObject& group =
        Widget(world, canvas, "Tutorial Buy Units", {540.f, 175.f}, {1000.f, 210.f});
    group.SetActive(false);
    tutorial.tutoBuyUnitButtonList = group;
    tutorial.buyTinboltBtn = TutorialBuyButton(world, group, "Tutorial Buy Tinbolt", 1, board);
    tutorial.buyFuzzleBtn = TutorialBuyButton(world, group, "Tutorial Buy Fuzzle", 0, board);

    // The hand starts at x 775, just right of the free button, which covers 310 to 770 on the
    // canvas. It takes no presses itself, so it cannot get in the way of a tap.
    engine::SceneObject& hand =
        Widget(world, canvas, "Tutorial Hand", {850.f, 270.f}, {150.f, 150.f});
    auto& handPicture = hand.AddComponent<engine::Image>();
    handPicture.SetSprite("tutorial_hand");
    handPicture.SetRaycastTarget(false);
    Label(world, hand, "Tap", {75.f, 75.f}, {150.f, 80.f}, "TAP!", 52.f, kGoldText);
    // Swells the hand to 1.2 times its size and back, 0.45 seconds each way, without end. Real
    // time keeps it pulsing whatever the game's speed, and the tween is tied to the hand because
    // it never finishes on its own.
    world.GetService<engine::Tweens>()
        .ScaleTo(hand.GetTransform(), glm::vec3(1.2f), 0.45f)
        .SetEase(engine::Ease::SineInOut)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdateInRealTime()
        .SetTarget(engine::Ref<engine::Object>(hand));
    hand.SetActive(false);
    tutorial.handClick = hand;

    // Each hand starts at the slot where a tutorial purchase lands: the first shows a move to slot
    // 6, the second a merge onto slot 12. These slots must agree with where the tutorial puts its
    // champions.
    tutorial.tutorialDrag =
        BoardHand(world, "Tutorial Drag", board, GameTutorial::kFirstBuySlot, 6, "DRAG TO MOVE");
    tutorial.tutorialMerge = BoardHand(world, "Tutorial Merge", board, GameTutorial::kSecondBuySlot,
                                       12, "DRAG ONTO ITS TWIN");
    return tutorial;
}

// Builds the HUD of the battle scene. The mode's events are not connected here, so the HUD does
// not react to the fight until WireHud has been called as well.
UIManager& BuildHud(engine::World& world, GPExecutor& executor, MergeChamp& playerBoard) {
    UIManager& hud = HudCanvas(world);
    engine::SceneObject& canvas = hud.GetSceneObject();
    Shop(world, canvas, hud, playerBoard);
    // Covers y 405 to 535, between the top of the shop row at 280 and the board band that begins
    // at 600.
    engine::Button& start = ButtonWidget(world, canvas, "Start", {540.f, 470.f}, {480.f, 130.f},
                                         kGreen, "FIGHT!", 64.f);
    // The same call RunFight makes, so a fight started without a player takes the same path as a
    // press.
    start.onClick.AddEditorListener(&executor, &GPExecutor::StartGame);
    hud.startBtn = start;

    // Later pop-ups draw over earlier ones.
    EnvironmentPopup(world, canvas, hud);
    MergePanel(world, canvas, hud);
    RatePrompt(world, canvas, hud);
    BonusOffer(world, canvas, hud);
    SettingsPanel(world, canvas, hud);
    CardsPanel(world, canvas, hud);
    ResultPanels(world, canvas, hud);
    // Comes after the panels, when the canvas already holds all the buttons built here.
    ButtonSounds(world, canvas);
    return hud;
}

// Connects the mode to the HUD purely through events, so both kinds of mode can use it. Call it
// once per HUD, since a second call would add every listener again.
void WireHud(GPMerge& mode, UIManager& hud) {
    mode.onCurrentEnvironment.AddEditorListener(&hud, &UIManager::SetCurrentEnvironmentImage);
    mode.onNextEnvironment.AddEditorListener(&hud, &UIManager::SetNextEnvironmentImage);
    mode.onNewEnvironment.AddEditorListener(&hud, &UIManager::NewEnvironmentPopup);
    mode.onLevelReady.AddEditorListener(&hud, &UIManager::Init);
    // SetLevelTitle has an int and a string overload; the cast selects the one that matches this
    // event.
    mode.onLevelTitle.AddEditorListener(
        &hud, static_cast<void (UIManager::*)(int)>(&UIManager::SetLevelTitle));
    mode.onBoardRoom.AddEditorListener(&hud, &UIManager::SetActiveBuyUnitGroup);
    mode.onFightStarted.AddEditorListener(&hud, &UIManager::DeactiveAllMainMenuElement);
    mode.onBonusLevelOffer.AddEditorListener(&hud, &UIManager::PopupBonusLevel);
    // Picks the panel for the outcome. It holds the HUD by reference handle and gives null once
    // the HUD or the panel is gone, so an event that arrives late does nothing. The listeners
    // below copy it, because they outlive this function.
    const auto panelOf = [hud = engine::Ref<UIManager>(hud)](bool won) -> UIResult* {
        return hud ? (won ? hud->winResult : hud->loseResult).Get() : nullptr;
    };
    // Filling and showing the panel are separate events. The numbers have to be in before the
    // panel is activated: FightRunner takes an active panel as the end of the fight and reads
    // `earnBase` from it at once.
    mode.onResult.AddEditorListener(
        [panelOf](bool won, std::int64_t dealt, std::int64_t required, bool bonus, int level) {
            if (UIResult* panel = panelOf(won))
                panel->UpdateResult(dealt, required, bonus, level);
        });
    mode.onShowResult.AddEditorListener([panelOf](bool won) {
        if (UIResult* panel = panelOf(won))
            panel->GetSceneObject().SetActive(true);
    });
}

// Leaves out the shop, the start button and the battle pop-ups, so their references in the
// UIManager stay empty. That is why FightRunner tests `bonusLevelPopup` before it asks whether it
// is active.
UIManager& BuildBonusHud(engine::World& world, GPExecutor& executor, GPMergeDraw& mode) {
    UIManager& hud = HudCanvas(world);
    engine::SceneObject& canvas = hud.GetSceneObject();
    // The bonus level leaves the HUD's Init out; the gold label still follows the payout. The
    // HUD takes this listener off the static event when it goes.
    PlayerSave::onGoldChange.AddListener(&hud, &UIManager::SetGold);
    // Stands where the battle HUD has its start button, since here drawing the path is what starts
    // the fight.
    engine::TextLabel& hint = Label(world, canvas, "Draw Hint", {540.f, 470.f}, {1000.f, 110.f},
                                    "Draw a path through the champions!", 56.f, kGoldText);
    // The hint goes when the fight starts; the draw board exists once the level is set up.
    executor.onInitializationDone.AddEditorListener(
        [mode = engine::Ref<GPMergeDraw>(mode),
         hint = engine::Ref<engine::SceneObject>(hint.GetSceneObject())] {
            // Both captures are reference handles that can turn empty, so the mode is checked
            // before its board is touched.
            if (!mode || !mode->drawBoard)
                return;
            // Registered only at this point because there is no board to listen to while the HUD
            // is being built.
            mode->drawBoard->onMergeDone.AddListener([hint](Champion&) {
                if (hint)
                    hint->SetActive(false);
            });
        });
    // The bonus mode sends its title as text, so this needs the string overload; WireHud adds the
    // listener for the numeric title.
    mode.onLevelTitleText.AddEditorListener(
        &hud, static_cast<void (UIManager::*)(const std::string&)>(&UIManager::SetLevelTitle));
    WireHud(mode, hud);
    // The menu buttons of the top bar work here as on the battle board.
    SettingsPanel(world, canvas, hud);
    CardsPanel(world, canvas, hud);
    // Built after the settings and cards panels, so that a result draws over either of them.
    ResultPanels(world, canvas, hud);
    ButtonSounds(world, canvas);
    return hud;
}

}  // namespace scenes
