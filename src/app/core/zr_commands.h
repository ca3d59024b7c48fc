// The ZR jukebox commands: "輸出ZR點歌機索引檔" and the settings page "ZR點歌機設定".
#pragma once

#include <functional>

#include "app/core/outcome.h"
#include "lists/zr_export.h"
#include "lists/zr_page.h"

namespace songdisk {

class Library;

// The bytes of the whole ZR index of the library's catalogue, as the export writes them.
zr::ZrIndex BuildLibraryZrIndex(const Library& lib, const std::function<void(int)>& progress = {});

// "輸出ZR點歌機索引檔": rebuilds the whole ZR index of the list directory from the catalogue,
// with the wait window and the progress bar. A song without a media file is reported and left
// out (Partial); a directory or file that cannot be written stops the export with its message
// and a notice that the export did not complete (Failed), leaving no half-written file.
// Otherwise ends with "ZR索引檔產生完成".
Outcome ExportZrIndex(Library& lib);

// The ZR page as it loads from the library's settings and list directory.
zr::ZrPage LoadZrPage(const Library& lib);
// "套用" of the ZR page: writes the page and sets the values the export uses. Failed, with the
// message shown, when a write failed.
Outcome ApplyZrPage(Library& lib, const zr::ZrPage& page);
// "回復預設值" of the ZR page: every control to its default, then applied.
Outcome ZrPageDefaults(Library& lib);

}  // namespace songdisk
