#pragma once

#include "engine/Object.h"

// The level data the game flow hands to a gameplay mode; no field of it is read yet.
class GLDBase : public engine::Object {};

// The level data of the drag-and-merge modes.
class GLDMerge : public GLDBase {};
