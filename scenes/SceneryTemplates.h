#pragma once

class GameDatabase;
namespace engine {
class World;
}

namespace scenes {

// Gives every scenery of the game data its template: the ground, a sky backdrop and the props.
void AssignSceneryTemplates(GameDatabase& database);

// Describes every scenery's picture, named after its `icon`: its ground, sky and props seen
// from behind the player's board.
void DescribeSceneryPictures(engine::World& world, const GameDatabase& database);

}  // namespace scenes
