#include "platform/data_dir.h"

#include <cstdlib>
#include <system_error>

#include "platform/process.h"

namespace songdisk {

std::filesystem::path ShippedDataDir() {
    if (const char* env = std::getenv("SONGDISK_DATA_DIR"); env && *env) return env;
    // Installed: the data lie in share/songdisk beside the program's bin directory.
    std::error_code ec;
    const auto installed = ProgramDirectory().parent_path() / "share" / "songdisk";
    if (std::filesystem::is_regular_file(installed / "singer.bin", ec)) return installed;
    return SONGDISK_DATA_DIR;
}

}  // namespace songdisk
