#include "engine/Image.h"

#include <algorithm>

namespace engine {

void Image::SetRadialFill(float amount) {
    // Not a number draws nothing rather than everything.
    radialFill_ = amount >= 0.f ? std::min(amount, 1.f) : 0.f;
}

}  // namespace engine
