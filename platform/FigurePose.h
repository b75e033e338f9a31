#pragma once

#include <glm/glm.hpp>

#include <string_view>

namespace engine {
class Animator;
}

namespace platform {

// Poses a figure built from named parts (Body, Head, Arm_L/R, Leg_L/R and what hangs from them)
// from its animator's state, the way a rig's clips would: idle bob, walk cycle, the three
// attack swings, held up while dragged, the landing squash, the victory dance and the death
// fall. The pose is drawn only; the scene's transforms stay as the game left them.
class FigurePose {
public:
    // The pose of the animator's current state and time. `phase` (0 to 1) sets figures of the
    // same state apart so a crowd does not bob in step.
    FigurePose(const engine::Animator& animator, float phase);

    // The parts of a figure the clips move, known by their names.
    enum class Limb { None, ArmLeft, ArmRight, LegLeft, LegRight, Head };
    // The limb a part of this name is, or None.
    static Limb LimbOf(std::string_view name);

    // The extra local transform of the figure's root (the animator's object).
    glm::mat4 Root() const;
    // The extra local transform of a limb, turned about its top end (the head about its base;
    // `length` is the part's height).
    glm::mat4 Part(Limb limb, float length) const;

private:
    enum class Clip { Idle, Walk, Attack, Drag, Land, Victory, Dead };

    // The angles (degrees) of a limb about x (forward swing) and z (sideways), for the clip.
    glm::vec2 ArmAngles(bool right) const;
    glm::vec2 LegAngles(bool right) const;

    Clip clip_ = Clip::Idle;
    int variant_ = 0;    // which of the three attacks
    float time_ = 0;     // normalised time, growing over loops
    float seconds_ = 0;  // time into the state in clip seconds
};

}  // namespace platform
