#include "game/core/GameSaveFile.h"

#include <nlohmann/json.hpp>

#include <array>
#include <limits>
#include <optional>
#include <utility>

#include "engine/World.h"
#include "game/core/IProgressContent.h"

namespace Kelm {
namespace {

// A whole JSON number that fits the range [low, high]; anything else is ignored.
std::optional<std::int64_t> IntegerIn(const nlohmann::json& value, std::int64_t low,
                                      std::int64_t high) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(high))
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (!value.is_number_integer())
        return std::nullopt;
    const auto number = value.get<std::int64_t>();
    if (number < low || number > high)
        return std::nullopt;
    return number;
}

void ReadInt(const nlohmann::json& object, const char* key, int& field) {
    const auto found = object.find(key);
    if (found == object.end())
        return;
    if (auto number =
            IntegerIn(*found, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
        field = static_cast<int>(*number);
}

}  // namespace

void GameSaveFile::SetGold(std::int64_t value) {
    gold = value;
    PlayerSave::onGoldChange.Raise(gold);
}

std::string GameSaveFile::ToJson() const {
    nlohmann::ordered_json object;
    object["curGameLevel"] = curGameLevel;
    object["gold"] = gold;
    object["boughtFuzzle"] = boughtFuzzle;
    object["boughtTinbolt"] = boughtTinbolt;
    object["player_board"] = player_board;
    // A board is always ASCII; should it ever hold broken UTF-8, write a readable file anyway.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool GameSaveFile::FromJson(std::string_view text, std::string& error) {
    const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    if (object.is_discarded()) {
        error = "the text is not JSON";
        return false;
    }
    if (!object.is_object()) {
        error = "the JSON text is not an object";
        return false;
    }
    ReadInt(object, "curGameLevel", curGameLevel);
    if (const auto found = object.find("gold"); found != object.end())
        if (auto number = IntegerIn(*found, std::numeric_limits<std::int64_t>::min(),
                                    std::numeric_limits<std::int64_t>::max()))
            gold = *number;
    ReadInt(object, "boughtFuzzle", boughtFuzzle);
    ReadInt(object, "boughtTinbolt", boughtTinbolt);
    if (const auto found = object.find("player_board"); found != object.end() && found->is_string())
        player_board = found->get<std::string>();
    return true;
}

bool GameSaveFile::operator==(const GameSaveFile& other) const {
    return curGameLevel == other.curGameLevel && gold == other.gold &&
           boughtFuzzle == other.boughtFuzzle && boughtTinbolt == other.boughtTinbolt &&
           player_board == other.player_board;
}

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
    const IProgressContent* content = IProgressContent::Loaded();
    if (!content)
        return;
    for (const engine::Object* levelOne : content->StartingChampions())
        PlayerSave::SetHasMergedChamp(*levelOne, 1);
}

void GameSaveFile::InitAfterLoad() {}

}  // namespace Kelm
