// The default screen-menu files of the list directory, written at start-up when missing.
#pragma once

#include <filesystem>
#include <string>

namespace songdisk {

enum class MenuFile { Mlist, Mlist1, Mlist3 };

// Big5 default content of a menu file, every line ending in CR LF.
std::string DefaultMenuText(MenuFile file);
// Writes the default content into listDir, replacing the file.
[[nodiscard]] bool WriteDefaultMenu(const std::filesystem::path& listDir, MenuFile file);
// The start-up step: mlist.txt when missing or its sixth line is not "5 QJ拼音法"; mlist1.txt,
// 3Mlist.txt and MenuTopSet.zrx when missing. False when one of them could not be written.
[[nodiscard]] bool WriteDefaultMenuFiles(const std::filesystem::path& listDir);

}  // namespace songdisk
