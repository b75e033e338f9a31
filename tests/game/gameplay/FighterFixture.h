#pragma once

#include <glm/glm.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/AnimationEventRelay.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Behaviour.h"
#include "engine/CharacterMover.h"
#include "engine/Image.h"
#include "engine/ParticleEffect.h"
#include "engine/SceneObject.h"
#include "engine/Slider.h"
#include "engine/Template.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/ChampionAnimEvent.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/DealDamageAreaOfEffect.h"
#include "game/gameplay/DealDamageSingleTarget.h"
#include "game/gameplay/GPMerge.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/Projectile.h"
#include "game/gameplay/TrajectoryArc.h"
#include "game/gameplay/TrajectoryLinear.h"
#include "game/gameplay/TrajectoryParabola.h"

// Small hand-built fighters: a capsule body with a champion, an animated model whose one attack
// clip reaches its hit or release point a quarter second in, a health bar, a level label, two
// weapons and a projectile spawn point; projectile templates with a chosen flight path; and the
// real battle mode to fight them in.
namespace fight_testing {

inline constexpr float kAttackClipSeconds = 0.5f;
inline constexpr float kKeyFrameSeconds = 0.25f;
inline constexpr float kSpawnHeight = 1.f;

struct Stats {
    int hp = 100;
    int damage = 10;
    float atkRange = 1.5f;
    float atkSpeed = 100.f;
    float moveSpeed = 2.f;
    float projectileMoveSpeed = 6.f;
};

inline ChampionData& MakeData(engine::World& world, const std::string& name,
                              const Stats& stats = {}) {
    ChampionData& data = world.CreateAsset<ChampionData>(name);
    data.hp = stats.hp;
    data.damage = stats.damage;
    data.atkRange = stats.atkRange;
    data.atkSpeed = stats.atkSpeed;
    data.moveSpeed = stats.moveSpeed;
    data.projectileMoveSpeed = stats.projectileMoveSpeed;
    return data;
}

// The champion's animator: every parameter it sets, an attack clip with one key frame, death.
inline std::shared_ptr<const engine::AnimatorController> FighterController(
    const std::string& keyFrame) {
    using engine::ConditionMode;
    auto controller = std::make_shared<engine::AnimatorController>("Fighter " + keyFrame);
    controller->AddBool(std::string(Champion::anim_is_moving));
    controller->AddTrigger(std::string(Champion::anim_attack));
    controller->AddFloat(std::string(Champion::anim_attack_style));
    controller->AddBool(std::string(Champion::anim_victory));
    controller->AddTrigger(std::string(Champion::anim_dead));
    controller->AddBool(std::string(Champion::anim_drag));
    controller->AddTrigger(std::string(Champion::anim_land));
    auto attack = std::make_shared<engine::AnimationClip>("Attack", kAttackClipSeconds);
    attack->AddEvent(0.f, "OnStartAttackAnimation")
        .AddEvent(kKeyFrameSeconds, keyFrame)
        .AddEvent(kAttackClipSeconds, "OnEndAttackAnimation");
    controller->AddState("Idle", nullptr);
    controller->AddState("Attack", attack);
    controller->AddState("Dead", nullptr);
    controller->AddAnyStateTransition("Dead").When(Champion::anim_dead, ConditionMode::True);
    controller->AddAnyStateTransition("Attack").When(Champion::anim_attack, ConditionMode::True);
    controller->AddTransition("Attack", "Idle").ExitTime(1.f);
    return controller;
}

enum class Flight { None, Linear, Parabola, Arc };
enum class Delivery { None, SingleTarget, AreaOfEffect };

struct ProjectileLook {
    Flight flight = Flight::Linear;
    float diposingTime = 0.5f;
    Delivery delivery = Delivery::SingleTarget;
};

// A projectile template: trail on the root, a model and an impact effect below it.
inline engine::Template<Projectile> ProjectileTemplate(const std::string& name,
                                                       const ProjectileLook& look = {}) {
    return {name, [name, look](engine::World& world, engine::SceneObject* parent) -> Projectile& {
                engine::SceneObject& root =
                    parent ? world.CreateObject(name, *parent) : world.CreateObject(name);
                auto& trail = root.AddComponent<engine::ParticleEffect>();
                trail.SetLoop(true);
                engine::SceneObject& model = world.CreateObject("Model", root);
                auto& impact =
                    world.CreateObject("Impact", root).AddComponent<engine::ParticleEffect>();
                if (look.delivery == Delivery::SingleTarget)
                    root.AddComponent<DealDamageSingleTarget>();
                if (look.delivery == Delivery::AreaOfEffect)
                    root.AddComponent<DealDamageAreaOfEffect>();
                if (look.flight == Flight::Linear)
                    root.AddComponent<TrajectoryLinear>();
                if (look.flight == Flight::Parabola)
                    root.AddComponent<TrajectoryParabola>();
                if (look.flight == Flight::Arc)
                    root.AddComponent<TrajectoryArc>();
                Projectile& projectile = root.AddComponent<Projectile>();
                projectile.model = &model;
                projectile.trailVFX = &trail;
                projectile.impactVFX = &impact;
                projectile.diposingTime = look.diposingTime;
                return projectile;
            }};
}

struct FighterLook {
    glm::vec3 position{0.f};
    bool ranged = false;  // release key frame instead of the hit key frame
    engine::Template<Projectile> projectile{};
    bool weaponOnBack = true;
    bool weaponOnHand = true;
};

// Builds a fighter as a template would, fields set before anything wakes up.
inline Champion& BuildFighter(engine::World& world, const std::string& name, ChampionData& data,
                              const FighterLook& look = {}) {
    static const auto meleeController = FighterController("DoAttack");
    static const auto rangedController = FighterController("FireProjectile");
    engine::World::ConstructionScope scope(world);
    engine::SceneObject& root = world.CreateObject(name);
    root.GetTransform().SetPosition(look.position);
    auto& body = root.AddComponent<engine::CharacterMover>();
    body.SetRadius(0.4f);
    body.SetHeight(1.2f);
    body.SetCenter({0.f, 0.6f, 0.f});
    engine::SceneObject& model = world.CreateObject("Model", root);
    model.AddComponent<engine::Animator>(look.ranged ? rangedController : meleeController);
    model.AddComponent<ChampionAnimEvent>();
    engine::SceneObject& bar = world.CreateObject("HP Bar", root);
    auto& slider = bar.AddComponent<engine::Slider>();
    auto& fill = world.CreateObject("Fill", bar).AddComponent<engine::Image>();
    auto& label = world.CreateObject("Level", root).AddComponent<engine::TextLabel>();
    engine::SceneObject& spawn = world.CreateObject("Spawn", root);
    spawn.GetTransform().SetLocalPosition({0.f, kSpawnHeight, 0.3f});
    if (!look.ranged)
        root.AddComponent<DealDamageSingleTarget>();
    Champion& champ = root.AddComponent<Champion>();
    champ.soData = data;
    champ.Validate();
    champ.hpBar = &slider;
    champ.hpBarFill = &fill;
    champ.levelLabel = &label;
    champ.controller = &body;
    champ.projectileTemplate = look.projectile;
    champ.projectileSpawnPoint = &spawn;
    if (look.weaponOnBack)
        champ.weaponOnBack = &world.CreateObject("Weapon On Back", root);
    if (look.weaponOnHand)
        champ.weaponOnHand = &world.CreateObject("Weapon In Hand", model);
    return champ;
}

// Calls the battle mode's logic pass every frame while the fight runs, as the scene's game-flow
// controller does.
class FightLoop : public engine::Behaviour {
public:
    engine::Ref<GPMerge> mode;

protected:
    void OnFrame() override {
        if (mode && mode->IsGameStared())
            mode->CheckGameLogic();
    }
};

// The real battle mode over hand-built fighters, without boards or HUD: the fight is running
// from the start, and Join puts a champion into it as the mode's fight start does with the
// champions of a board. What the mode does from there (logic passes, projectiles, deaths, the
// end of the fight and its outcome) is the game's own code.
struct Battle {
    explicit Battle(engine::World& world)
        : mode(world.CreateObject("Battle").AddComponent<GPMerge>()) {
        if (world.FindAllObjectsOfType<GameDatabase>().empty())
            world.CreateAsset<GameDatabase>("GameDatabase");
        mode.GetSceneObject().AddComponent<FightLoop>().mode = mode;
        mode.GPBase::OnStartGame();
        mode.updateAllUnit = true;
    }
    // Puts a champion into the fight on a side (team 0 the player, 1 the enemy).
    void Join(Champion& champ, int team) {
        mode.AddChampToList(champ, team == 0 ? mode.playerChamps : mode.enemyChamps, team);
        mode.totalEnemyHP = GPMerge::GetTotalHP(mode.enemyChamps);
    }

    GPMerge& mode;
};

}  // namespace fight_testing
