#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/GameWindow.h"

namespace platform {

// Screenshots on disk: PNG files written and read with the stb image libraries.
class PictureFile {
public:
    // Writes a picture as PNG; false with the reason in `error`.
    static bool WritePng(const Picture& picture, const std::filesystem::path& path,
                         std::string& error);
    // Reads a PNG as RGBA; nullopt with the reason in `error`.
    static std::optional<Picture> ReadPng(const std::filesystem::path& path, std::string& error);
};

}  // namespace platform
