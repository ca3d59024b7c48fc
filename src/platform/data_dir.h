// Where the data shipped with the program live.
#pragma once

#include <filesystem>

namespace songdisk {

// SONGDISK_DATA_DIR from the environment when set, else the data directory of the build.
std::filesystem::path ShippedDataDir();

}  // namespace songdisk
