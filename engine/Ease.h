#pragma once

namespace engine {

// The curves a tween can follow from its start (0) to its end (1).
enum class Ease {
    Linear,
    QuadIn,
    QuadOut,
    CubicIn,
    SineIn,
    SineOut,
    SineInOut,
    BackOut,  // overshoots the end a little and settles back (pop-ups)
};

// The ease a new tween gets: quick out of the gate, soft landing.
inline constexpr Ease kDefaultEase = Ease::QuadOut;

// The eased progress for a linear progress t; t is clamped to [0, 1], and 0 maps to exactly 0
// and 1 to exactly 1 so tweens land on their end values.
float Evaluate(Ease ease, float t);

}  // namespace engine
