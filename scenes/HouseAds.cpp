#include "scenes/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/EnvironmentData.h"
#include "game/gameplay/GameDatabase.h"
#include "game/ui/MSafeArea.h"
#include "scenes/DialogTemplates.h"
#include "scenes/UiParts.h"
#include "sdk/ads/AdScreen.h"

namespace scenes {
namespace {

using glm::vec2;
using glm::vec4;
using namespace ui;

// Above the dialogs and the blocking notices: an ad covers everything.
constexpr int kSortingOrder = 1000;
constexpr vec4 kBackdrop{0.07f, 0.08f, 0.16f, 1.f};
constexpr vec4 kTrack{1.f, 1.f, 1.f, 0.18f};
constexpr vec4 kSoftText{0.8f, 0.82f, 0.9f, 1.f};
constexpr vec4 kSilhouette{0.f, 0.f, 0.f, 0.85f};
// Each merge of the showcase takes this long: two twins, then the champion they make.
constexpr double kMergeSeconds = 2.0;
constexpr float kPortrait = 250.f;
// Where the showcase sits: the twins around kTwinsAt, kTwinSpread apart from it at first.
constexpr float kShowcaseY = 20.f;
constexpr float kTwinsAt = -225.f;
constexpr float kTwinSpread = 165.f;
constexpr float kBarWidth = 880.f;
constexpr const char* kTitle = "FUZZBOLT";

// A widget placed by its centre relative to the centre of its parent.
engine::SceneObject& Centred(engine::World& world, engine::SceneObject& parent,
                             const std::string& name, vec2 offset, vec2 size) {
    engine::SceneObject& object = Widget(world, parent, name, offset, size);
    object.GetComponent<engine::RectTransform>()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    return object;
}

// A widget placed by its centre relative to the middle of its parent's top edge, so the top row
// stays at the top of a tall screen.
engine::SceneObject& AtTop(engine::World& world, engine::SceneObject& parent,
                           const std::string& name, vec2 offset, vec2 size) {
    engine::SceneObject& object = Widget(world, parent, name, offset, size);
    object.GetComponent<engine::RectTransform>()->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    return object;
}

// Anchors a widget at its parent's centre, so its position is an offset from there.
template <class Widget>
Widget& AtCentre(Widget& widget) {
    widget.GetSceneObject().template GetComponent<engine::RectTransform>()->SetAnchors(
        {0.5f, 0.5f}, {0.5f, 0.5f});
    return widget;
}

engine::TextLabel& CentredLabel(engine::World& world, engine::SceneObject& parent,
                                const std::string& name, vec2 offset, vec2 size,
                                const std::string& text, float fontSize, vec4 color = kWhite) {
    return AtCentre(Label(world, parent, name, offset, size, text, fontSize, color));
}

engine::Image& CentredPicture(engine::World& world, engine::SceneObject& parent,
                              const std::string& name, vec2 offset, vec2 size,
                              const std::string& sprite, vec4 color = kWhite) {
    return AtCentre(Picture(world, parent, name, offset, size, sprite, color));
}

// The game's art the creatives are made of: the champion lines' portraits and the sceneries'
// pictures; plain icons where no game data is loaded.
struct Art {
    std::vector<std::vector<std::string>> lines;  // each line's portraits, level 1 first
    std::vector<std::string> sceneries;

    static Art Of(const GameDatabase* db) {
        Art art;
        if (db) {
            for (const auto& origin : db->championOrigins) {
                std::vector<std::string> portraits;
                for (const auto& level : origin->upgradeTree)
                    if (level)
                        portraits.push_back(level->icon);
                if (portraits.size() >= 2)
                    art.lines.push_back(std::move(portraits));
            }
            for (const auto& environment : db->environments)
                if (environment)
                    art.sceneries.push_back(environment->icon);
        }
        if (art.lines.empty())
            art.lines.push_back({"icon_star", "icon_sword"});
        if (art.sceneries.empty())
            art.sceneries.push_back("icon_coin");
        return art;
    }
    const std::vector<std::string>& Line(int creative) const {
        return lines[static_cast<std::size_t>(creative) % lines.size()];
    }
    const std::string& Scenery(int creative) const {
        return sceneries[static_cast<std::size_t>(creative) % sceneries.size()];
    }
};

// Shows what the house ad networks put on the screen and answers for the player: the close
// button and the back key close a full-screen ad that may be closed, LEARN MORE and the banner
// report a click. It follows the screen every frame, so the countdown and the showcase keep
// to the ad's own clock (which stands still while the game is in the background).
class HouseAdView : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> fullScreen;
    engine::Ref<engine::Image> scenery;
    engine::Ref<engine::Image> twinLeft;
    engine::Ref<engine::Image> twinRight;
    engine::Ref<engine::Image> merged;
    engine::Ref<engine::TextLabel> plus;
    engine::Ref<engine::TextLabel> countdown;
    engine::Ref<engine::TextLabel> hint;
    engine::Ref<engine::TextLabel> testBadge;
    engine::Ref<engine::RectTransform> progress;
    engine::Ref<engine::SceneObject> closeButton;
    engine::Ref<engine::SceneObject> banner;
    engine::Ref<engine::Image> bannerPortrait;
    engine::Ref<engine::TextLabel> bannerTestBadge;

    void OnCreate() override {
        engine::World& world = GetWorld();
        // After the input's own step, before any behaviour reads the back key.
        world.GetService<engine::Input>();
        backKeyHook_ = world.AddFrameHook(engine::FramePhase::Begin, [this] { TakeBackKey(); });
        Follow();
    }
    void OnDestroy() override { GetWorld().RemoveFrameHook(backKeyHook_); }
    void OnFrame() override { Follow(); }

private:
    sdk::AdScreen& Screen() { return GetWorld().GetService<sdk::AdScreen>(); }

    void TakeBackKey() {
        engine::Input& input = GetWorld().GetService<engine::Input>();
        if (!Screen().Showing())
            return;
        if (input.KeyUp(engine::Key::Escape))
            Screen().Close();
        input.TakeKey(engine::Key::Escape);
    }

    void Follow() {
        const sdk::ShowingAd* ad = Screen().Showing();
        fullScreen->SetActive(ad != nullptr);
        if (ad)
            FollowAd(*ad);
        const sdk::ShownBanner* shown = Screen().Banner();
        banner->SetActive(shown != nullptr);
        if (shown) {
            bannerPortrait->SetSprite(TheArt().Line(shown->creative).back());
            bannerTestBadge->GetSceneObject().SetActive(shown->testMode);
        }
    }

    void FollowAd(const sdk::ShowingAd& ad) {
        const bool rewarded = ad.format == sdk::AdFormat::Rewarded;
        scenery->SetSprite(TheArt().Scenery(ad.creative));
        // The scenery drifts slowly closer while the ad plays.
        const float drift = static_cast<float>(ad.elapsedSeconds / std::max(ad.lengthSeconds, 1.0));
        scenery->GetSceneObject().GetComponent<engine::RectTransform>()->SetSizeDelta(
            vec2(1080.f) * (1.f + 0.08f * drift));
        ShowMerge(ad);

        if (rewarded)
            countdown->SetText("Reward in " + std::to_string(ad.SecondsLeft()) + " s");
        else if (!ad.Closable())
            countdown->SetText("Ad  \xc2\xb7  close in " +
                               std::to_string(ad.SecondsUntilClosable()));
        else
            countdown->SetText("Ad  \xc2\xb7  " + std::to_string(ad.SecondsLeft()) + " s");
        hint->GetSceneObject().SetActive(rewarded);
        closeButton->SetActive(rewarded || ad.Closable());
        testBadge->GetSceneObject().SetActive(ad.testMode);
        const float played = static_cast<float>(
            std::clamp(ad.elapsedSeconds / std::max(ad.lengthSeconds, 0.01), 0.0, 1.0));
        progress->SetSizeDelta({kBarWidth * played, 24.f});
        progress->SetAnchoredPosition({kBarWidth * played * 0.5f, 12.f});
    }

    // Two twins of a level slide together, and the champion of the next level appears.
    void ShowMerge(const sdk::ShowingAd& ad) {
        const std::vector<std::string>& line = TheArt().Line(ad.creative);
        const int step = static_cast<int>(ad.elapsedSeconds / kMergeSeconds);
        const int level = step % static_cast<int>(line.size() - 1);
        const float phase =
            static_cast<float>(std::fmod(ad.elapsedSeconds, kMergeSeconds) / kMergeSeconds);
        twinLeft->SetSprite(line[level]);
        twinRight->SetSprite(line[level]);
        merged->SetSprite(line[level + 1]);
        // The twins come together over the first 60 % of the step and stay there.
        const float together = std::min(phase / 0.6f, 1.f);
        const float offset = kTwinSpread * (1.f - 0.6f * together * together);
        twinLeft->GetSceneObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition(
            {kTwinsAt - offset, kShowcaseY});
        twinRight->GetSceneObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition(
            {kTwinsAt + offset, kShowcaseY});
        plus->GetSceneObject().SetActive(together < 0.5f);
        // The merged champion shows as a silhouette until the twins meet, then pops in.
        const bool revealed = phase >= 0.6f;
        merged->SetColor(revealed ? kWhite : kSilhouette);
        const float pop =
            revealed ? 1.f + 0.25f * std::max(0.f, 1.f - (phase - 0.6f) / 0.25f) : 1.f;
        merged->GetSceneObject().GetComponent<engine::RectTransform>()->SetSizeDelta(
            vec2(kPortrait * 1.2f * pop));
    }

    // The art, gathered when something first shows; again later if the game data was not
    // loaded then.
    const Art& TheArt() {
        if (!art_ || !artFromGameData_) {
            const GameDatabase* db = GameDatabase::Instance();
            if (!art_ || db) {
                art_ = Art::Of(db);
                artFromGameData_ = db != nullptr;
            }
        }
        return *art_;
    }

    int backKeyHook_ = 0;
    std::optional<Art> art_;
    bool artFromGameData_ = false;
};

// The full-screen creative: it covers the whole screen (and swallows every press there); its
// pieces keep to the safe area.
void BuildFullScreen(engine::World& world, engine::SceneObject& canvas, HouseAdView& view) {
    engine::SceneObject& cover = FullCover(world, canvas, "House Ad");
    cover.AddComponent<engine::Image>().SetColor(kBackdrop);
    view.fullScreen = cover;
    engine::SceneObject& area = FullCover(world, cover, "Safe Area");
    area.AddComponent<MSafeArea>();

    view.scenery = CentredPicture(world, area, "Scenery", {0.f, 420.f}, {1080.f, 1080.f}, "");
    // The top row: what it is and how long it runs, and the close button.
    engine::SceneObject& pill = AtTop(world, area, "Countdown", {-230.f, -90.f}, {560.f, 96.f});
    Picture(world, pill, "Plate", {280.f, 48.f}, {560.f, 96.f}, "ui_plate", kPlate);
    view.countdown = CentredLabel(world, pill, "Text", {0.f, 0.f}, {520.f, 80.f}, "", 44.f);
    view.testBadge = Label(world, AtTop(world, area, "Test Ad", {0.f, -190.f}, {400.f, 70.f}),
                           "Text", {200.f, 35.f}, {400.f, 70.f}, "TEST AD", 44.f, kOrange);
    engine::SceneObject& close = AtTop(world, area, "Close", {440.f, -90.f}, {130.f, 130.f});
    close.AddComponent<engine::Image>().SetColor(kPlate);
    close.GetComponent<engine::Image>()->SetSprite("ui_button");
    CentredPicture(world, close, "Cross", {0.f, 0.f}, {84.f, 84.f}, "icon_close");
    auto& closeClick = close.AddComponent<engine::Button>();
    closeClick.onClick.AddEditorListener([&world] { world.GetService<sdk::AdScreen>().Close(); });
    view.closeButton = close;

    // The showcase: twins of a level merge into the next one.
    view.twinLeft = CentredPicture(world, area, "Twin Left", {kTwinsAt - kTwinSpread, kShowcaseY},
                                   vec2(kPortrait), "");
    view.twinRight = CentredPicture(world, area, "Twin Right", {kTwinsAt + kTwinSpread, kShowcaseY},
                                    vec2(kPortrait), "");
    view.plus = CentredLabel(world, area, "Plus", {kTwinsAt, kShowcaseY}, {100.f, 140.f}, "+",
                             110.f, kGoldText);
    CentredLabel(world, area, "Equals", {135.f, kShowcaseY}, {100.f, 140.f}, "=", 110.f, kGoldText);
    view.merged =
        CentredPicture(world, area, "Merged", {350.f, kShowcaseY}, vec2(kPortrait * 1.2f), "");

    CentredLabel(world, area, "Title", {0.f, -300.f}, {1000.f, 170.f}, kTitle, 150.f, kGoldText);
    CentredLabel(world, area, "Tagline", {0.f, -420.f}, {1000.f, 80.f},
                 "Merge twins. Win every fight.", 54.f, kSoftText);

    engine::SceneObject& track = Centred(world, area, "Progress", {0.f, -550.f}, {kBarWidth, 24.f});
    track.AddComponent<engine::Image>().SetColor(kTrack);
    track.GetComponent<engine::Image>()->SetRaycastTarget(false);
    view.progress = *Widget(world, track, "Played", {0.f, 12.f}, {0.f, 24.f})
                         .AddComponent<engine::Image>()
                         .GetSceneObject()
                         .GetComponent<engine::RectTransform>();
    view.progress->GetSceneObject().GetComponent<engine::Image>()->SetColor(kGoldText);
    view.progress->GetSceneObject().GetComponent<engine::Image>()->SetRaycastTarget(false);
    view.hint = CentredLabel(world, area, "Hint", {0.f, -620.f}, {1000.f, 70.f},
                             "Watch to the end to get your reward", 44.f, kSoftText);

    engine::SceneObject& learnMore =
        Centred(world, area, "Learn More", {0.f, -800.f}, {640.f, 150.f});
    learnMore.AddComponent<engine::Image>().SetSprite("ui_button");
    learnMore.GetComponent<engine::Image>()->SetColor(kGreen);
    CentredLabel(world, learnMore, "Caption", {0.f, 0.f}, {600.f, 120.f}, "LEARN MORE", 64.f);
    learnMore.AddComponent<engine::Button>().onClick.AddEditorListener(
        [&world] { world.GetService<sdk::AdScreen>().Click(); });
}

// The banner: a strip across the bottom of the safe area.
void BuildBanner(engine::World& world, engine::SceneObject& canvas, HouseAdView& view) {
    engine::SceneObject& area = FullCover(world, canvas, "Banner Area");
    area.AddComponent<MSafeArea>();
    engine::SceneObject& strip = world.CreateObject("House Banner", area);
    auto& rect = strip.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0.f, 0.f}, {1.f, 0.f});
    rect.SetPivot({0.5f, 0.f});
    rect.SetSizeDelta({0.f, kBannerHeight});
    rect.SetAnchoredPosition({0.f, 0.f});
    auto& plate = strip.AddComponent<engine::Image>();
    plate.SetColor(kPanel);
    view.banner = strip;
    strip.AddComponent<engine::Button>().onClick.AddEditorListener(
        [&world] { world.GetService<sdk::AdScreen>().ClickBanner(); });

    engine::SceneObject& left = world.CreateObject("Left", strip);
    auto& leftRect = left.AddComponent<engine::RectTransform>();
    leftRect.SetAnchors({0.f, 0.f}, {0.f, 1.f});
    leftRect.SetPivot({0.f, 0.5f});
    leftRect.SetSizeDelta({1080.f, 0.f});
    view.bannerPortrait =
        Picture(world, left, "Portrait", {100.f, kBannerHeight * 0.5f}, {140.f, 140.f}, "");
    Label(world, left, "Title", {420.f, 110.f}, {440.f, 70.f}, kTitle, 60.f, kGoldText);
    Label(world, left, "Tagline", {420.f, 50.f}, {440.f, 50.f}, "Merge. Battle. Win.", 38.f,
          kSoftText);
    view.bannerTestBadge =
        Label(world, left, "Test Ad", {420.f, 150.f}, {300.f, 30.f}, "TEST AD", 26.f, kOrange);
    Label(world, left, "Ad", {30.f, 150.f}, {50.f, 30.f}, "Ad", 26.f, kSoftText);
    engine::SceneObject& play =
        Widget(world, left, "Play", {860.f, kBannerHeight * 0.5f}, {260.f, 100.f});
    Picture(world, play, "Plate", {130.f, 50.f}, {260.f, 100.f}, "ui_button", kGreen);
    Label(world, play, "Caption", {130.f, 50.f}, {240.f, 80.f}, "PLAY", 50.f);
}

}  // namespace

engine::SceneObject& AddHouseAds(engine::World& world) {
    if (HouseAdView* existing = world.FindObjectOfType<HouseAdView>())
        return existing->GetSceneObject();
    engine::SceneObject* root = nullptr;
    {
        engine::World::ConstructionScope scope(world);
        root = &world.CreateObject("House Ads");
        auto& canvas = root->AddComponent<engine::Canvas>();
        canvas.SetSortingLayerName(kDialogLayer);
        canvas.SetSortingOrder(kSortingOrder);
        auto& view = root->AddComponent<HouseAdView>();
        BuildBanner(world, *root, view);
        BuildFullScreen(world, *root, view);
    }
    root->MarkSurviveSceneLoads();
    return *root;
}

}  // namespace scenes
