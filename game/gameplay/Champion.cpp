#include "game/gameplay/Champion.h"

#include "game/gameplay/ToonOutlineControl.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/Animator.h"
#include "engine/CharacterMover.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"
#include "engine/Slider.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/gameplay/ChampionAnimEvent.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/IDealDamage.h"
#include "game/gameplay/Projectile.h"
#include "game/util/Utility.h"

namespace {

// Turn rate of DoFacing, as a blend weight per second.
constexpr float kFacingSpeed = 5.f;
// Flight allowance, in seconds, added to the disposing time when sizing the pool.
constexpr float kFlightAllowance = 1.1f;
// Projectiles aim at this world height above the target's ground position.
constexpr float kAimHeight = 1.5f;

float SquaredDistance(const Champion& a, const Champion& b) {
    const glm::vec3 d = a.GetTransform().Position() - b.GetTransform().Position();
    return glm::dot(d, d);
}

// Enough projectiles for one flight plus the disposal of each, at the champion's blow rate.
int PoolSize(float disposingTime, float atkCooldown) {
    const float count = std::ceil((disposingTime + kFlightAllowance) / atkCooldown);
    return std::isfinite(count) && count >= 1.f ? static_cast<int>(count) : 0;
}

void SwapWeapons(const engine::Ref<engine::SceneObject>& show,
                 const engine::Ref<engine::SceneObject>& hide) {
    if (!show)
        return;
    show->SetActive(true);
    if (hide)
        hide->SetActive(false);
}

}  // namespace

int Champion::Level() const {
    if (!soData || !soData->origin)
        return 0;
    // Counted down the chain: a stand-in outside it without a level below (the first level's
    // weakened enemies) is a level 1. The line's length bounds the walk.
    const int top = static_cast<int>(soData->origin->upgradeTree.size());
    int level = 1;
    for (const ChampionData* data = soData->prevUpgrade.Get(); data && level < top;
         data = data->prevUpgrade.Get())
        ++level;
    return level;
}

bool Champion::CanUpgrade() const {
    return !soData || !soData->nextUpgrade;
}

float Champion::HPRatio() const {
    if (!soData)
        return 0.f;
    return static_cast<float>(currHP) / static_cast<float>(soData->hp);
}

bool Champion::IsSameOriginAndLevel(const Champion& a, const Champion& b) {
    return a.soData && a.soData == b.soData;
}

void Champion::Validate() {
    if (!animator)
        animator = GetSceneObject().GetComponentInChildren<engine::Animator>(true);
    if (!animEvent && animator)
        animEvent = animator->GetSceneObject().GetComponent<ChampionAnimEvent>();
}

void Champion::Activate() {
    state = State::IDLE;
    SetHPBarColor(teamID);
    if (controller)
        controller->SetEnabled(enableColliderBodyOnActive);
    SetWeaponOnHand();
    onActivate.Raise(*this);
}

void Champion::Stop() {
    state = State::IDLE;
    if (animator)
        animator->SetBool(anim_is_moving, false);
}

void Champion::SetTarget(Champion& t) {
    target = t;
    HearDeathOf(t);
}

void Champion::HearDeathOf(Champion& t) {
    // One subscription per candidate is enough: the handler lets go of the target however often
    // it runs, and re-adding every scan would grow the list by a listener per frame.
    if (std::find(deathsHeard.begin(), deathsHeard.end(), t.InstanceId()) != deathsHeard.end())
        return;
    t.onDead.AddListener(this, &Champion::TargetIsDead);
    deathsHeard.push_back(t.InstanceId());
}

void Champion::TargetIsDead(Champion&) {
    // Whoever died, the current target is let go: the next step picks again.
    state = State::IDLE;
    if (target) {
        target->onDead.RemoveListener(this, &Champion::TargetIsDead);
        std::erase(deathsHeard, target->InstanceId());
        nearestHeard.clear();
    }
    target = nullptr;
}

void Champion::Seek() {
    state = State::SEEKING;
    if (animator)
        animator->SetBool(anim_is_moving, true);
}

void Champion::StartAttack() {
    state = State::ATTACKING;
    if (animator)
        animator->SetBool(anim_is_moving, false);
}

void Champion::DoMove() {
    if (!target || !controller || !soData)
        return;
    const glm::vec3 offset = target->GetTransform().Position() - GetTransform().Position();
    const float length = glm::length(offset);
    const glm::vec3 direction = length > 0.f ? offset / length : glm::vec3(0.f);
    const float frameTime = GetWorld().GetTime().DeltaTime();
    controller->Move(direction * frameTime * soData->moveSpeed);
}

void Champion::DoFacing() {
    if (!target || !doFacingTarget)
        return;
    const glm::vec3 direction = target->GetTransform().Position() - GetTransform().Position();
    // Facing it already, and neither side moved since: nothing to work out.
    if (facingSettled && direction == settledDirection &&
        GetTransform().Version() == settledVersion)
        return;
    facingSettled = !Kelm::Utility::LookAtDirection(GetTransform(), direction, kFacingSpeed);
    settledDirection = direction;
    settledVersion = GetTransform().Version();
}

void Champion::DealBlow() {
    lastBlowTime = static_cast<float>(GetWorld().GetTime().GameTime());
    const int variant = attackStyle++;
    if (!animator)
        return;
    animator->SetFloat(anim_attack_style, static_cast<float>(variant % anim_attack_count));
    animator->SetTrigger(anim_attack);
}

void Champion::DoAttack() {
    if (projectileTemplate && IsTargetInRange()) {
        // A melee champion's projectile is only its impact effect, shown where the blow lands.
        if (Projectile* impact = GetProjectileFromPool()) {
            impact->GetTransform().SetPosition(target->GetTransform().Position());
            impact->Dispose();
        }
    }
    onDoAttack.Raise(*this);
}

void Champion::FireProjectile() {
    onFireProjectile.Raise(*this);
}

void Champion::DanceVictory() {
    if (state == State::DEAD)
        return;
    GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(0.f, 180.f, 0.f))));
    if (animator)
        animator->SetBool(anim_victory, true);
    SetWeaponOnBack();
}

void Champion::Die() {
    state = State::DEAD;
    if (controller)
        controller->SetEnabled(false);
    if (animator)
        animator->SetTrigger(anim_dead);
    SetActiveHPBar(false);
    SetActiveLevelLabel(false);
    onDead.Raise(*this);
}

float Champion::SufferDamage(int amount) {
    currHP -= amount;
    // Die first, so the battle mode and the attackers drop this champion before the hit flash.
    if (currHP <= 0 && state != State::DEAD)
        Die();
    if (hpBar && soData)
        hpBar->SetValue(static_cast<float>(currHP) / static_cast<float>(soData->hp));
    onSufferDamage.Raise(*this, amount);
    return static_cast<float>(currHP);
}

void Champion::FindTargetInList(const Roster& opponents) {
    // The previous target keeps this champion subscribed; its death still resets the choice.
    // Every opponent that is the nearest so far on the way is listened to, as if each had been
    // the target in turn. Scans of a standing fight meet the same ones in the same order, so
    // the way the last scan heard is walked alongside and only a new step on it is heard.
    Champion* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    const glm::vec3 own = GetTransform().Position();
    std::size_t known = 0;  // steps of the way that follow the one already heard
    bool onKnownWay = true;
    for (const engine::Ref<Champion>& each : opponents) {
        Champion* opponent = each.Get();
        if (!opponent || opponent->state == State::DEAD)
            continue;
        const glm::vec3 d = own - opponent->GetTransform().Position();
        const float squared = glm::dot(d, d);
        if (!(squared < best))
            continue;
        if (onKnownWay && known < nearestHeard.size() &&
            nearestHeard[known] == opponent->InstanceId()) {
            ++known;
        } else {
            if (onKnownWay)
                nearestHeard.resize(known);
            onKnownWay = false;
            HearDeathOf(*opponent);
            nearestHeard.push_back(opponent->InstanceId());
        }
        nearest = opponent;
        best = squared;
    }
    if (onKnownWay)
        nearestHeard.resize(known);
    if (target.Get() != nearest)
        target = nearest;
}

bool Champion::IsTargetInRange() const {
    const Champion* aim = target.Get();
    const ChampionData* data = soData.Get();
    if (!aim || !data)
        return false;
    return SquaredDistance(*this, *aim) <= data->atkRange * data->atkRange;
}

Projectile* Champion::GetProjectileFromPool() {
    for (const engine::Ref<Projectile>& projectile : projectilePool) {
        if (!projectile || projectile->GetSceneObject().IsActiveInHierarchy())
            continue;
        projectile->GetSceneObject().SetActive(true);
        return projectile.Get();
    }
    return nullptr;
}

void Champion::BattleStep(const Roster& opponents) {
    switch (state) {
        case State::IDLE:
            if (!target)
                FindTargetInList(opponents);
            if (!target) {
                engine::Log::Warning("Can't find target!");
                return;
            }
            if (IsTargetInRange())
                StartAttack();
            else
                Seek();
            return;
        case State::SEEKING:
            FindTargetInList(opponents);
            if (IsTargetInRange()) {
                StartAttack();
                return;
            }
            DoMove();
            DoFacing();
            return;
        case State::ATTACKING:
            if (!IsTargetInRange()) {
                Seek();
                return;
            }
            if (soData && GetWorld().GetTime().GameTime() >= lastBlowTime + soData->atkCooldown())
                DealBlow();
            DoFacing();
            return;
        case State::DEAD:
            engine::Log::ErrorF("A dead Champion shouldn't be in this loop {0}", GetName());
            return;
        case State::DISABLE:
            return;
    }
}

void Champion::StrikeTarget() {
    IDealDamage* dealDamage = GetSceneObject().GetComponent<IDealDamage>();
    if (dealDamage && IsTargetInRange())
        dealDamage->DealDamage(*target, soData->damage);
}

Projectile* Champion::LaunchProjectile() {
    if (!IsTargetInRange())
        return nullptr;
    const engine::Transform& spawn =
        projectileSpawnPoint ? projectileSpawnPoint->GetTransform() : GetTransform();
    const glm::vec3 from = spawn.Position();
    const glm::vec3 at = target->GetTransform().Position();
    const glm::quat aim = engine::LookRotation({at.x - from.x, kAimHeight - from.y, at.z - from.z});
    Projectile* projectile = GetProjectileFromPool();
    if (!projectile)
        return nullptr;
    projectile->GetTransform().SetPositionAndRotation(from, aim);
    projectile->Init(*target, *soData);
    return projectile;
}

void Champion::SetWeaponOnBack() {
    SwapWeapons(weaponOnBack, weaponOnHand);
}

void Champion::SetWeaponOnHand() {
    SwapWeapons(weaponOnHand, weaponOnBack);
}

void Champion::DoDrag(bool status) {
    if (animator)
        animator->SetBool(anim_drag, status);
}

void Champion::DoLand() {
    if (animator)
        animator->SetTrigger(anim_land);
}

void Champion::SetActiveOutline(bool status) {
    if (outline)
        outline->OverrideOutline(status);
}

void Champion::SetHPBarColor(int team) {
    const GameDatabase* db = GameDatabase::Instance();
    if (hpBarFill && db)
        hpBarFill->SetColor(db->HPColorOf(team));
}

void Champion::SetActiveHPBar(bool status) {
    if (hpBar)
        hpBar->GetSceneObject().SetActive(status);
}

void Champion::SetActiveLevelLabel(bool status) {
    if (levelLabel)
        levelLabel->GetSceneObject().SetActive(status);
}

void Champion::SetLevelLabel(int x) {
    if (levelLabel)
        levelLabel->SetText(std::to_string(x));
}

void Champion::OnFirstFrame() {
    if (soData)
        currHP = soData->hp;
    SetActiveHPBar(false);
    SetLevelLabel(Level());
    if (animEvent) {
        animEvent->onDoAttack.AddListener(this, &Champion::DoAttack);
        animEvent->onFireProjectile.AddListener(this, &Champion::FireProjectile);
    }
    BuildProjectilePool();
    SetWeaponOnBack();
}

void Champion::BuildProjectilePool() {
    if (!projectileTemplate || !soData)
        return;
    const float cooldown = soData->atkCooldown();
    if (!(cooldown > 0.f) || !std::isfinite(cooldown))
        return;
    // The disposing time lives on the projectile, so the first instance tells the pool size.
    Projectile* first = projectileTemplate.Instantiate(&GetSceneObject());
    if (!first)
        return;
    first->GetSceneObject().SetActive(false);
    const int count = PoolSize(first->diposingTime, cooldown);
    if (count < 1) {
        first->GetSceneObject().Destroy();
        return;
    }
    projectilePool.emplace_back(first);
    for (int i = 1; i < count; ++i) {
        Projectile* projectile = projectileTemplate.Instantiate(&GetSceneObject());
        if (!projectile)
            return;
        projectile->GetSceneObject().SetActive(false);
        projectilePool.emplace_back(projectile);
    }
}
