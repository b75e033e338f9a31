#include "game/ui/DamageNumbers.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "game/gameplay/Champion.h"
#include "game/ui/UIManager.h"

namespace {

// Numbers one after the other step aside, so a quick series does not print over itself.
constexpr float kSideways[] = {0.f, 0.28f, -0.28f};

}  // namespace

void DamageNumbers::OnCreate() {
    flights.assign(pool.size(), Flight{});
    for (const auto& label : pool)
        if (label)
            label->GetSceneObject().SetActive(false);
    if (champion)
        champion->onSufferDamage.AddListener(this, &DamageNumbers::Show);
    posedAt = GetWorld().GetTime().FrameCount();
}

void DamageNumbers::Show(Champion& hurt, int amount) {
    if (pool.empty() || !GetWorld().IsDrawn())
        return;
    const std::size_t slot = next;
    next = (next + 1) % pool.size();
    engine::TextLabel* label = pool[slot].Get();
    if (!label)
        return;
    Flight& flight = flights[slot];
    if (flight.age < 0.f)
        ++flying;
    flight.age = 0.f;
    flight.sideways = kSideways[static_cast<std::size_t>(shown++) % std::size(kSideways)];
    flight.color = hurt.teamID == 0 ? playerHitColor : enemyHitColor;
    label->SetText(UIManager::AbbreviationIntString(amount));
    label->SetColor(flight.color);
    label->GetSceneObject().SetActive(true);
    Pose(*label, 0.f, flight.sideways);
}

void DamageNumbers::OnFrame() {
    const engine::Time& time = GetWorld().GetTime();
    // Back after frames it did not see (the world was not drawn): the numbers left in the air
    // belong to hits long past.
    const bool missedFrames = time.FrameCount() != posedAt + 1;
    posedAt = time.FrameCount();
    if (flying == 0)
        return;
    const float dt = time.DeltaTime();
    for (std::size_t i = 0; i < flights.size(); ++i) {
        Flight& flight = flights[i];
        engine::TextLabel* label = pool[i].Get();
        if (flight.age < 0.f || !label)
            continue;
        flight.age += dt;
        if (missedFrames || flight.age >= seconds) {
            flight.age = -1.f;
            --flying;
            label->GetSceneObject().SetActive(false);
            continue;
        }
        Pose(*label, flight.age, flight.sideways);
        // Full strength for the first half, then fading out.
        const float fade = std::clamp(2.f * (1.f - flight.age / seconds), 0.f, 1.f);
        label->SetColor({glm::vec3(flight.color), flight.color.a * fade});
    }
}

void DamageNumbers::Pose(engine::TextLabel& label, float age, float sideways) const {
    const float t = std::clamp(age / seconds, 0.f, 1.f);
    // Quick at first, slowing as it climbs.
    const float climb = rise * (1.f - (1.f - t) * (1.f - t));
    label.GetTransform().SetLocalPosition({sideways, height + climb, 0.f});
}
