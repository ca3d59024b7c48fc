// Previewing a song or a source file: which file the player is given, and the refusals.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace songdisk {

class Library;
class Prompts;

// The media file to preview for a song number, from its numbered directory; nothing after an
// error when the file is missing or of a kind the player refuses (.wmv, .jpg: a specially
// deleted song's picture).
std::optional<std::filesystem::path> PreviewSongFile(const Library& lib,
                                                     std::string_view songNumber);

// False after an error for a file of a kind the player refuses.
[[nodiscard]] bool PreviewableFile(Prompts& prompts, const std::filesystem::path& file);

}  // namespace songdisk
