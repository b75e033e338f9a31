#pragma once

#include <glm/glm.hpp>

#include <string_view>

namespace platform {

// How the window draws one of the game's sprite names. Backgrounds are plates and nothing else;
// symbols are glyphs of the icon font, crisp at any size; champion portraits and scenery
// pictures are not here but rendered from the models the game describes (PictureBook).
struct SpriteLook {
    enum class Kind {
        Plate,  // a rounded, raised panel
        Disc,   // a round plate (a wheel, a wheel's wedge when the image is filled radially)
        Icon,   // a glyph of the icon font, outlined dark
    };
    Kind kind = Kind::Plate;
    glm::vec4 color{1.f};  // multiplied with the image's tint
    char32_t glyph = 0;    // icons: the icon font's code point
    float span = 1.f;      // icons: the share of the rectangle's shorter side they take
    int repeat = 1;        // icons: how many stand in a row (a rating's stars)
};

// The art of the game's sprite names: a fixed table, the same for every scene.
class SpriteCatalog {
public:
    // The look of a sprite name; nullptr when the game has no art of that name.
    static const SpriteLook* Find(std::string_view name);
};

}  // namespace platform
