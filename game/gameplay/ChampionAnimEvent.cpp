/*
 * Hooks the model's animation event relay to this behaviour: OnCreate registers one handler per
 * key frame name, and each handler calls the method of that name, which raises the matching event.
 * Until OnCreate has run, no key frame reaches the methods through the relay.
 */
#include "game/gameplay/ChampionAnimEvent.h"

#include "engine/AnimationEventRelay.h"
#include "engine/SceneObject.h"

void ChampionAnimEvent::DoAttack() {
    onDoAttack.Raise();
}

void ChampionAnimEvent::FireProjectile() {
    onFireProjectile.Raise();
}

void ChampionAnimEvent::OnStartAttackAnimation() {
    onStartAttackAnim.Raise();
}

void ChampionAnimEvent::OnEndAttackAnimation() {
    onEndAttackAnim.Raise();
}

void ChampionAnimEvent::OnCreate() {
    engine::SceneObject& model = GetSceneObject();
    auto* relay = model.GetComponent<engine::AnimationEventRelay>();
    if (!relay)
        relay = &model.AddComponent<engine::AnimationEventRelay>();
    // The handlers hold a handle, so a relay that outlives this behaviour calls nothing.
    const engine::Ref<ChampionAnimEvent> self(this);
    // The inner handler copies self and operation because it runs long after OnCreate has
    // returned.
    const auto route = [&](const char* name, void (ChampionAnimEvent::*operation)()) {
        relay->On(name, [self, operation](const engine::AnimationEventArgs&) {
            if (self)
                (self.Get()->*operation)();
        });
    };
    route("DoAttack", &ChampionAnimEvent::DoAttack);
    route("FireProjectile", &ChampionAnimEvent::FireProjectile);
    route("OnStartAttackAnimation", &ChampionAnimEvent::OnStartAttackAnimation);
    route("OnEndAttackAnimation", &ChampionAnimEvent::OnEndAttackAnimation);
}
