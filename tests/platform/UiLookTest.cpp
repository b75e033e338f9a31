// The look of the UI in the real window: every sprite the game names has its art, the wheel's
// arrow is drawn where the wheel logic turns it, and no text leaves its plate or crosses an icon
// for the largest values the game can show.
#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/EnvironmentData.h"
#include "game/gameplay/GameDatabase.h"
#include "game/ui/UIBuyUnit.h"
#include "game/ui/UICardSlot.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"
#include "game/ui/UITextCountAnimation.h"
#include "platform/GlyphAtlas.h"
#include "platform/PictureBook.h"
#include "platform/QuadBatch.h"
#include "platform/SpriteCatalog.h"
#include "platform/TextPainter.h"
#include "platform/VirtualDisplay.h"
#include "platform/WindowedGame.h"
#include "scenes/SceneList.h"

namespace {

using platform::SpriteLook;

class UiLook : public testing::Test {
protected:
    void SetUp() override {
        if (window_testing::VirtualDisplay::Missing())
            GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
        std::string why;
        ASSERT_TRUE(game.Ready(why)) << why;
        game.World().LoadScene(scenes::kMainScene);
        game.Step(2);
        ASSERT_NE(UIManager::Instance(), nullptr);
    }
    UIManager& Hud() { return *UIManager::Instance(); }
    // Shows a result panel with its base amount, as the battle mode does after a fight.
    UIResult& OpenResult(UIResult& panel) {
        Hud().DeactiveAllMainMenuElement();
        panel.UpdateResult(1, 1, false, 0);
        panel.GetSceneObject().SetActive(true);
        return panel;
    }

    window_testing::WindowedGame game{360, 640};
};

// The colour of the pixel at a view position (origin bottom-left).
glm::ivec3 PixelAt(const platform::Picture& picture, glm::vec2 at) {
    const int x = std::clamp(static_cast<int>(at.x), 0, picture.width - 1);
    const int y = std::clamp(picture.height - 1 - static_cast<int>(at.y), 0, picture.height - 1);
    const auto i = static_cast<std::size_t>((y * picture.width + x) * 4);
    return {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]};
}

bool IsWhite(glm::ivec3 color) {
    return color.r > 215 && color.g > 215 && color.b > 215;
}

void TurnArrow(UIResult& panel, float degrees) {
    panel.arrow->GetTransform().SetLocalRotation(
        glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 0.f, 1.f)));
}

// Where the wheel logic's angle puts the arrow's tip on screen, a little in from its end.
glm::vec2 TipAt(const UIResult& panel, float degrees) {
    const auto* rect = panel.arrow->GetComponent<engine::RectTransform>();
    const engine::Rect area = rect->ScreenRect();
    const glm::vec2 pivot{area.Center().x, area.min.y};
    const float reach = area.Size().y * 0.7f;
    const float a = glm::radians(degrees);
    return pivot + reach * glm::vec2{-std::sin(a), std::cos(a)};
}

TEST_F(UiLook, TheArrowIsDrawnAtTheAngleTheWheelTurnedItTo) {
    UIResult& panel = OpenResult(*Hud().winResult);
    game.Step();
    panel.StopSpin();
    for (const float degrees : {0.f, 75.f, 200.f, 315.f}) {
        TurnArrow(panel, degrees);
        game.Step();
        const platform::Picture picture = game.Picture();
        EXPECT_TRUE(IsWhite(PixelAt(picture, TipAt(panel, degrees)))) << degrees << " degrees";
        EXPECT_FALSE(IsWhite(PixelAt(picture, TipAt(panel, degrees + 180.f))))
            << "nothing white opposite the arrow at " << degrees << " degrees";
    }
    // Spinning at 180 degrees a second, half a second of frames turns it a quarter.
    TurnArrow(panel, 0.f);
    panel.DoSpin();
    game.Step(30);
    panel.StopSpin();
    game.Step();
    EXPECT_TRUE(IsWhite(PixelAt(game.Picture(), TipAt(panel, 90.f))));
}

// Every name of a picture the scenes and the game data use.
std::set<std::string> SpriteNames(engine::World& world, UIManager& hud) {
    std::set<std::string> names;
    for (const engine::Image* image : world.FindAllObjectsOfType<engine::Image>())
        if (!image->Sprite().empty())
            names.insert(image->Sprite());
    for (const std::string& step : hud.environmentBarStepFillSprites)
        names.insert(step);
    for (const auto& button : hud.buyUnitBtn)
        for (const std::string& frame : button->bgFrame)
            names.insert(frame);
    const GameDatabase& db = *GameDatabase::Instance();
    for (const auto& line : db.championOrigins)
        for (const auto& level : line->upgradeTree)
            names.insert(level->icon);
    for (const auto& environment : db.environments)
        names.insert(environment->icon);
    return names;
}

// A world label's dark outline is one ring per glyph, made in the atlas: it must sit round the
// glyph's ink, grown by its width on each side, and the rings of every size the labels over the
// fighters are drawn at must fit beside the glyphs, or the atlas would start over mid-fight.
TEST_F(UiLook, OutlineRingsSitRoundTheirGlyphsAndFitTheAtlasAtEveryLabelSize) {
    using Face = platform::GlyphAtlas::Face;
    platform::GlyphAtlas atlas(platform::kTextFont, platform::kIconFont);
    ASSERT_TRUE(atlas.IsReady());
    for (int size = 6; size <= 64; size += size < 24 ? 2 : 4) {
        const int width =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * 0.08f)));
        for (char32_t c : std::u32string(U"0123456789+-.,KMBLv ")) {
            const platform::GlyphAtlas::Glyph* glyph = atlas.Find(size, c);
            const platform::GlyphAtlas::Glyph* ring = atlas.Find(size, c, Face::Text, width);
            ASSERT_TRUE(glyph && ring) << size << " px, U+" << static_cast<unsigned>(c);
            EXPECT_EQ(ring->advance, glyph->advance);
            EXPECT_EQ(ring->size, glyph->size);
            if (glyph->inkMin == glyph->inkMax) {
                EXPECT_EQ(ring->inkMin, ring->inkMax) << "a glyph without ink has no ring";
                continue;
            }
            EXPECT_EQ(ring->inkMin, glyph->inkMin - static_cast<float>(width)) << size;
            EXPECT_EQ(ring->inkMax, glyph->inkMax + static_cast<float>(width)) << size;
            // Its texels are as many as its pixels, like the glyph's: drawn one to one.
            const glm::vec2 texel = (glyph->uvMax - glyph->uvMin) / (glyph->inkMax - glyph->inkMin);
            EXPECT_LT(
                glm::length((ring->uvMax - ring->uvMin) / (ring->inkMax - ring->inkMin) - texel),
                1e-6f);
        }
    }
}

TEST_F(UiLook, EverySpriteNameHasItsPictureAndNoShippedScreenDrawsAFallback) {
    platform::GlyphAtlas atlas(platform::kTextFont, platform::kIconFont);
    ASSERT_TRUE(atlas.HasFace(platform::GlyphAtlas::Face::Icons));
    const std::set<std::string> names = SpriteNames(game.World(), Hud());
    EXPECT_GT(names.size(), 60u) << "the HUD's sprites and every champion and scenery picture";
    for (const std::string& name : names) {
        const SpriteLook* look = platform::SpriteCatalog::Find(name);
        if (!look) {
            EXPECT_NE(platform::PictureBook::ModelOf(game.World(), name), nullptr) << name;
            continue;
        }
        if (look->kind == SpriteLook::Kind::Icon) {
            EXPECT_TRUE(atlas.Provides(platform::GlyphAtlas::Face::Icons, look->glyph)) << name;
        }
    }

    // Every screen drawn once, with every card of both lines shown on the first-merge panel.
    engine::LogCapture log;
    const GameDatabase& db = *GameDatabase::Instance();
    for (engine::SceneObject* popup : {Hud().mergePanel.Get(), Hud().environmentPopup.Get(),
                                       Hud().bonusLevelPopup.Get(), Hud().ratePopup.Get()}) {
        popup->SetActive(true);
        game.Step();
        popup->SetActive(false);
    }
    Hud().mergePanel->SetActive(true);
    for (const auto& line : db.championOrigins)
        for (const auto& level : line->upgradeTree) {
            Hud().cardMerged->Display(*level);
            Hud().cardMerging[0]->Display(*level);
            Hud().cardMerging[0]->ActiveLockFrame(true);
            game.Step();
        }
    Hud().mergePanel->SetActive(false);
    OpenResult(*Hud().loseResult);
    game.Step();
    // The loading and bonus scenes too.
    for (const int scene : {scenes::kLoadingScene, scenes::kBonusScene}) {
        game.World().LoadScene(scene);
        game.Step(3);
        for (const engine::Image* image : game.World().FindAllObjectsOfType<engine::Image>())
            if (!image->Sprite().empty() && !platform::SpriteCatalog::Find(image->Sprite())) {
                EXPECT_NE(platform::PictureBook::ModelOf(game.World(), image->Sprite()), nullptr)
                    << image->Sprite() << " in scene " << scene;
            }
    }
    for (const std::string& message : log.Messages(engine::LogLevel::Warning))
        EXPECT_EQ(message.find("has no picture"), std::string::npos) << message;
}

// --- Text that fits ---

bool IsPlate(const engine::Image& image) {
    const SpriteLook* look = platform::SpriteCatalog::Find(image.Sprite());
    return image.Sprite().empty() || (look && look->kind != SpriteLook::Kind::Icon);
}

// The nearest object above this one whose image is a plate; nullptr for the canvas.
const engine::SceneObject* PlateOf(const engine::SceneObject& object) {
    for (const engine::SceneObject* up = object.Parent(); up; up = up->Parent())
        if (const auto* image = up->GetComponent<engine::Image>(); image && IsPlate(*image))
            return up;
    return nullptr;
}

// What an image draws over: its whole area, or for an icon the square its glyph takes.
engine::Rect DrawnArea(const engine::Image& image) {
    engine::Rect area = image.GetRectTransform()->ScreenRect();
    const SpriteLook* look = platform::SpriteCatalog::Find(image.Sprite());
    if (!look || look->kind != SpriteLook::Kind::Icon)
        return area;
    const glm::vec2 size = area.Size();
    const float count = static_cast<float>(look->repeat);
    const glm::vec2 half{std::min(size.x / count, size.y) * look->span * 0.5f};
    const glm::vec2 centre = area.Center();
    if (look->repeat == 1)
        return {centre - half, centre + half};
    return {{area.min.x, centre.y - half.y}, {area.max.x, centre.y + half.y}};
}

// True when `inner` is `outer` or lies below it (nullptr, the canvas, holds everything).
bool Within(const engine::SceneObject* inner, const engine::SceneObject* outer) {
    if (!outer)
        return true;
    for (; inner; inner = inner->Parent())
        if (inner == outer)
            return true;
    return false;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    constexpr float kSlack = 0.5f;
    return a.min.x + kSlack < b.max.x && b.min.x + kSlack < a.max.x && a.min.y + kSlack < b.max.y &&
           b.min.y + kSlack < a.max.y;
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.min.x + kSlack >= outer.min.x && inner.min.y + kSlack >= outer.min.y &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

// Lays out every active label under `root` as the window draws it, and checks that its text
// stays on its plate and off every icon and picture on that plate or on plates within it.
void ExpectTextFits(engine::World& world, const engine::SceneObject& root, glm::vec2 view,
                    float scale, const std::string& screen) {
    platform::GlyphAtlas atlas(platform::kTextFont, platform::kIconFont);
    platform::QuadBatch batch;
    platform::TextPainter painter(atlas, batch);
    std::vector<const engine::Image*> icons;
    for (const engine::Image* image : root.GetComponentsInChildren<engine::Image>())
        if (image->IsActiveAndEnabled() && !IsPlate(*image))
            icons.push_back(image);
    int checked = 0;
    for (const engine::TextLabel* label : root.GetComponentsInChildren<engine::TextLabel>()) {
        if (!label->IsActiveAndEnabled() || label->Text().empty())
            continue;
        const engine::Rect box = label->GetRectTransform()->ScreenRect();
        const auto block = painter.Lay(label->Text(), box.min, box.max, label->FontSize() * scale,
                                       label->Alignment());
        const engine::Rect text{block.min, block.max};
        const engine::SceneObject* plate = PlateOf(label->GetSceneObject());
        const engine::Rect plateArea =
            plate ? plate->GetComponent<engine::RectTransform>()->ScreenRect()
                  : engine::Rect{{0.f, 0.f}, view};
        const std::string what =
            screen + ": \"" + label->Text() + "\" (" + label->GetSceneObject().GetName() + ")";
        EXPECT_TRUE(Inside(text, plateArea)) << what << " leaves its plate";
        for (const engine::Image* icon : icons)
            if (Within(PlateOf(icon->GetSceneObject()), plate)) {
                EXPECT_FALSE(Overlap(text, DrawnArea(*icon)))
                    << what << " crosses " << icon->GetSceneObject().GetName();
            }
        ++checked;
    }
    EXPECT_GT(checked, 0) << screen;
    (void)world;
}

// The longest name of a champion in the game data.
const ChampionData& LongestNamed() {
    const ChampionData* longest = nullptr;
    for (const auto& line : GameDatabase::Instance()->championOrigins)
        for (const auto& level : line->upgradeTree)
            if (!longest || level->display_name.size() > longest->display_name.size())
                longest = level.Get();
    return *longest;
}

TEST_F(UiLook, NoTextLeavesItsPlateOrCrossesAnIconAtTheLargestValues) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    const glm::vec2 view{360.f, 640.f};
    const float scale = view.y / 1920.f;
    UIManager& hud = Hud();
    // The board screen with the largest title, gold and prices.
    hud.SetLevelTitle(99999);
    hud.goldCount->SetTargetValue(kMost, true);
    for (const auto& button : hud.buyUnitBtn) {
        button->SetPrice(kMost);
        button->SetVisual(UIBuyUnit::BuyMode::ByGold);
    }
    game.Step();
    ExpectTextFits(game.World(), hud.GetSceneObject(), view, scale, "board, paying gold");
    for (const auto& button : hud.buyUnitBtn)
        button->SetVisual(UIBuyUnit::BuyMode::ByAds);
    game.Step();
    ExpectTextFits(game.World(), hud.GetSceneObject(), view, scale, "board, watching videos");

    // The first-merge panel with the longest name and the largest health and damage.
    ChampionData strongest;
    strongest.display_name = LongestNamed().display_name;
    strongest.icon = LongestNamed().icon;
    strongest.hp = std::numeric_limits<std::int32_t>::max();
    strongest.damage = std::numeric_limits<std::int32_t>::max();
    for (const auto& card : {hud.cardMerging[0], hud.cardMerging[1], hud.cardMerged})
        card->Display(strongest);
    hud.mergePanel->SetActive(true);
    game.Step();
    ExpectTextFits(game.World(), *hud.mergePanel, view, scale, "first merge");
    hud.mergePanel->SetActive(false);

    // The card collection, every card but the first locked.
    hud.cardInvenBtn->onClick.Raise();
    game.Step(30);
    ExpectTextFits(game.World(), *hud.GetSceneObject().FindChild("Cards Panel"), view, scale,
                   "card collection");
    hud.GetSceneObject().FindChild("Cards Panel")->SetActive(false);

    // Both result panels with the largest amounts.
    for (UIResult* panel : {hud.winResult.Get(), hud.loseResult.Get()}) {
        OpenResult(*panel);
        panel->StopSpin();
        panel->SetEarnedGold(kMost);
        panel->SetClaimGold(kMost);
        game.Step();
        ExpectTextFits(game.World(), panel->GetSceneObject(), view, scale,
                       panel->GetSceneObject().GetName());
        panel->GetSceneObject().SetActive(false);
    }
}

}  // namespace
