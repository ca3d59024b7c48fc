/*
 * Builds paths of list files inside the list directory.
 */
#include "lists/list_files.h"

#include <string>

namespace songdisk {

std::filesystem::path ListPath(const std::filesystem::path& listDirectory, std::string_view name) {
    return listDirectory / std::string(name);
}

// Example: x = 3 gives M53.txt.
std::filesystem::path MarkListPath(const std::filesystem::path& listDirectory, int x) {
    return ListPath(listDirectory, "M5" + std::to_string(x) + ".txt");
}

}  // namespace songdisk
