#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Template.h"

class ChampionAnimEvent;
class ChampionData;
class Projectile;
class ToonOutlineControl;
namespace engine {
class Animator;
class CharacterMover;
class Image;
class Renderer;
class SceneObject;
class Slider;
class TextLabel;
}  // namespace engine

// One champion unit, on the root object of its level's template. On a board it stands idle:
// the board moves it, plays its drag and land animations, outlines it while it is dragged and
// shows or hides its level label and health bar. In a fight the battle mode drives it through
// its states every frame; the champion itself keeps no list of opponents and no clock.
// Melee or ranged follows from the template: its attack clips reach either the hit point
// (DoAttack) or the release point (FireProjectile).
class Champion : public engine::Behaviour {
public:
    enum class State : std::int32_t { DISABLE = 0, IDLE = 1, SEEKING = 2, ATTACKING = 3, DEAD = 4 };
    using Roster = std::vector<engine::Ref<Champion>>;

    // Animator parameters.
    static constexpr std::string_view anim_is_moving = "isMoving";        // bool
    static constexpr std::string_view anim_attack = "attack";             // trigger
    static constexpr std::string_view anim_attack_style = "attackStyle";  // float
    static constexpr std::string_view anim_victory = "victory";           // bool
    static constexpr std::string_view anim_dead = "dead";                 // trigger
    static constexpr std::string_view anim_drag = "drag";                 // bool
    static constexpr std::string_view anim_land = "land";                 // trigger
    // Attack clips are numbered 0 to anim_attack_count - 1.
    static constexpr int anim_attack_count = 3;
    // Length of an attack clip, in seconds.
    static constexpr float anim_attack_seconds = 0.8f;
    // Attack clip v lands its blow (or lets its shot go) anim_attack_hit_seconds plus v times
    // anim_attack_hit_step into the clip: a little past the middle, so with one blow a second
    // fighters read as trading hits.
    static constexpr float anim_attack_hit_seconds = 0.45f;
    static constexpr float anim_attack_hit_step = 0.05f;
    // The latest of those: a cooldown shorter than this would start the next attack before the
    // last clip lands its blow.
    static constexpr float anim_attack_lands_by =
        anim_attack_hit_seconds + anim_attack_hit_step * (anim_attack_count - 1);

    // 1-based place of soData in its line's chain, counted down its lower levels (a stand-in
    // with none below counts as level 1); a champion without data or line is 0.
    int Level() const;
    // True at the top of the line (no next level); the board merges only when it is false.
    bool CanUpgrade() const;
    // Current over full health, 0 without data.
    float HPRatio() const;
    // True when both are the same level of the same line (the same data asset).
    static bool IsSameOriginAndLevel(const Champion& a, const Champion& b);

    // Fills an empty animator and anim relay from the model, as the editor does on a change.
    void Validate();

    // Enters the fight; the battle mode sets teamID first.
    void Activate();
    // Back to idle, standing.
    void Stop();
    // Aims at an opponent and listens for its death.
    void SetTarget(Champion& t);
    // Drops the current target after an opponent it once picked died.
    void TargetIsDead(Champion& dead);
    // Starts walking.
    void Seek();
    // Stops walking to strike.
    void StartAttack();
    // One frame of walking towards the target, with collision.
    void DoMove();
    // One frame of turning towards the target.
    void DoFacing();
    // Starts one attack animation; its hit or release key frame comes later.
    void DealBlow();
    // Melee hit key frame: the impact effect at the target, then onDoAttack.
    void DoAttack();
    // Release key frame: onFireProjectile.
    void FireProjectile();
    // The victory pose.
    void DanceVictory();
    // Falls dead and tells its listeners.
    void Die();
    // Takes damage; returns the health left, which may be below 0.
    float SufferDamage(int amount);
    // Picks the nearest living opponent (the earlier one on a tie), or none.
    void FindTargetInList(const Roster& opponents);
    // True when the target is within attack range (the range itself included).
    bool IsTargetInRange() const;
    // The first pooled projectile not in use, switched on; nullptr when all are busy.
    Projectile* GetProjectileFromPool();

    // One battle-mode step of this champion's state machine against these opponents.
    void BattleStep(const Roster& opponents);
    // Melee hit for the battle mode: the own damage component hurts the target if in range.
    void StrikeTarget();
    // Release for the battle mode: sends a pooled projectile at the target if in range; the
    // caller keeps the returned projectile in flight. Nullptr when nothing was launched.
    Projectile* LaunchProjectile();

    // Shows the weapon on the back (and hides the one in hand).
    void SetWeaponOnBack();
    // Shows the weapon in hand (and hides the one on the back).
    void SetWeaponOnHand();
    // Plays or ends the held-up pose of a drag.
    void DoDrag(bool status);
    // Plays the landing of a unit that a merge has just made.
    void DoLand();
    // Shows the drag highlight outline, or takes it off.
    void SetActiveOutline(bool status);
    // Tints the health bar in the team's colour.
    void SetHPBarColor(int teamID);
    // Shows or hides the health bar.
    void SetActiveHPBar(bool status);
    // Shows or hides the level label.
    void SetActiveLevelLabel(bool status);
    // Writes a number into the level label.
    void SetLevelLabel(int x);

    engine::Ref<ChampionData> soData;  // this level's data; set on the template
    bool logAttack = false;            // editor flag
    int currHP = 0;
    int teamID = 0;  // 0 is the player's side
    engine::Ref<engine::Animator> animator;
    engine::Ref<ChampionAnimEvent> animEvent;
    engine::Ref<ToonOutlineControl> outline;  // the model's outline, highlighted while dragged
    engine::Ref<engine::Slider> hpBar;
    engine::Ref<engine::Image> hpBarFill;
    engine::Ref<engine::TextLabel> levelLabel;
    engine::Ref<engine::SceneObject> weaponOnBack;
    engine::Ref<engine::SceneObject> weaponOnHand;
    bool doFacingTarget = true;
    bool enableColliderBodyOnActive = true;
    engine::Ref<engine::CharacterMover> controller;
    engine::Ref<Champion> target;
    State state = State::IDLE;
    float lastBlowTime = 0;  // game time of the last DealBlow
    engine::Template<Projectile> projectileTemplate;
    engine::Ref<engine::SceneObject> projectileSpawnPoint;
    std::vector<engine::Ref<Projectile>> projectilePool;
    engine::Event<Champion&> onDoAttack;
    engine::Event<Champion&> onFireProjectile;
    engine::Event<Champion&, int> onSufferDamage;
    engine::Event<Champion&> onActivate;  // the champion entered the fight
    engine::Event<Champion&> onDead;

protected:
    // Full health, bar hidden, level shown, key frames heard, pool built, weapon on the back.
    void OnFirstFrame() override;

private:
    void BuildProjectilePool();
    // Subscribes TargetIsDead to an opponent's death, once.
    void HearDeathOf(Champion& t);

    int attackStyle = 0;  // counts blows; picks the attack clip
    // The instance ids of the opponents whose onDead this champion listens to, as SetTarget
    // subscribed and TargetIsDead let go of them: asked on every scan, cheaper than the events.
    std::vector<std::uint64_t> deathsHeard;
    // The nearest-so-far opponents of the last scan, in its order, all in deathsHeard.
    std::vector<std::uint64_t> nearestHeard;
    // The last DoFacing found the champion facing settledDirection at this transform version.
    bool facingSettled = false;
    glm::vec3 settledDirection{0.f};
    std::uint64_t settledVersion = 0;
};
