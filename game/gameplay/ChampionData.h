#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Template.h"

class Champion;
class ChampionOrigin;

// How one level of a line differs in look from the line's template description.
struct ChampionLevelLook {
    float scale = 1.f;                     // uniform scale of the whole champion
    glm::vec4 tint{1.f};                   // multiplied into every body part's colour
    glm::vec4 band{1.f};                   // the colour of the line's band parts
    std::vector<std::string> accessories;  // names of the line's accessories this level wears
};

// One level of a champion line: its stats and its place in the line's upgrade chain.
class ChampionData : public engine::Object {
public:
    // Seconds between two blows: 100 / atkSpeed, so 100 means one blow a second.
    float atkCooldown() const { return 100.f / atkSpeed; }

    std::string display_name;                  // shown on cards
    std::string icon;                          // sprite name of the card picture
    int stars = 0;                             // carried by the data, not read by the game
    engine::Template<Champion> champTemplate;  // what a board instantiates for this level
    int damage = 10;                           // of one blow or projectile
    int hp = 100;                              // starting health
    float atkRange = 1.f;                      // world units
    float atkSpeed = 100.f;                    // attack rate, see atkCooldown
    float moveSpeed = 2.f;                     // world units per second
    float projectileMoveSpeed = 1.5f;
    engine::Ref<ChampionOrigin> origin;     // the line this level belongs to
    engine::Ref<ChampionData> prevUpgrade;  // none for level 1
    engine::Ref<ChampionData> nextUpgrade;  // none for the top level
    ChampionLevelLook look{};
};
