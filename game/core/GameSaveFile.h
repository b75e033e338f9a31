#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/PlayerSave.h"

namespace Kelm {

class GameSaveFileExtend;

// The player's progress, as written to the save file: the five fields below, in this order.
// Gold changes go through SetGold so the HUD and the shop hear of them; the level and the
// bought counters are changed on the fields directly. Loading writes the fields and raises
// nothing.
class GameSaveFile {
public:
    // The current level, 0-based.
    int CurrentGameLevel() const { return curGameLevel; }
    void SetCurrentGameLevel(int value) { curGameLevel = value; }
    // The player's gold.
    std::int64_t Gold() const { return gold; }
    // Stores the gold, then raises PlayerSave::onGoldChange with it.
    void SetGold(std::int64_t value);
    // Units of the melee line bought so far.
    int BoughtFuzzle() const { return boughtFuzzle; }
    void SetBoughtFuzzle(int value) { boughtFuzzle = value; }
    // Units of the ranged line bought so far.
    int BoughtTinbolt() const { return boughtTinbolt; }
    void SetBoughtTinbolt(int value) { boughtTinbolt = value; }
    // The player's board as a positioning string.
    const std::string& PlayerBoard() const { return player_board; }
    void SetPlayerBoard(std::string value) { player_board = std::move(value); }

    // The record as compact JSON, the five fields in declaration order.
    std::string ToJson() const;
    // Overwrites the fields named in a JSON object; absent and unknown keys leave a field as it
    // was. Numbers are held to what the game can play (the level to 0 .. GameFormula::
    // maxGameLevel, the gold to 0 and up, the bought counters to 1 .. GameFormula::
    // maxGrowingBoughtUnit); a whole-number
    // real such as 7.0 or 1e3 counts as that number. A value of the wrong kind leaves its field
    // as it was. Each value not taken as it stood adds one line to `repairs`, naming the field.
    // False, with nothing changed and `error` set, when the text is not JSON or not an object.
    bool FromJson(std::string_view text, std::string& error,
                  std::vector<std::string>* repairs = nullptr);

    bool operator==(const GameSaveFile& other) const;

private:
    // The holder calls these two by name around loading (see GameSaveFileExtend::CallFunction).
    friend class GameSaveFileExtend;
    using Method = void (GameSaveFile::*)();
    // The parameterless methods that may be called by name; nullptr for any other name.
    static Method FindMethod(std::string_view name);

    // The defaults, in field order (gold through SetGold), and every line's level 1 counted as
    // produced.
    void InitBeforeLoad();
    // Nothing to do after loading yet.
    void InitAfterLoad();

public:
    int curGameLevel = 0;

protected:
    std::int64_t gold = 0;

public:
    int boughtFuzzle = 1;
    int boughtTinbolt = 1;
    std::string player_board{PlayerSave::init_board};
};

}  // namespace Kelm
