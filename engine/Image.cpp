#include "engine/Image.h"
