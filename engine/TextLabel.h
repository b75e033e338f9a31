#pragma once

#include <string>

#include "engine/Graphic.h"

namespace engine {

// Where a label's text sits within its rectangle.
enum class TextAlignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

// A line or block of text drawn in its rectangle, in the graphic's colour.
class TextLabel : public Graphic {
public:
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // In canvas units; values below 1 are raised to 1.
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }

private:
    std::string text_;
    float fontSize_ = 36.f;
    TextAlignment alignment_ = TextAlignment::Center;
};

}  // namespace engine
