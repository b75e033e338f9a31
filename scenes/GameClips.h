#pragma once

#include <string>

namespace engine {
class AudioClip;
class World;
}  // namespace engine

namespace scenes {

// The sound clip of this name, made with its length the first time a scene asks for it and
// shared by every later scene of the run.
engine::AudioClip& GameClip(engine::World& world, const std::string& name, float seconds);

}  // namespace scenes
