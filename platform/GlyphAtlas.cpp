/*
 * Renders glyphs on demand into one two-channel texture and measures text with the same fonts.
 * Find looks in the glyph cache first; on a miss it gets the font from FontOf, rasterises the
 * glyph, trims it to its ink, adds a ring if asked and packs the result into the current shelf.
 * When no room is left, Find returns nothing for the rest of the frame, and BeginFrame then
 * empties the cache and restarts the packing. The GL context must be current for construction,
 * destruction, Find and Bind, and Width also needs it because it calls Find.
 */
#include "platform/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/Log.h"

namespace platform {
namespace {

constexpr int kAtlasSize = 1024;
constexpr int kPadding = 1;

// The ring round a glyph's ink (`low` to `high` in a cell `cellW` wide, rows from the top): the
// ink moved `width` pixels left, right, up and down and the four laid over each other, so what
// each leaves clear multiplies. Its box is the ink's grown by `width` on each side.
std::vector<unsigned char> Ring(const std::vector<unsigned char>& coverage, int cellW,
                                glm::ivec2 low, glm::ivec2 high, int width) {
    // `high` is exclusive, so the difference is the ink's size. Ink of 10x14 with a width of 2
    // gives a box of 14x18.
    const glm::ivec2 ink = high - low;
    const glm::ivec2 box = ink + 2 * width;
    // How much a pixel of the ink lets through, from 0 to 1. Outside the ink it is 1, so the moved
    // copies can be sampled beyond the edges without reading outside the cell.
    const auto clear = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= ink.x || y >= ink.y)
            return 1.f;
        return 1.f - coverage[static_cast<std::size_t>((low.y + y) * cellW + low.x + x)] / 255.f;
    };
    std::vector<unsigned char> ring(static_cast<std::size_t>(box.x * box.y));
    for (int y = 0; y < box.y; ++y)
        for (int x = 0; x < box.x; ++x) {
            // Box pixel (0, 0) lies `width` pixels up and left of the ink's corner. Where two
            // copies of coverage 128 overlap, about 0.498 * 0.498 = 0.248 stays clear, which is
            // stored as 192. A single ink pixel with a width of 1 marks its four neighbours but
            // not itself.
            const int inkX = x - width, inkY = y - width;
            const float left = clear(inkX - width, inkY) * clear(inkX + width, inkY) *
                               clear(inkX, inkY - width) * clear(inkX, inkY + width);
            ring[static_cast<std::size_t>(y * box.x + x)] =
                static_cast<unsigned char>(std::lround(255.f * (1.f - left)));
        }
    return ring;
}

}  // namespace

GlyphAtlas::GlyphAtlas(std::string textFont, std::string iconFont)
    : paths_{std::move(textFont), std::move(iconFont)} {
    // In the order of Face, whose values index paths_.
    const std::array<const char*, 2> what{"texts", "icons"};
    for (std::size_t face = 0; face < paths_.size(); ++face) {
        // With the error_code overload a path that cannot be examined counts as missing instead of
        // throwing. Its entry is cleared below, and HasFace reads that as a face that is not
        // there.
        std::error_code ec;
        if (std::filesystem::is_regular_file(paths_[face], ec))
            continue;
        engine::Log::WarningF("Font {} not found: {} are not drawn", paths_[face], what[face]);
        paths_[face].clear();
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    std::vector<unsigned char> empty(static_cast<std::size_t>(kAtlasSize * kAtlasSize * 2), 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, kAtlasSize, kAtlasSize, 0, GL_RG, GL_UNSIGNED_BYTE,
                 empty.data());
    // Glyphs are drawn at the size they were rasterised at, on whole pixels: the nearest texel
    // is the right one, and far cheaper to a software renderer than four blended ones.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlyphAtlas::~GlyphAtlas() {
    // The map may hold null for sizes that did not open. SDL2_ttf must still be initialised here,
    // as the fonts are closed through it.
    for (auto& [size, font] : fonts_)
        TTF_CloseFont(font);
    if (texture_)
        glDeleteTextures(1, &texture_);
}

// Clearing waits for the start of a frame because quads already laid out hold positions in the
// texture. It also invalidates the pointers Find returned earlier. The old texels stay, and new
// glyphs overwrite them as they are packed.
void GlyphAtlas::BeginFrame() {
    if (!full_)
        return;
    full_ = false;
    glyphs_.clear();
    shelfY_ = shelfHeight_ = penX_ = 0;
}

TTF_Font* GlyphAtlas::FontOf(int pixelSize, Face face) {
    if (!HasFace(face))
        return nullptr;
    // A font that fails to open is cached as null too, so the attempt and its warning happen once
    // per face and size.
    const auto key = std::make_pair(face, pixelSize);
    auto found = fonts_.find(key);
    if (found != fonts_.end())
        return found->second;
    const std::string& path = paths_[Index(face)];
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font)
        engine::Log::WarningF("Font {} does not open at {} px: {}", path, pixelSize,
                              TTF_GetError());
    else
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_[key] = font;
    return font;
}

bool GlyphAtlas::Provides(Face face, char32_t codepoint) {
    // Which code points a font has does not depend on the size, so one fixed size serves for the
    // question.
    TTF_Font* font = FontOf(32, face);
    return font && TTF_GlyphIsProvided32(font, codepoint);
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(int pixelSize, char32_t codepoint, Face face,
                                          int outline) {
    // Once the atlas is full, even cached glyphs are refused until BeginFrame. The limits also
    // keep an outline from being wider than the pixel size.
    if (full_ || pixelSize < 2 || pixelSize > 256 || outline < 0 || outline > pixelSize)
        return nullptr;
    const auto key = std::make_tuple(face, pixelSize, outline, codepoint);
    auto found = glyphs_.find(key);
    if (found != glyphs_.end())
        return &found->second;
    TTF_Font* font = FontOf(pixelSize, face);
    if (!font)
        return nullptr;
    // The cache key keeps the requested code point, so a missing one is looked up in the font only
    // once and afterwards finds its "?" directly.
    const char32_t shown = TTF_GlyphIsProvided32(font, codepoint) ? codepoint : U'?';
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    TTF_GlyphMetrics32(font, shown, &minX, &maxX, &minY, &maxY, &advance);
    // Rendered in opaque white, the glyph has its coverage in the alpha channel alone, which is
    // the top byte of an ARGB8888 pixel.
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, shown, SDL_Color{255, 255, 255, 255});
    if (!rendered)
        return nullptr;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface)
        return nullptr;
    // The cell's coverage, and the box round its covered pixels (rows from the top).
    const int cellW = surface->w, cellH = surface->h;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(cellW * cellH));
    // The box starts inverted, so the first covered pixel sets both corners. If none is covered it
    // stays inverted, and the clamp below turns it into an ink size of zero.
    glm::ivec2 low(cellW, cellH), high(0, 0);
    SDL_LockSurface(surface);
    for (int y = 0; y < cellH; ++y) {
        // The pitch counts bytes and may be larger than the pixels of a row need, so rows are
        // stepped in bytes.
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < cellW; ++x) {
            const auto value = static_cast<unsigned char>(row[x] >> 24);
            coverage[static_cast<std::size_t>(y * cellW + x)] = value;
            if (value == 0)
                continue;
            low = glm::min(low, glm::ivec2(x, y));
            high = glm::max(high, glm::ivec2(x + 1, y + 1));
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    glm::ivec2 ink = glm::max(high - low, glm::ivec2(0));
    // What goes into the texture: the cell's ink in red; or the ring round it in red, the ink
    // within it in green.
    std::vector<unsigned char> texels;
    if (ink.x > 0 && ink.y > 0) {
        const std::vector<unsigned char> ring =
            outline > 0 ? Ring(coverage, cellW, low, high, outline) : std::vector<unsigned char>{};
        const glm::ivec2 box = ink + 2 * outline;
        texels.assign(static_cast<std::size_t>(box.x * box.y * 2), 0);
        for (int y = 0; y < box.y; ++y)
            for (int x = 0; x < box.x; ++x) {
                const auto at = static_cast<std::size_t>(y * box.x + x);
                // Back from box to ink coordinates; the margin of `outline` pixels around the ink
                // has a coverage of 0.
                const int inkX = x - outline, inkY = y - outline;
                const bool inInk = inkX >= 0 && inkY >= 0 && inkX < ink.x && inkY < ink.y;
                const unsigned char value =
                    inInk
                        ? coverage[static_cast<std::size_t>((low.y + inkY) * cellW + low.x + inkX)]
                        : 0;
                texels[2 * at] = outline > 0 ? ring[at] : value;
                texels[2 * at + 1] = outline > 0 ? value : 0;
            }
        // The corners grow with the ring and may leave the cell: low can become negative, and high
        // can pass the cell's size.
        low -= outline;
        high += outline;
        ink = box;
    }
    // Starts a new shelf below the tallest glyph of the current one. With the pen at 1000, ink 30
    // wide would need 1031 of 1024 pixels, so it wraps.
    if (penX_ + ink.x + kPadding > kAtlasSize) {
        shelfY_ += shelfHeight_ + kPadding;
        shelfHeight_ = 0;
        penX_ = 0;
    }
    // Only the last shelf can still grow in height, as nothing lies below it yet, so checking this
    // glyph's own height is enough.
    if (shelfY_ + ink.y > kAtlasSize || ink.x > kAtlasSize) {
        full_ = true;
        return nullptr;
    }
    Glyph glyph;
    glyph.size = {cellW, cellH};
    glyph.advance = static_cast<float>(advance);
    if (ink.x > 0 && ink.y > 0) {
        // Replaces whatever 2D texture was bound to the active unit. A row is two bytes per pixel,
        // so ink 7 wide has 14 bytes, which the default alignment of 4 would read as 16.
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, shelfY_, ink.x, ink.y, GL_RG, GL_UNSIGNED_BYTE,
                        texels.data());
        glyph.uvMin = glm::vec2(penX_, shelfY_) / static_cast<float>(kAtlasSize);
        glyph.uvMax = glm::vec2(penX_ + ink.x, shelfY_ + ink.y) / static_cast<float>(kAtlasSize);
        // Turns rows counted from the top into heights from the cell's bottom: in a cell 40 high,
        // ink in rows 8 to 30 spans 10 to 32. uvMin still belongs to the ink's top-left corner, so
        // whoever builds the quad has to pair the vertical coordinates crosswise.
        glyph.inkMin = {low.x, cellH - high.y};
        glyph.inkMax = {high.x, cellH - low.y};
        penX_ += ink.x + kPadding;
        shelfHeight_ = std::max(shelfHeight_, ink.y);
    }
    // Glyphs without ink are cached as well, for their advance. Map entries do not move on
    // insertion, so the pointer holds until the cache is cleared.
    return &glyphs_.emplace(key, glyph).first->second;
}

float GlyphAtlas::Kerning(int pixelSize, char32_t left, char32_t right) {
    TTF_Font* font = FontOf(pixelSize);
    return font ? static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, left, right)) : 0.f;
}

// Kerning is added between neighbours only: advances of 10 and 12 with a kerning of -1 give 21.
// Measuring renders glyphs not seen before and so uses up atlas space; a glyph that cannot be had
// adds no advance.
float GlyphAtlas::Width(int pixelSize, std::u32string_view text) {
    float width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const Glyph* glyph = Find(pixelSize, text[i]))
            width += glyph->advance;
        if (i + 1 < text.size())
            width += Kerning(pixelSize, text[i], text[i + 1]);
    }
    return width;
}

float GlyphAtlas::LineHeight(int pixelSize) {
    TTF_Font* font = FontOf(pixelSize);
    // Without a font the pixel size stands in, so lines still keep a distance.
    return font ? static_cast<float>(TTF_FontHeight(font)) : static_cast<float>(pixelSize);
}

// Leaves `unit` as the active texture unit.
void GlyphAtlas::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture_);
}

std::u32string GlyphAtlas::Decode(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The number of continuation bytes the lead byte announces; -1 marks a byte that cannot
        // start a sequence, such as a stray continuation byte.
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        const bool truncated = extra > 0 && i + static_cast<std::size_t>(extra) >= utf8.size();
        if (extra < 0 || truncated) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: five, four or three for one, two or three
        // continuation bytes. For the bytes C3 A9 the value starts at 3, and the loop makes it (3
        // << 6) | 0x29 = 0xE9.
        char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
        bool broken = false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next >> 6) != 0x2) {
                broken = true;
                break;
            }
            value = (value << 6) | (next & 0x3F);
        }
        // Only the lead byte is skipped, so a valid character that interrupts a broken sequence is
        // still decoded.
        if (broken) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(value);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace platform
