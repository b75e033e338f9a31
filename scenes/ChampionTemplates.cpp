#include "scenes/ChampionTemplates.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/CharacterMover.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/Slider.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/GameDatabase.h"
#include "game/util/Billboard.h"
#include "scenes/Shapes.h"

namespace scenes {
namespace {

using engine::ConditionMode;

std::shared_ptr<const engine::AnimationClip> Clip(const char* name, float length, bool loop) {
    return std::make_shared<engine::AnimationClip>(name, length, loop);
}

// The state machine every champion of a line shares: idle, held up while dragged, and a short
// landing hop when set down.
std::shared_ptr<const engine::AnimatorController> LineController(const ChampionOrigin& line) {
    auto controller = std::make_shared<engine::AnimatorController>(line.unique_name);
    controller->AddBool(std::string(Champion::anim_drag), false);
    controller->AddTrigger(std::string(Champion::anim_land));
    controller->AddState("Idle", Clip("idle", 1.2f, true));
    controller->AddState("Drag", Clip("drag", 0.6f, true));
    controller->AddState("Land", Clip("land", 0.3f, false));
    controller->AddTransition("Idle", "Drag")
        .When(std::string(Champion::anim_drag), ConditionMode::True);
    controller->AddTransition("Drag", "Idle")
        .When(std::string(Champion::anim_drag), ConditionMode::False);
    controller->AddAnyStateTransition("Land").When(std::string(Champion::anim_land),
                                                   ConditionMode::True);
    controller->AddTransition("Land", "Idle").ExitTime(1.f);
    return controller;
}

// The shared pieces of one level's template, made once and used by every instance.
struct LevelTemplate {
    engine::Ref<ChampionData> data;
    const ChampionOrigin* line;
    std::shared_ptr<const engine::AnimatorController> controller;
    std::vector<std::shared_ptr<engine::Material>> partMaterials;  // per body part
    std::shared_ptr<engine::Material> outlineMaterial;
};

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
    for (std::size_t i = 0; i < look.bodyParts.size(); ++i) {
        const BodyPartLook& part = look.bodyParts[i];
        engine::SceneObject& holder = part.parent.empty() ? model : *parts.at(part.parent);
        MakeShape(world, holder, part.name, part.look, level.partMaterials[i]);
        parts[part.name] = holder.FindChild(part.name);
    }
    champion.animator = model.AddComponent<engine::Animator>(level.controller);

    auto& body = root.AddComponent<engine::CharacterMover>();
    body.SetRadius(look.bodyRadius);
    body.SetHeight(look.bodyHeight);
    body.SetCenter({0.f, look.bodyHeight / 2, 0.f});

    ShapeLook shell{ShapeKind::Capsule,
                    {look.bodyRadius * 2.2f, look.bodyHeight * 1.05f, look.bodyRadius * 2.2f},
                    {0.f, look.bodyHeight / 2, 0.f},
                    glm::vec4(1.f)};
    engine::MeshRenderer& outline =
        MakeShape(world, model, "Outline", shell, level.outlineMaterial);
    outline.SetEnabled(false);
    champion.outline = outline;

    engine::SceneObject& bar = world.CreateObject("HPBar", root);
    bar.GetTransform().SetLocalPosition({0.f, look.hpBarHeight, 0.f});
    bar.AddComponent<Billboard>();
    champion.hpBar = bar.AddComponent<engine::Slider>();
    champion.hpBar->SetValueWithoutNotify(1.f);

    engine::SceneObject& label = world.CreateObject("LevelLabel", root);
    label.GetTransform().SetLocalPosition({0.f, look.hpBarHeight + 0.3f, 0.f});
    label.AddComponent<Billboard>();
    auto& text = label.AddComponent<engine::TextLabel>();
    text.SetRaycastTarget(false);
    champion.levelLabel = text;
    return champion;
}

}  // namespace

void AssignChampionTemplates(GameDatabase& database) {
    for (const auto& lineRef : database.championOrigins) {
        const ChampionOrigin& line = *lineRef;
        auto controller = LineController(line);
        for (const auto& levelRef : line.upgradeTree) {
            ChampionData& data = *levelRef;
            auto level = std::make_shared<LevelTemplate>();
            level->data = data;
            level->line = &line;
            level->controller = controller;
            for (const BodyPartLook& part : line.look.bodyParts)
                level->partMaterials.push_back(ShapeMaterial(data.GetName() + " " + part.name,
                                                             part.look.color * data.look.tint));
            level->outlineMaterial = ShapeMaterial(data.GetName() + " Outline", glm::vec4(1.f));
            level->outlineMaterial->SetColor("_OtlColor", glm::vec4(1.f, 0.85f, 0.2f, 1.f));
            level->outlineMaterial->SetFloat("_OtlWidth", 0.f);
            data.champTemplate = engine::Template<Champion>(
                data.GetName(),
                [level](engine::World& world, engine::SceneObject* parent) -> Champion& {
                    return Build(*level, world, parent);
                });
        }
    }
}

}  // namespace scenes
