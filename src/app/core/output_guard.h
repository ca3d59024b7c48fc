// Where a command may write what it makes for the operator: anywhere but on or inside the
// library's own files (the catalogue and its copies, the settings, the singer database, the list
// directory 000, the numbered directories, the program's notes and staging directory). An
// export or a converted list written there would replace songs the library holds.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace songdisk {

// Nothing when `target` (a file or a directory to write, made or not) lies outside the
// library's own files under `root`; else the error to show (Big5). Links are followed, so a
// link to the catalogue is the catalogue.
std::optional<std::string> OutputIntoLibraryProblem(const std::filesystem::path& root,
                                                    const std::filesystem::path& target);

}  // namespace songdisk
