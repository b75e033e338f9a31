#pragma once

#include "game/core/Singleton.h"

namespace Kelm {

// A host for timed routines started by static helpers; made by the first use, gone with its scene.
class VoidObject : public Singleton<VoidObject> {};

}  // namespace Kelm
