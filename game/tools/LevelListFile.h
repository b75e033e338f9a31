#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The level list of a content folder on disk: levels.txt, one board string a line.
class LevelListFile {
public:
    // Writes `levels` as the folder's levels.txt once the content loader accepts the folder
    // with them. The write is atomic and the file it replaces is kept as levels.txt.bak. False,
    // with the loader's message or why the file cannot be written in `error`, and levels.txt
    // as it was, otherwise.
    static bool Write(const std::filesystem::path& folder, const std::vector<std::string>& levels,
                      std::string& error);
    // The text of levels.txt holding `levels`.
    static std::string Text(const std::vector<std::string>& levels);
    // Why levels.txt of the folder could not be replaced; empty when it can.
    static std::string WriteProblem(const std::filesystem::path& folder);
};
