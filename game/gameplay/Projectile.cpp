#include "game/gameplay/Projectile.h"

#include <algorithm>

#include "engine/ParticleEffect.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/IDealDamage.h"
#include "game/gameplay/ITrajectory.h"

void Projectile::Init(Champion& t, const ChampionData& cData) {
    damage = cData.damage;
    target = t;
    speed = cData.projectileMoveSpeed;
    destination = t.GetTransform().Position() + offset;
    startPos = GetTransform().Position();
    progress = 0;
    if (trajectory)
        trajectory->Init(*this);
}

float Projectile::Move() {
    if (diposing)
        return 0;
    // A dead target leaves the shot flying to where it last was.
    if (target && target->state != Champion::State::DEAD)
        destination = target->GetTransform().Position() + offset;
    engine::World& world = GetWorld();
    const float frameTime = world.GetTime().DeltaTime();
    if (fixedFlyTime) {
        progress += frameTime / flyTime;
    } else {
        const float dist = Dist();
        progress = dist > 0.f ? std::min(progress + speed / dist * frameTime, 1.f) : 1.f;
    }
    // Where a shot is on its way only shows in the picture (the fight reads its ends and its
    // progress), so a world nobody draws places it only where it lands.
    if (trajectory && (progress >= 1.f || world.IsDrawn()))
        trajectory->DoMove(startPos, destination, progress);
    return progress;
}

void Projectile::DoDamage() {
    if (dealDamage && target)
        dealDamage->DealDamage(*target, damage);
}

void Projectile::Dispose() {
    diposing = true;
    if (trailVFX)
        trailVFX->Stop(true, false);
    if (impactVFX)
        impactVFX->Play();
    if (model)
        model->SetActive(false);
    // Real time, so the pool refills even while the game is paused or slowed.
    const engine::Ref<Projectile> self(this);
    GetWorld()
        .GetService<engine::Tweens>()
        .DelayedCall(diposingTime,
                     [self] {
                         if (!self)
                             return;
                         self->GetSceneObject().SetActive(false);
                         self->diposing = false;
                     })
        .SetUpdateInRealTime()
        .SetTarget(self);
}

void Projectile::AdvanceAll(std::vector<engine::Ref<Projectile>>& inFlight) {
    // Walked in place up to the projectiles there at the start, arrivals staying in the list
    // until the walk is over, so none loses its turn. An arrival is disposing from then on, and
    // nothing else disposes of a projectile in flight.
    const std::size_t count = inFlight.size();
    bool arrived = false;
    bool lost = false;  // a handle reads empty (nothing deletes one during the walk)
    for (std::size_t i = 0; i < count; ++i) {
        Projectile* projectile = inFlight[i].Get();
        if (!projectile) {
            lost = true;
            continue;
        }
        if (projectile->Move() < 1.f)
            continue;
        projectile->DoDamage();
        projectile->Dispose();
        arrived = true;
    }
    // Most frames see no shot land and none lost, and leave the list as it is.
    if (!arrived && !lost)
        return;
    std::erase_if(inFlight, [arrived](const engine::Ref<Projectile>& p) {
        return !p || (arrived && p->diposing);
    });
}

void Projectile::OnCreate() {
    if (!dealDamage)
        dealDamage = GetSceneObject().GetComponent<IDealDamage>();
    if (!trajectory)
        trajectory = GetSceneObject().GetComponent<ITrajectory>();
}

void Projectile::OnEnable() {
    if (trailVFX)
        trailVFX->Play();
    if (model)
        model->SetActive(true);
}

void Projectile::OnFirstFrame() {
    GetSceneObject().SetParent(nullptr, true);
}

float Projectile::Dist() const {
    return glm::length(startPos - destination);
}
