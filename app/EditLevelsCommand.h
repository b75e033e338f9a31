#pragma once

#include <filesystem>
#include <string>

#include "app/Command.h"

namespace app {

// `fuzzbolt edit-levels`: opens the level editor in a window on a content folder, whose
// levels.txt its WRITE button replaces.
class EditLevelsCommand : public Command {
public:
    // "edit-levels".
    std::string_view Name() const override { return "edit-levels"; }
    // The help line.
    std::string_view Description() const override {
        return "Open the level editor on the content folder's levels.txt";
    }
    // --frames, --screenshot.
    void AddOptions(CLI::App& subcommand) override;
    // Opens the editor and runs it until it is closed.
    int Run(const AppOptions& options, std::ostream& out, std::ostream& err) override;

    // The folder the editor reads and writes: --content, else the source tree's content
    // folder when there is one (the build copies it beside the binary on every build, so an
    // edit of that copy would be undone), else the content folder the game reads.
    static std::filesystem::path EditedFolder(const AppOptions& options,
                                              const std::filesystem::path& sourceContent);

private:
    int frames_ = 0;
    std::string screenshot_;
};

}  // namespace app
