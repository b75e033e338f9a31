#pragma once

#include <filesystem>

namespace app {

struct AppOptions;

// A fresh temporary folder for a run's save and settings, removed with everything in it when
// the object goes away, so headless runs never touch the player's own files.
class ScratchFolder {
public:
    // Makes the folder; Path() is empty when that failed.
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, or empty when it could not be made.
    const std::filesystem::path& Path() const { return path_; }
    // The options with the data and config folders (save file, settings) moved here.
    AppOptions Isolate(const AppOptions& options) const;
    // The options with the data and config folders moved to `folder`.
    static AppOptions IsolateIn(const AppOptions& options, const std::filesystem::path& folder);

private:
    std::filesystem::path path_;
};

}  // namespace app
