/*
 * Gives each known sprite name a fixed look: a coloured plate, a disc, or an icon font glyph with
 * a tint. Find searches one constant table that is built on first use and kept until the program
 * ends. A new sprite needs an entry there, and a new symbol also needs its code point among the
 * glyph constants.
 */
#include "platform/SpriteCatalog.h"

#include <string>
#include <unordered_map>

namespace platform {
namespace {

using Kind = SpriteLook::Kind;

// Code points of the icon font (Material Icons).
namespace glyph {
// These codes lie in Unicode's private use area, so they have a meaning only in the icon font;
// another font would show a missing or unrelated glyph.
constexpr char32_t kCoin = 0xe263;         // monetization_on
constexpr char32_t kVideo = 0xe63a;        // ondemand_video
constexpr char32_t kSettings = 0xe8b8;     // settings
constexpr char32_t kCards = 0xe41d;        // style
constexpr char32_t kBlock = 0xe14b;        // block
constexpr char32_t kHeart = 0xe87d;        // favorite
constexpr char32_t kBolt = 0xe3e7;         // flash_on
constexpr char32_t kLock = 0xe897;         // lock
constexpr char32_t kStar = 0xe838;         // star
constexpr char32_t kSoundOn = 0xe050;      // volume_up
constexpr char32_t kSoundOff = 0xe04f;     // volume_off
constexpr char32_t kVibration = 0xe62d;    // vibration
constexpr char32_t kNoVibration = 0xe201;  // mobile_off
constexpr char32_t kClose = 0xe5cd;        // close
constexpr char32_t kArrow = 0xe5c8;        // arrow_forward
constexpr char32_t kPointer = 0xe55d;      // navigation
constexpr char32_t kDraw = 0xe155;         // gesture
constexpr char32_t kHand = 0xe913;         // touch_app
}  // namespace glyph

// Tints shared by the icons, as red, green, blue and alpha from 0 to 1. Changing one recolours
// each entry that uses it.
constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kGold{1.f, 0.8f, 0.2f, 1.f};
constexpr glm::vec4 kRed{1.f, 0.36f, 0.42f, 1.f};
constexpr glm::vec4 kSky{0.55f, 0.85f, 1.f, 1.f};
constexpr glm::vec4 kSilver{0.8f, 0.82f, 0.9f, 1.f};

// Sets only the kind and colour; the other fields keep the defaults SpriteLook declares, as they
// do for the disc entries in the table.
SpriteLook Plate(glm::vec4 color = kWhite) {
    return {Kind::Plate, color};
}

// The values fill SpriteLook by position, so their order has to follow the order of its fields.
// Most icons keep the default span and a single glyph, while "rate_stars" asks for a span of 1 and
// 5 repeats.
SpriteLook Icon(char32_t code, glm::vec4 color, float span = 0.92f, int repeat = 1) {
    return {Kind::Icon, color, code, span, repeat};
}

// The static local is built once, on the first call, even if several threads arrive together. Its
// keys are views of string literals, which last as long as the program; a key made from a
// temporary string would dangle. Sprite names needn't match glyph names: "icon_sword" shows the
// bolt and "bonus_level" the gesture sign.
const std::unordered_map<std::string_view, SpriteLook>& Table() {
    static const std::unordered_map<std::string_view, SpriteLook> table{
        // Backgrounds.
        {"ui_button", Plate()},
        {"ui_panel", Plate()},
        {"ui_plate", Plate()},
        {"ui_tab", Plate()},
        {"card_frame", Plate()},
        {"shop_button_gold", Plate({0.26f, 0.52f, 0.92f, 1.f})},
        {"shop_button_ads", Plate({0.96f, 0.56f, 0.22f, 1.f})},
        {"wheel_rim", {Kind::Disc}},
        {"wheel_segment", {Kind::Disc}},
        {"wheel_hub", {Kind::Disc}},
        // The scenery bar's steps: passed, the level being played, still ahead.
        {"env_step_passed", Plate({0.4f, 0.85f, 0.45f, 1.f})},
        {"env_step_current", Plate({1.f, 0.8f, 0.25f, 1.f})},
        {"env_step_ahead", Plate({0.3f, 0.32f, 0.42f, 1.f})},
        // Symbols.
        {"icon_coin", Icon(glyph::kCoin, kGold)},
        {"icon_ad", Icon(glyph::kVideo, kWhite)},
        {"icon_settings", Icon(glyph::kSettings, kWhite)},
        {"icon_cards", Icon(glyph::kCards, kSky)},
        {"icon_no_ads", Icon(glyph::kBlock, kRed)},
        {"icon_heart", Icon(glyph::kHeart, kRed)},
        {"icon_sword", Icon(glyph::kBolt, kGold)},
        {"icon_lock", Icon(glyph::kLock, kSilver)},
        {"icon_star", Icon(glyph::kStar, kGold)},
        {"icon_sound_on", Icon(glyph::kSoundOn, kWhite)},
        {"icon_sound_off", Icon(glyph::kSoundOff, kSilver)},
        {"icon_vibration_on", Icon(glyph::kVibration, kWhite)},
        {"icon_vibration_off", Icon(glyph::kNoVibration, kSilver)},
        {"icon_close", Icon(glyph::kClose, kWhite)},
        {"icon_arrow", Icon(glyph::kArrow, kWhite)},
        {"rate_stars", Icon(glyph::kStar, kGold, 1.f, 5)},
        {"bonus_level", Icon(glyph::kDraw, kGold)},
        {"tutorial_hand", Icon(glyph::kHand, kWhite)},
        {"wheel_arrow", Icon(glyph::kPointer, kWhite, 1.f)},
    };
    return table;
}

}  // namespace

// The name must match exactly, including case; an unknown one gives nullptr, which callers have to
// check. A returned pointer stays valid until the program ends, because the table is never
// changed, and the caller must not delete it.
const SpriteLook* SpriteCatalog::Find(std::string_view name) {
    const auto& table = Table();
    // Looks up by view, so no string is allocated, and find adds no entry for a missing name.
    auto found = table.find(name);
    return found == table.end() ? nullptr : &found->second;
}

}  // namespace platform
