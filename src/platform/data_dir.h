// Where the data shipped with the program live.
#pragma once

#include <filesystem>

namespace songdisk {

// SONGDISK_DATA_DIR from the environment when set; else share/songdisk beside the bin
// directory of the running program when it is installed; else the data directory of the build.
std::filesystem::path ShippedDataDir();

}  // namespace songdisk
