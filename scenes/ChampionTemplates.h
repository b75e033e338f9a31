#pragma once

class GameDatabase;
namespace engine {
class World;
}

namespace scenes {

// Gives every champion level of the game data its template, built from its line's look and the
// level's own scale and tint: the model hierarchy with named body parts, its animator, the body
// capsule, the health bar, the level label and the outline shell.
void AssignChampionTemplates(GameDatabase& database);

// Describes the portrait of every level as a picture named after the level's `icon`: the
// figure its template builds, standing as in the shop, seen from the front and a little to the
// side.
void DescribeChampionPortraits(engine::World& world, const GameDatabase& database);

}  // namespace scenes
