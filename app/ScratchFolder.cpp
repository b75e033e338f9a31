#include "app/ScratchFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "app/AppOptions.h"

namespace app {

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzzbolt-XXXXXX").string();
    if (mkdtemp(pattern.data()))
        path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

AppOptions ScratchFolder::Isolate(const AppOptions& options) const {
    AppOptions isolated = options;
    isolated.dataDir = path_;
    isolated.configDir = path_;
    isolated.settingsFile = path_ / "settings.json";
    isolated.saveFile = path_ / "gamesave.gd";
    return isolated;
}

}  // namespace app
