// The two exports of the file menu: "匯出新歌" and "依範圍匯出歌曲".
#pragma once

#include <filesystem>
#include <string_view>

#include "app/core/outcome.h"

namespace songdisk {

class Library;

// "匯出新歌" to the catalogue file chosen in the save dialog: the new songs' media files go
// into the numbered directories beside it. Partial when some songs were exported and others
// failed, Failed when none could be.
Outcome ExportNewSongs(const Library& lib, const std::filesystem::path& file);
// "依範圍匯出歌曲" with the range dialog's two texts as typed; the target folder is asked for
// ("請選擇目錄"), and no folder chosen ends the command without a word. A range the dialog
// refuses is reported (Refused), as is a range that holds no song.
Outcome ExportSongRange(const Library& lib, std::string_view start, std::string_view end);

}  // namespace songdisk
