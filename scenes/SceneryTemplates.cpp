/*
 * Turns the scenery described in the game data into things that can be shown. One function gives
 * each environment a template that builds ground, sky and props in the world; the other describes
 * the same scenery as a small picture named after the environment's icon. Both start from the same
 * ground shape and the same props, so a change to these shows up in the field and in the picture.
 */
#include "scenes/SceneryTemplates.h"

#include <memory>
#include <vector>

#include "engine/Material.h"
#include "engine/PictureModel.h"
#include "engine/World.h"
#include "game/gameplay/EnvironmentData.h"
#include "game/gameplay/GameDatabase.h"
#include "scenes/Shapes.h"

namespace scenes {
namespace {

// The box is 0.2 thick and sits at -0.15, so its top lies at -0.05, just under height 0. The white
// is only a filler: the environment's own colour comes with the material or, for the picture, is
// set on a copy.
const ShapeLook kGround{ShapeKind::Box, {40.f, 0.2f, 40.f}, {0.f, -0.15f, 0.f}, glm::vec4(1.f)};
// How close together a scenery's picture draws its props.
constexpr float kMiniature = 0.5f;
const ShapeLook kSky{ShapeKind::Box, {80.f, 40.f, 0.2f}, {0.f, 10.f, 30.f}, glm::vec4(1.f)};

// What the instances of one scenery share. The environment is a plain pointer into the game data,
// so the data must outlive the template.
struct SceneryParts {
    const EnvironmentData* environment;
    std::shared_ptr<engine::Material> ground;
    std::shared_ptr<engine::Material> sky;
    // Runs parallel to the environment's props: entry i is the material of prop i.
    std::vector<std::shared_ptr<engine::Material>> props;
};

engine::SceneObject& Build(const SceneryParts& parts, engine::World& world,
                           engine::SceneObject* parent) {
    const EnvironmentData& environment = *parts.environment;
    engine::SceneObject& root = parent ? world.CreateObject(environment.GetName(), *parent)
                                       : world.CreateObject(environment.GetName());
    MakeShape(world, root, "Ground", kGround, parts.ground);
    MakeShape(world, root, "Sky", kSky, parts.sky);
    // Relies on the list of props being the same length and order as when the materials were made.
    // Props added after AssignSceneryTemplates would have no material here.
    for (std::size_t i = 0; i < environment.scenery.props.size(); ++i) {
        const SceneryProp& prop = environment.scenery.props[i];
        MakeShape(world, root, prop.name, prop.look, parts.props[i]);
    }
    return root;
}

}  // namespace

void AssignSceneryTemplates(GameDatabase& database) {
    for (const auto& environmentRef : database.environments) {
        EnvironmentData& environment = *environmentRef;
        // The materials are made once for each environment and the lambda below holds them through
        // the shared pointer, so instantiating a scenery again creates objects but no new
        // materials.
        auto parts = std::make_shared<SceneryParts>();
        parts->environment = &environment;
        parts->ground =
            ShapeMaterial(environment.GetName() + " Ground", environment.scenery.groundColor);
        parts->sky = ShapeMaterial(environment.GetName() + " Sky", environment.scenery.skyColor);
        for (const SceneryProp& prop : environment.scenery.props)
            parts->props.push_back(
                ShapeMaterial(environment.GetName() + " " + prop.name, prop.look.color));
        environment.envTemplate = engine::Template<engine::SceneObject>(
            environment.GetName(),
            [parts](engine::World& world, engine::SceneObject* parent) -> engine::SceneObject& {
                return Build(*parts, world, parent);
            });
    }
}

void DescribeSceneryPictures(engine::World& world, const GameDatabase& database) {
    for (const auto& environmentRef : database.environments) {
        const EnvironmentData& environment = *environmentRef;
        auto& picture = world.CreateAsset<engine::PictureModel>(environment.icon);
        const glm::mat4 place(1.f);
        ShapeLook ground = kGround;
        ground.color = environment.scenery.groundColor;
        picture.parts.push_back(PicturePart(ground, place));
        // A miniature: the props drawn together around the middle, so that they fill a small
        // picture rather than stand at its far edges.
        for (const SceneryProp& prop : environment.scenery.props) {
            // Works on a copy, so the game data keeps the real distances. Only x and z are halved:
            // a prop at (8, 1, 12) is drawn at (4, 1, 6) with its height and size unchanged.
            ShapeLook near = prop.look;
            near.offset.x *= kMiniature;
            near.offset.z *= kMiniature;
            picture.parts.push_back(PicturePart(near, place));
        }
        // The sky is a plain background colour here, so the kSky box is not among the parts.
        picture.background = environment.scenery.skyColor;
        // From behind the player's board, a little above the props, with the sky behind them.
        picture.eye = {0.f, 4.f, -6.5f};
        picture.target = {0.f, 1.f, 2.f};
        picture.fieldOfView = 65.f;
    }
}

}  // namespace scenes
