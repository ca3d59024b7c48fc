// The edition the program is built as: it decides the window title and which menu commands
// exist. The GUI reads these; the core only carries them.
#pragma once

#include <string>
#include <vector>

namespace songdisk {

struct Edition {
    bool serverEdition = false;
    bool advancedEdition = false;
    bool zrTools = true;
};

// This build: the single-machine edition with the ZR tools.
inline constexpr Edition kBuildEdition{false, false, true};
inline constexpr const char* kProgramVersion = "4.3";

// Big5 window title of an edition.
std::string WindowTitle(const Edition& edition);
// Big5 captions of the menu commands the edition removes.
std::vector<std::string> RemovedMenuCommands(const Edition& edition);

}  // namespace songdisk
