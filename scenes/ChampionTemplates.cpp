#include "scenes/ChampionTemplates.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AudioSource.h"
#include "engine/CharacterMover.h"
#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleEffect.h"
#include "engine/Slider.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/ChampionAnimEvent.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/DealDamageSingleTarget.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/HitEffect.h"
#include "game/gameplay/Projectile.h"
#include "game/gameplay/TeamRing.h"
#include "game/gameplay/ToonOutlineControl.h"
#include "game/gameplay/TrajectoryArc.h"
#include "game/gameplay/TrajectoryLinear.h"
#include "game/gameplay/TrajectoryParabola.h"
#include "game/ui/DamageNumbers.h"
#include "game/util/Billboard.h"
#include "scenes/Shapes.h"

namespace scenes {
namespace {

using engine::ConditionMode;

const glm::vec4 kHighlightColor{1.f, 0.85f, 0.2f, 1.f};
constexpr float kHighlightWidth = 0.06f;

std::shared_ptr<const engine::AnimationClip> Clip(const char* name, float length, bool loop) {
    return std::make_shared<engine::AnimationClip>(name, length, loop);
}

// The attack clips' rhythm: a blow lands (or a shot leaves) a little past the middle, so with one
// blow a second fighters read as trading hits.
constexpr float kAttackLength = 0.8f;
constexpr float kHitTime = 0.45f;

std::string Param(std::string_view name) {
    return std::string(name);
}

// One attack clip of a line: its key frames call the animation relay at the hit (melee) or the
// release (ranged).
std::shared_ptr<const engine::AnimationClip> AttackClip(int variant, AttackStyle style) {
    auto clip = std::make_shared<engine::AnimationClip>("attack " + std::to_string(variant),
                                                        kAttackLength, false);
    clip->AddEvent(0.f, "OnStartAttackAnimation");
    clip->AddEvent(kHitTime + 0.05f * static_cast<float>(variant),
                   style == AttackStyle::Melee ? "DoAttack" : "FireProjectile");
    clip->AddEvent(kAttackLength, "OnEndAttackAnimation");
    return clip;
}

// The state machine every champion of a line shares: idle and walking, three attacks, held up
// while dragged, a landing hop, the victory dance and death.
std::shared_ptr<const engine::AnimatorController> LineController(const ChampionOrigin& line) {
    auto controller = std::make_shared<engine::AnimatorController>(line.unique_name);
    controller->AddBool(Param(Champion::anim_is_moving), false);
    controller->AddTrigger(Param(Champion::anim_attack));
    controller->AddFloat(Param(Champion::anim_attack_style), 0.f);
    controller->AddBool(Param(Champion::anim_victory), false);
    controller->AddTrigger(Param(Champion::anim_dead));
    controller->AddBool(Param(Champion::anim_drag), false);
    controller->AddTrigger(Param(Champion::anim_land));
    controller->AddState("Idle", Clip("idle", 1.2f, true));
    controller->AddState("Walk", Clip("walk", 0.8f, true));
    for (int variant = 0; variant < Champion::anim_attack_count; ++variant)
        controller->AddState("Attack " + std::to_string(variant),
                             AttackClip(variant, line.look.attack.style));
    controller->AddState("Drag", Clip("drag", 0.6f, true));
    controller->AddState("Land", Clip("land", 0.3f, false));
    controller->AddState("Victory", Clip("victory", 1.f, true));
    controller->AddState("Dead", Clip("dead", 1.f, false));

    controller->AddAnyStateTransition("Dead").When(Param(Champion::anim_dead), ConditionMode::True);
    controller->AddAnyStateTransition("Victory").When(Param(Champion::anim_victory),
                                                      ConditionMode::True);
    for (int variant = 0; variant < Champion::anim_attack_count; ++variant)
        controller->AddAnyStateTransition("Attack " + std::to_string(variant))
            .When(Param(Champion::anim_attack), ConditionMode::True)
            .When(Param(Champion::anim_attack_style), ConditionMode::Equals,
                  static_cast<float>(variant))
            .CanTransitionToSelf();
    controller->AddAnyStateTransition("Land").When(Param(Champion::anim_land), ConditionMode::True);
    controller->AddTransition("Idle", "Walk")
        .When(Param(Champion::anim_is_moving), ConditionMode::True);
    controller->AddTransition("Walk", "Idle")
        .When(Param(Champion::anim_is_moving), ConditionMode::False);
    for (int variant = 0; variant < Champion::anim_attack_count; ++variant)
        controller->AddTransition("Attack " + std::to_string(variant), "Idle").ExitTime(1.f);
    controller->AddTransition("Idle", "Drag").When(Param(Champion::anim_drag), ConditionMode::True);
    controller->AddTransition("Drag", "Idle")
        .When(Param(Champion::anim_drag), ConditionMode::False);
    controller->AddTransition("Land", "Idle").ExitTime(1.f);
    return controller;
}

// The shared pieces of one level's template, made once and used by every instance.
struct LevelTemplate {
    engine::Ref<ChampionData> data;
    const ChampionOrigin* line;
    std::shared_ptr<const engine::AnimatorController> controller;
    std::vector<std::shared_ptr<engine::Material>> partMaterials;  // per body part
    // What this level wears over the body, each part with its material, parents first.
    std::vector<std::pair<BodyPartLook, std::shared_ptr<engine::Material>>> worn;
    engine::Template<Projectile> projectile;  // shot or impact effect
};

engine::SceneObject* FindPart(const std::map<std::string, engine::SceneObject*>& parts,
                              const std::string& name) {
    auto found = parts.find(name);
    return name.empty() || found == parts.end() ? nullptr : found->second;
}

void AddHealthBarAndLabel(engine::World& world, engine::SceneObject& root, Champion& champion,
                          float height) {
    engine::SceneObject& bar = world.CreateObject("HPBar", root);
    bar.GetTransform().SetLocalPosition({0.f, height, 0.f});
    bar.AddComponent<Billboard>();
    champion.hpBar = bar.AddComponent<engine::Slider>();
    champion.hpBar->SetValueWithoutNotify(1.f);
    auto& fill = world.CreateObject("Fill", bar).AddComponent<engine::Image>();
    fill.SetRaycastTarget(false);
    champion.hpBarFill = fill;

    engine::SceneObject& label = world.CreateObject("LevelLabel", root);
    label.GetTransform().SetLocalPosition({0.f, height + 0.3f, 0.f});
    label.AddComponent<Billboard>();
    auto& text = label.AddComponent<engine::TextLabel>();
    text.SetRaycastTarget(false);
    champion.levelLabel = text;
}

// A few labels that float the amount of each hit up from the health bar. They hang from a holder
// of their own, so the window does not take them for the champion's level label.
void AddDamageNumbers(engine::World& world, engine::SceneObject& root, Champion& champion,
                      float barHeight) {
    constexpr int kPoolSize = 3;
    constexpr float kFontSize = 30.f;
    engine::SceneObject& holder = world.CreateObject("DamageNumbers", root);
    auto& numbers = holder.AddComponent<DamageNumbers>();
    numbers.champion = champion;
    numbers.height = barHeight + 0.25f;
    for (int i = 0; i < kPoolSize; ++i) {
        auto& label = world.CreateObject("Damage", holder).AddComponent<engine::TextLabel>();
        label.SetRaycastTarget(false);
        label.SetFontSize(kFontSize);
        numbers.pool.emplace_back(label);
    }
}

Champion& Build(const LevelTemplate& level, engine::World& world, engine::SceneObject* parent) {
    ChampionData& data = *level.data;
    const ChampionLook& look = level.line->look;
    engine::SceneObject& root =
        parent ? world.CreateObject(data.GetName(), *parent) : world.CreateObject(data.GetName());
    root.GetTransform().SetLocalScale(glm::vec3(data.look.scale));
    Champion& champion = root.AddComponent<Champion>();
    champion.soData = data;

    engine::SceneObject& model = world.CreateObject("Model", root);
    std::map<std::string, engine::SceneObject*> parts;
    std::vector<engine::Ref<engine::Renderer>> renderers;
    for (std::size_t i = 0; i < look.bodyParts.size(); ++i) {
        const BodyPartLook& part = look.bodyParts[i];
        engine::SceneObject& holder = part.parent.empty() ? model : *parts.at(part.parent);
        renderers.emplace_back(
            MakeShape(world, holder, part.name, part.look, level.partMaterials[i]));
        parts[part.name] = holder.FindChild(part.name);
    }
    for (const auto& [part, material] : level.worn) {
        engine::SceneObject& holder = part.parent.empty() ? model : *parts.at(part.parent);
        renderers.emplace_back(MakeShape(world, holder, part.name, part.look, material));
        parts[part.name] = holder.FindChild(part.name);
    }
    champion.animator = model.AddComponent<engine::Animator>(level.controller);
    champion.animEvent = model.AddComponent<ChampionAnimEvent>();

    auto& outline = model.AddComponent<ToonOutlineControl>();
    outline.rends = renderers;
    outline.outlineColorOverride = kHighlightColor;
    outline.outlineWidthOverride = kHighlightWidth;
    champion.outline = outline;
    auto& flash = model.AddComponent<HitEffect>();
    flash.sufferDamageObjectEvent = root;
    flash.rends = renderers;
    flash.playAudioOnHit = false;

    auto& body = root.AddComponent<engine::CharacterMover>();
    body.SetRadius(look.bodyRadius);
    body.SetHeight(look.bodyHeight);
    body.SetCenter({0.f, look.bodyHeight / 2, 0.f});
    champion.controller = body;

    champion.weaponOnHand = FindPart(parts, look.weaponOnHand);
    champion.weaponOnBack = FindPart(parts, look.weaponOnBack);
    if (engine::SceneObject* spawn = FindPart(parts, look.projectileSpawnPoint))
        champion.projectileSpawnPoint = *spawn;
    champion.projectileTemplate = level.projectile;
    if (look.attack.style == AttackStyle::Melee)
        root.AddComponent<DealDamageSingleTarget>();
    AddHealthBarAndLabel(world, root, champion, look.hpBarHeight);
    AddDamageNumbers(world, root, champion, look.hpBarHeight);
    // The dust of the fall, where it lands.
    auto& fall = world.CreateObject("Fall", root).AddComponent<engine::ParticleEffect>();
    fall.SetDuration(0.7f);
    champion.onDead.AddEditorListener(
        [dust = engine::Ref<engine::ParticleEffect>(fall)](Champion&) {
            if (dust)
                dust->Play();
        });
    auto& ring = root.AddComponent<TeamRing>();
    ring.champion = champion;
    ring.ring = world.CreateObject("TeamRing", root).AddComponent<engine::ParticleEffect>();
    ring.ring->SetLoop(true);
    ring.ring->SetParticleLifetime(0.f);
    return champion;
}

// A line's pooled projectile: a flying model for ranged lines, only the impact for melee ones.
engine::Template<Projectile> ProjectileTemplate(const ChampionOrigin& line) {
    const ChampionAttackLook attack = line.look.attack;
    auto material = ShapeMaterial(line.unique_name + " Projectile", attack.projectileModel.color);
    return {line.unique_name + " Projectile",
            [attack, material](engine::World& world, engine::SceneObject* parent) -> Projectile& {
                engine::SceneObject& root = parent ? world.CreateObject("Projectile", *parent)
                                                   : world.CreateObject("Projectile");
                Projectile& projectile = root.AddComponent<Projectile>();
                projectile.diposingTime = attack.disposingTime;
                auto& impact = world.CreateObject(attack.impactEffect, root)
                                   .AddComponent<engine::ParticleEffect>();
                impact.SetDuration(attack.disposingTime);
                impact.SetStartColor(attack.impactColor);
                projectile.impactVFX = impact;
                if (attack.style == AttackStyle::Ranged) {
                    ShapeLook model = attack.projectileModel;
                    model.offset = glm::vec3(0.f);
                    MakeShape(world, root, "Model", model, material);
                    projectile.model = root.FindChild("Model");
                    // The streak behind the shot, in the shot's colour, while it flies.
                    auto& trail =
                        world.CreateObject("Trail", root).AddComponent<engine::ParticleEffect>();
                    trail.SetLoop(true);
                    trail.SetParticleLifetime(0.25f);
                    trail.SetStartColor(attack.projectileModel.color);
                    projectile.trailVFX = trail;
                    root.AddComponent<DealDamageSingleTarget>();
                    switch (attack.projectile) {
                        case ProjectileKind::Lob:
                            root.AddComponent<TrajectoryParabola>();
                            break;
                        case ProjectileKind::Arc:
                            root.AddComponent<TrajectoryArc>();
                            break;
                        default:
                            root.AddComponent<TrajectoryLinear>();
                            break;
                    }
                }
                return projectile;
            }};
}

// A body part's colour at a level: the level's band colour on the band parts, elsewhere the
// template's colour in the level's tint.
glm::vec4 PartColor(const ChampionOrigin& line, const ChampionData& data,
                    const BodyPartLook& part) {
    const auto& band = line.look.bandParts;
    if (std::find(band.begin(), band.end(), part.name) != band.end())
        return data.look.band;
    return part.look.color * data.look.tint;
}

bool Wears(const ChampionData& data, const ChampionAccessory& accessory) {
    const auto& worn = data.look.accessories;
    return std::find(worn.begin(), worn.end(), accessory.name) != worn.end();
}

}  // namespace

void AssignChampionTemplates(GameDatabase& database) {
    for (const auto& lineRef : database.championOrigins) {
        const ChampionOrigin& line = *lineRef;
        auto controller = LineController(line);
        auto projectile = ProjectileTemplate(line);
        for (const auto& levelRef : line.upgradeTree) {
            ChampionData& data = *levelRef;
            auto level = std::make_shared<LevelTemplate>();
            level->data = data;
            level->line = &line;
            level->controller = controller;
            for (const BodyPartLook& part : line.look.bodyParts)
                level->partMaterials.push_back(
                    ShapeMaterial(data.GetName() + " " + part.name, PartColor(line, data, part)));
            for (const ChampionAccessory& accessory : line.look.accessories) {
                if (!Wears(data, accessory))
                    continue;
                for (const BodyPartLook& part : accessory.parts)
                    level->worn.emplace_back(
                        part, ShapeMaterial(data.GetName() + " " + part.name, part.look.color));
            }
            level->projectile = projectile;
            data.champTemplate = engine::Template<Champion>(
                data.GetName(),
                [level](engine::World& world, engine::SceneObject* parent) -> Champion& {
                    return Build(*level, world, parent);
                });
        }
    }
}

}  // namespace scenes
