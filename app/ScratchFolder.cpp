/*
 * Makes a temporary folder, redirects a copy of the options into it and deletes it on destruction.
 */
#include "app/ScratchFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "app/AppOptions.h"

namespace app {

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzzbolt-XXXXXX").string();
    // mkdtemp replaces the X characters in place, hence the writable string.
    if (mkdtemp(pattern.data()))
        path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // The error code keeps remove_all from throwing out of the destructor.
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

AppOptions ScratchFolder::Isolate(const AppOptions& options) const {
    return IsolateIn(options, path_);
}

AppOptions ScratchFolder::IsolateIn(const AppOptions& options,
                                    const std::filesystem::path& folder) {
    // The two file paths are separate fields, so moving the folders alone would leave them behind.
    AppOptions isolated = options;
    isolated.dataDir = folder;
    isolated.configDir = folder;
    isolated.settingsFile = folder / "settings.json";
    isolated.saveFile = folder / "gamesave.gd";
    return isolated;
}

}  // namespace app
