/*
 * Turns the progress record into JSON and back, and gives it its starting values. Reading goes
 * field by field: a number is first brought to a 64-bit whole number, then clamped to the field's
 * range, and each value that had to be changed or passed over leaves a line for the caller to
 * report. Keys the text lacks leave their fields alone, so the defaults have to be in place before
 * a load.
 */
#include "game/core/GameSaveFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/GameFormula.h"

namespace Kelm {
namespace {

// The longest piece of a stored value quoted in a warning.
constexpr std::size_t kExcerptChars = 40;

// The replace handler keeps dump from throwing on broken UTF-8. The cut counts bytes and may split
// a character, so the text is made printable only after it.
std::string Excerpt(const nlohmann::json& value) {
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kExcerptChars)
        text = text.substr(0, kExcerptChars) + "...";
    return engine::Printable(text);
}

// A JSON number as a whole number, clamped to 64 bits; empty when it is no whole number.
std::optional<std::int64_t> WholeNumber(const nlohmann::json& value, bool& beyond64Bits) {
    beyond64Bits = false;
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    // Tested before the general integer case, which is true for unsigned numbers too:
    // 9223372036854775808 would not fit the signed type there, while here it sets the flag and
    // gives the maximum.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        beyond64Bits = number > static_cast<std::uint64_t>(kMax);
        return beyond64Bits ? kMax : static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (!value.is_number_float())
        return std::nullopt;
    // Reals end up here, as do integers too long for 64 bits, which the parser stores as reals.
    // 1e3 passes as 1000; 7.5 is refused because truncation changes it.
    const double real = value.get<double>();
    if (!std::isfinite(real) || std::trunc(real) != real)
        return std::nullopt;
    // 2⁶³ and beyond (or below -2⁶³) cannot be converted; they are past every field's range.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    // The bounds differ on purpose: -2⁶³ itself fits in 64 bits, but 2⁶³ is one past the maximum,
    // and converting a real outside the range is undefined.
    if (real >= kTwoTo63 || real < -kTwoTo63) {
        beyond64Bits = true;
        return real > 0 ? kMax : kMin;
    }
    return static_cast<std::int64_t>(real);
}

// Reads a whole-number field held to [low, high]. Anything else keeps the field as it was.
template <class Field>
void ReadWhole(const nlohmann::json& object, const char* key, Field& field, std::int64_t low,
               std::int64_t high, std::vector<std::string>& repairs) {
    const auto found = object.find(key);
    if (found == object.end())
        return;
    bool beyond64Bits = false;
    const std::optional<std::int64_t> number = WholeNumber(*found, beyond64Bits);
    if (!number) {
        repairs.push_back(
            fmt::format("{} {} is not a whole number, kept at {}", key, Excerpt(*found), field));
        return;
    }
    const std::int64_t held = std::clamp(*number, low, high);
    field = static_cast<Field>(held);
    // The flag matters for gold, whose upper bound is the 64-bit maximum: 1e19 arrives already cut
    // to that bound, so comparing the held value with the number would show no change.
    if (held != *number || beyond64Bits)
        repairs.push_back(fmt::format("{} {} is out of {} to {}, read as {}", key, Excerpt(*found),
                                      low, high, held));
}

}  // namespace

// Raises even when the value is unchanged, and applies no range check. The field is written first,
// so a listener that reads Gold() sees the new amount.
void GameSaveFile::SetGold(std::int64_t value) {
    gold = value;
    PlayerSave::onGoldChange.Raise(gold);
}

std::string GameSaveFile::ToJson() const {
    // The ordered type keeps keys as inserted; the plain json type would sort them by name.
    nlohmann::ordered_json object;
    object["curGameLevel"] = curGameLevel;
    object["gold"] = gold;
    object["boughtFuzzle"] = boughtFuzzle;
    object["boughtTinbolt"] = boughtTinbolt;
    object["player_board"] = player_board;
    // A board is always ASCII; should it ever hold broken UTF-8, write a readable file anyway.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool GameSaveFile::FromJson(std::string_view text, std::string& error,
                            std::vector<std::string>* repairs) {
    // With exceptions turned off, bad text comes back as a discarded value. Both refusals below
    // happen before the first field is written.
    const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    if (object.is_discarded()) {
        error = "the text is not JSON";
        return false;
    }
    if (!object.is_object()) {
        error = "the JSON text is not an object";
        return false;
    }
    std::vector<std::string> found;
    ReadWhole(object, "curGameLevel", curGameLevel, 0, GameFormula::maxGameLevel, found);
    ReadWhole(object, "gold", gold, 0, std::numeric_limits<std::int64_t>::max(), found);
    ReadWhole(object, "boughtFuzzle", boughtFuzzle, 1, GameFormula::maxGrowingBoughtUnit, found);
    ReadWhole(object, "boughtTinbolt", boughtTinbolt, 1, GameFormula::maxGrowingBoughtUnit, found);
    if (const auto board = object.find("player_board"); board != object.end()) {
        if (board->is_string())
            player_board = board->get<std::string>();
        else
            found.push_back(fmt::format("player_board {} is not a text, kept at the board before",
                                        Excerpt(*board)));
    }
    // Replaces what the caller's list held, so a load without repairs leaves it empty.
    if (repairs)
        *repairs = std::move(found);
    return true;
}

// Compares the same five fields that ToJson writes and FromJson reads; a new saved field needs a
// place in all three.
bool GameSaveFile::operator==(const GameSaveFile& other) const {
    return curGameLevel == other.curGameLevel && gold == other.gold &&
           boughtFuzzle == other.boughtFuzzle && boughtTinbolt == other.boughtTinbolt &&
           player_board == other.player_board;
}

// The match is exact, including case. A new method becomes callable by name only once it is in
// this table.
GameSaveFile::Method GameSaveFile::FindMethod(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, Method>, 2> kMethods{{
        {"InitBeforeLoad", &GameSaveFile::InitBeforeLoad},
        {"InitAfterLoad", &GameSaveFile::InitAfterLoad},
    }};
    for (const auto& [methodName, method] : kMethods)
        if (methodName == name)
            return method;
    return nullptr;
}

void GameSaveFile::InitBeforeLoad() {
    curGameLevel = 0;
    SetGold(0);
    boughtFuzzle = 1;
    boughtTinbolt = 1;
    player_board = PlayerSave::init_board;
    // The fields are already set by now, so a record made without a world still gets its defaults;
    // only the champion marks are left out.
    if (!engine::World::Exists())
        return;
    const GameDatabase* database = GameDatabase::Instance();
    if (!database)
        return;
    for (const auto& origin : database->championOrigins)
        if (origin && origin->init_champion)
            PlayerSave::SetHasMergedChamp(*origin->init_champion, 1);
}

void GameSaveFile::InitAfterLoad() {}

}  // namespace Kelm
