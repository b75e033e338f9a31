#include "scenes/ChampionTemplates.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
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
#include "engine/PictureModel.h"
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

std::string Param(std::string_view name) {
    return std::string(name);
}

// One attack clip of a line: its key frames call the animation relay at the hit (melee) or the
// release (ranged).
std::shared_ptr<const engine::AnimationClip> AttackClip(int variant, AttackStyle style) {
    auto clip = std::make_shared<engine::AnimationClip>("attack " + std::to_string(variant),
                                                        Champion::anim_attack_seconds, false);
    clip->AddEvent(0.f, "OnStartAttackAnimation");
    clip->AddEvent(Champion::anim_attack_hit_seconds +
                       Champion::anim_attack_hit_step * static_cast<float>(variant),
                   style == AttackStyle::Melee ? "DoAttack" : "FireProjectile");
    clip->AddEvent(Champion::anim_attack_seconds, "OnEndAttackAnimation");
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

// One shape of a level's figure with its material and the part it hangs from, found once when
// the template is made so that building an instance looks nothing up by name.
struct FigurePart {
    BodyPartLook part;
    std::shared_ptr<engine::Material> material;
    int holder = -1;  // an earlier shape of the figure, or -1 for the model
};
// The holder of a part of an accessory that hangs from one of another this level does not wear.
constexpr int kUnworn = -2;

// The shared pieces of one level's template, made once and used by every instance.
struct LevelTemplate {
    engine::Ref<ChampionData> data;
    const ChampionOrigin* line;
    std::shared_ptr<const engine::AnimatorController> controller;
    // The line's body parts, then what this level wears over them; parents first.
    std::vector<FigurePart> figure;
    // The shapes the champion holds on to, by their place in the figure (-1 for none).
    int weaponOnHand = -1;
    int weaponOnBack = -1;
    int projectileSpawnPoint = -1;
    engine::Template<Projectile> projectile;  // shot or impact effect
};

// The place of a named shape among the first `count` of a figure, or -1.
int FigureIndex(const std::vector<FigurePart>& figure, std::size_t count, const std::string& name) {
    if (name.empty())
        return -1;
    for (std::size_t i = count; i-- > 0;)
        if (figure[i].part.name == name)
            return static_cast<int>(i);
    return -1;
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
    std::vector<engine::SceneObject*> nodes;
    nodes.reserve(level.figure.size());
    std::vector<engine::Ref<engine::Renderer>> renderers;
    renderers.reserve(level.figure.size());
    for (const FigurePart& shape : level.figure) {
        if (shape.holder == kUnworn)
            throw std::runtime_error("part \"" + shape.part.name + "\" hangs from \"" +
                                     shape.part.parent + "\", which this level does not wear");
        engine::SceneObject& holder = shape.holder < 0 ? model : *nodes[shape.holder];
        engine::MeshRenderer& renderer =
            MakeShape(world, holder, shape.part.name, shape.part.look, shape.material);
        renderers.emplace_back(renderer);
        nodes.push_back(renderer.GetSceneObject().Parent());
    }
    const auto node = [&](int index) { return index < 0 ? nullptr : nodes[index]; };
    champion.animator = model.AddComponent<engine::Animator>(level.controller);
    champion.animEvent = model.AddComponent<ChampionAnimEvent>();

    auto& outline = model.AddComponent<ToonOutlineControl>();
    outline.rends = renderers;
    outline.outlineColorOverride = kHighlightColor;
    outline.outlineWidthOverride = kHighlightWidth;
    champion.outline = outline;
    auto& flash = model.AddComponent<HitEffect>();
    flash.sufferDamageObjectEvent = root;
    flash.rends = std::move(renderers);
    flash.playAudioOnHit = false;

    auto& body = root.AddComponent<engine::CharacterMover>();
    body.SetRadius(look.bodyRadius);
    body.SetHeight(look.bodyHeight);
    body.SetCenter({0.f, look.bodyHeight / 2, 0.f});
    champion.controller = body;

    champion.weaponOnHand = node(level.weaponOnHand);
    champion.weaponOnBack = node(level.weaponOnBack);
    if (engine::SceneObject* spawn = node(level.projectileSpawnPoint))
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

// Every part a level's figure is made of, each in its own colour: first the line's body parts
// (tinted, or in the level's band colour), then the parts of the accessories the level wears.
std::vector<BodyPartLook> FigureOf(const ChampionOrigin& line, const ChampionData& data) {
    std::vector<BodyPartLook> figure;
    for (const BodyPartLook& part : line.look.bodyParts) {
        figure.push_back(part);
        figure.back().look.color = PartColor(line, data, part);
    }
    for (const ChampionAccessory& accessory : line.look.accessories)
        if (Wears(data, accessory))
            figure.insert(figure.end(), accessory.parts.begin(), accessory.parts.end());
    return figure;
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
            for (BodyPartLook& part : FigureOf(line, data)) {
                const std::size_t made = level->figure.size();
                int holder = FigureIndex(level->figure, made, part.parent);
                if (!part.parent.empty() && holder < 0)
                    holder = kUnworn;
                auto material = ShapeMaterial(data.GetName() + " " + part.name, part.look.color);
                level->figure.push_back({std::move(part), std::move(material), holder});
            }
            const std::size_t body = line.look.bodyParts.size();
            level->weaponOnHand = FigureIndex(level->figure, body, line.look.weaponOnHand);
            level->weaponOnBack = FigureIndex(level->figure, body, line.look.weaponOnBack);
            level->projectileSpawnPoint =
                FigureIndex(level->figure, body, line.look.projectileSpawnPoint);
            level->projectile = projectile;
            data.champTemplate = engine::Template<Champion>(
                data.GetName(),
                [level](engine::World& world, engine::SceneObject* parent) -> Champion& {
                    return Build(*level, world, parent);
                });
        }
    }
}

namespace {

// Portraits look at the figure from the front, a little from the right and above.
const glm::vec3 kPortraitView{0.45f, 0.3f, 1.f};
constexpr float kPortraitFieldOfView = 30.f;
constexpr float kPortraitRoom = 1.12f;  // the figure's share of the picture, inverted

// The parts of a level's figure as the template builds it, at rest: the weapon on its back.
std::vector<engine::PictureModel::Part> FigureParts(const ChampionOrigin& line,
                                                    const ChampionData& data) {
    const ChampionLook& look = line.look;
    const glm::mat4 root = glm::scale(glm::mat4(1.f), glm::vec3(data.look.scale));
    std::map<std::string, glm::mat4> nodes;
    std::vector<engine::PictureModel::Part> parts;
    for (const BodyPartLook& part : FigureOf(line, data)) {
        auto parent = nodes.find(part.parent);
        const glm::mat4 holder = parent == nodes.end() ? root : parent->second;
        nodes[part.name] = glm::translate(holder, part.look.offset);
        // The weapon in hand shows only while fighting; hanging parts go with it.
        const bool hidden = part.name == look.weaponOnHand ||
                            (parent != nodes.end() && part.parent == look.weaponOnHand);
        if (!hidden)
            parts.push_back(PicturePart(part.look, holder));
    }
    return parts;
}

// Places the camera so that the parts' bounding sphere fills the picture.
void Frame(engine::PictureModel& picture) {
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (const engine::PictureModel::Part& part : picture.parts)
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 unit{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                                 corner & 4 ? 0.5f : -0.5f};
            const glm::vec3 at = glm::vec3(part.model * glm::vec4(unit, 1.f));
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
    if (picture.parts.empty())
        return;
    const glm::vec3 centre = (low + high) * 0.5f;
    const glm::vec3 half = (high - low) * 0.5f;
    // Far enough for the taller of its height and width to fit with a little room, from in
    // front of its nearest face.
    const float fit = std::max(half.y, std::max(half.x, half.z)) * kPortraitRoom;
    const float distance = fit / std::tan(glm::radians(kPortraitFieldOfView * 0.5f)) + half.z;
    picture.fieldOfView = kPortraitFieldOfView;
    picture.target = centre;
    picture.eye = centre + glm::normalize(kPortraitView) * distance;
}

}  // namespace

void DescribeChampionPortraits(engine::World& world, const GameDatabase& database) {
    for (const auto& lineRef : database.championOrigins)
        for (const auto& levelRef : lineRef->upgradeTree) {
            auto& picture = world.CreateAsset<engine::PictureModel>(levelRef->icon);
            picture.parts = FigureParts(*lineRef, *levelRef);
            Frame(picture);
        }
}

}  // namespace scenes
