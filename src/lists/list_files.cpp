#include "lists/list_files.h"

#include <string>

#include "catalogue/library.h"

namespace songdisk {

std::filesystem::path ListPath(const Library& lib, std::string_view name) {
    return lib.ListDirectory() / std::string(name);
}

std::filesystem::path MarkListPath(const Library& lib, int x) {
    return ListPath(lib, "M5" + std::to_string(x) + ".txt");
}

}  // namespace songdisk
