#include "platform/data_dir.h"

#include <cstdlib>

namespace songdisk {

std::filesystem::path ShippedDataDir() {
    if (const char* env = std::getenv("SONGDISK_DATA_DIR"); env && *env) return env;
    return SONGDISK_DATA_DIR;
}

}  // namespace songdisk
