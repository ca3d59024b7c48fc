// Starting another program.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace songdisk {

// The directory of the running program.
std::filesystem::path ProgramDirectory();

// Starts the program with the arguments in a session of its own and does not wait for it.
// False when it could not be started (missing, not executable).
[[nodiscard]] bool StartDetached(const std::filesystem::path& program,
                                 const std::vector<std::string>& args);

}  // namespace songdisk
