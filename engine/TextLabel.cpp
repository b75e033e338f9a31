/*
 * Keeps the font size at 1 or more; NaN becomes 1.
 */
#include "engine/TextLabel.h"

namespace engine {

void TextLabel::SetFontSize(float size) {
    fontSize_ = size > 1.f ? size : 1.f;
}

}  // namespace engine
