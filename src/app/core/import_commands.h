// The imports of the file menu ("匯入歌曲", "匯入QJ2", "匯入QJ2(以字數排序)",
// "匯入統一卡拉OK/JETKTV", "匯入其他") and the two list tools of the tools menu
// ("songlist.txt 轉 song1.txt", "以目錄建立統一JETKTV檔").
//
// An import checks the whole file first and changes nothing when it fails. Then, in the adding
// state (observers hear BatchBegun/BatchEnded with BatchKind::Adding), each song whose media
// file is found and which the library does not hold yet is stored as adding a song stores it.
// A song that cannot be stored (no number left, disk full, copy or write failure) ends the
// import: the operator is told why and how many songs were imported.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "app/core/outcome.h"

namespace songdisk {

class Library;
class Prompts;

// How an import ended: Done when every line was taken or skipped as present; Partial when
// some songs were imported and a line failed (a missing media file, a field that cannot be
// stored) or the import stopped; Failed when nothing was imported and something failed;
// Refused when the file failed its check or could not be read.

// "匯入歌曲": the file in the song.qj layout when it passes that check (quietly), else in the
// song.qj2 layout when it passes that one, else "檔案並非song.qj或song.qj2格式".
Outcome ImportCatalogueFile(Library& lib, const std::filesystem::path& file);
// "匯入QJ2" (file order) and "匯入QJ2(以字數排序)" (CatalogueLineOrder).
Outcome ImportQj2File(Library& lib, const std::filesystem::path& file, bool byWords);
// "匯入統一卡拉OK/JETKTV".
Outcome ImportJetKtvFile(Library& lib, const std::filesystem::path& file);
// "匯入其他".
Outcome ImportOtherFile(Library& lib, const std::filesystem::path& file);

// "songlist.txt 轉 song1.txt": converts `in`, then asks where to save (nothing chosen: nothing
// written; a place among the files of the library at libraryRoot: refused), writes the file
// whole and tells "轉檔完成".
Outcome ConvertSonglist(Prompts& prompts, const std::filesystem::path& in,
                        const std::function<std::optional<std::filesystem::path>()>& chooseOut,
                        const std::filesystem::path& libraryRoot);

// "以目錄建立統一JETKTV檔": asks for the folder and whether to go on, walks it and writes
// JETKTV.txt in the library directory.
Outcome JetKtvFromFolder(const Library& lib);

}  // namespace songdisk
