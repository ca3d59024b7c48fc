// Adding one song from the add form ("新增"), and the adding state that both ways of adding
// keep while they run.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "app/core/outcome.h"

namespace songdisk {

class Library;
struct AddForm;

// The song name as the status line shows it: its first 18 bytes and "..." when it is longer
// than 21 bytes (a double-byte character may be cut there).
std::string ShownSongName(std::string_view name);

// "新增": checks the form and the selected files, asks what needs asking, and stores the song.
// On success the name, singer, stroke and phonetic fields are cleared. form.status gets the
// result line whenever the store was tried. Done when the song was added; Refused when a check
// or the operator stopped it; Failed when the copy failed. While the song is stored the
// observers hear BatchBegun and BatchEnded (BatchKind::Adding).
Outcome AddOneSong(Library& lib, AddForm& form,
                   std::span<const std::filesystem::path> selectedFiles);

}  // namespace songdisk
