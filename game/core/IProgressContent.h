#pragma once

#include <string>
#include <vector>

namespace engine {
class Object;
}

// What the player's progress reads of the game's content, so that the save record needs no
// part of the gameplay: the game data implements it. Found among the loaded data assets.
class IProgressContent {
public:
    // The first loaded asset that implements it, or nullptr (no world, or no game data loaded).
    static const IProgressContent* Loaded();

    // Every line's level 1, which counts as produced from the first start on.
    virtual std::vector<const engine::Object*> StartingChampions() const = 0;
    // The enemy board string of a 0-based level as listed, or nullptr past the list's ends.
    virtual const std::string* ListedEnemyBoard(int level) const = 0;

protected:
    ~IProgressContent() = default;
};
