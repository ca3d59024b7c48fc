// Making a new, empty library.
#pragma once

#include <filesystem>

namespace songdisk {

class Prompts;

// Creates an empty song.qj2, the list directory 000 and the default singer.bin in dir
// (created when missing). Refuses a directory that already holds a catalogue; a singer.bin
// already there is kept.
[[nodiscard]] bool InitLibrary(const std::filesystem::path& dir,
                               const std::filesystem::path& dataDir, Prompts& prompts);

}  // namespace songdisk
