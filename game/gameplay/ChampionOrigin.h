#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"
#include "game/gameplay/ShapeLook.h"

class ChampionData;

// One named part of a champion's placeholder body; the template builder makes one scene object
// per part, so animations and the champion's fields can find them by name.
struct BodyPartLook {
    std::string name;
    std::string parent;  // an earlier part, or empty for the champion's root
    ShapeLook look;
};

// Something a level may wear over the body (a helmet, a crown, a cape): parts that hang from
// the body parts or from earlier parts of accessories.
struct ChampionAccessory {
    std::string name;
    std::vector<BodyPartLook> parts;
};

// How a line's champions strike: in melee with an impact effect, or with a projectile.
enum class AttackStyle { Melee, Ranged };
// The flight path of a ranged line's projectile: lobbed over a peak, bent, or straight.
enum class ProjectileKind { None, Lob, Arc, Straight };

// What a line's champion template throws or shows when it strikes.
struct ChampionAttackLook {
    AttackStyle style = AttackStyle::Melee;
    ProjectileKind projectile = ProjectileKind::None;  // ranged lines only
    ShapeLook projectileModel{};                       // ranged lines only
    std::string impactEffect;                          // particle effect shown at the target
    glm::vec4 impactColor{1.f};
    float disposingTime = 0.5f;  // seconds the impact plays before its projectile is free again
};

// Everything a template builder needs to make a line's placeholder champion: the body parts,
// the body capsule, the named attachment points and the attack.
struct ChampionLook {
    std::vector<BodyPartLook> bodyParts;         // parents come before their children
    std::vector<std::string> bandParts;          // body parts painted in the level's band colour
    std::vector<ChampionAccessory> accessories;  // worn by the levels that name them
    float bodyRadius = 0.4f;                     // of the character capsule
    float bodyHeight = 1.2f;
    float hpBarHeight = 1.6f;          // of the health bar above the root
    std::string projectileSpawnPoint;  // a body part name
    std::string weaponOnHand;          // a body part name, or empty
    std::string weaponOnBack;          // a body part name, or empty
    ChampionAttackLook attack{};
};

// A champion line: its levels in order, from the one the shop sells upwards.
class ChampionOrigin : public engine::Object {
public:
    std::string uid;           // one digit, the line's index; written into board strings
    std::string unique_name;   // carried by the data
    std::string display_name;  // carried by the data
    engine::Ref<ChampionData> init_champion;             // level 1
    std::vector<engine::Ref<ChampionData>> upgradeTree;  // entry k is level k + 1
    // The weakened level 1 that stands in for this line's enemies in the very first level.
    engine::Ref<ChampionData> weakChampion;
    ChampionLook look{};  // what the line's champion templates are built from
};
