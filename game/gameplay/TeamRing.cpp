/*
 * Drives the ring effect from the champion's activation and death events, taking the colour from
 * the game database.
 */
#include "game/gameplay/TeamRing.h"

#include "engine/ParticleEffect.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/GameDatabase.h"

void TeamRing::OnCreate() {
    // The champion must be set before OnCreate, or neither listener is added.
    if (!champion)
        return;
    champion->onActivate.AddListener(this, &TeamRing::Show);
    champion->onDead.AddListener(this, &TeamRing::Hide);
}

void TeamRing::Show(Champion& fighter) {
    const GameDatabase* db = GameDatabase::Instance();
    if (!ring || !db)
        return;
    ring->SetStartColor(db->HPColorOf(fighter.teamID));
    ring->Play();
}

void TeamRing::Hide(Champion&) {
    if (ring)
        ring->Stop(true, true);
}
