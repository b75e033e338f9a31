/*
 * Encodes pictures to PNG in memory before writing them to disk, and decodes PNG files into RGBA
 * pixels. The stb function bodies are compiled here, so no other source file may define the same
 * implementation macros, or linking finds duplicates.
 */
#include "platform/PictureFile.h"

#include <cstring>
#include <system_error>

#include "engine/Files.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace platform {
namespace {

// The context is WritePng's string; appending lets the encoder deliver its output in several
// pieces.
void Append(void* context, void* data, int size) {
    auto& bytes = *static_cast<std::string*>(context);
    bytes.append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

bool PictureFile::WritePng(const Picture& picture, const std::filesystem::path& path,
                           std::string& error) {
    if (picture.width <= 0 || picture.height <= 0) {
        error = "the picture is empty";
        return false;
    }
    std::string bytes;
    // Rows are packed without padding: a width of 640 makes a stride of 2560 bytes.
    if (!stbi_write_png_to_func(Append, &bytes, picture.width, picture.height, 4,
                                picture.rgba.data(), picture.width * 4)) {
        error = "the picture does not encode as PNG";
        return false;
    }
    // Reached only with a complete encoding, so a failed one leaves the file at path untouched.
    if (!engine::Files::WriteAtomic(path, bytes)) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

std::optional<Picture> PictureFile::ReadPng(const std::filesystem::path& path, std::string& error) {
    int width = 0, height = 0, channels = 0;
    // The final 4 forces RGBA output whatever the file holds; channels receives the file's own
    // count.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        error = "cannot read " + path.string() + ": " + stbi_failure_reason();
        return std::nullopt;
    }
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return picture;
}

}  // namespace platform
