// Reorganising the library disk ("歌庫磁碟重組") and the folder-form library
// ("產生資料夾形式的歌庫", "復原資料夾形式的歌庫"). The jukebox walks a directory in the order its
// entries were made, so the reorganisation makes the entries anew in number order: the media files
// of one directory, or every numbered directory of the library through the staging directory
// qj_tmp. A whole library reorganisation is noted in the moves journal and finished or undone at
// the next start when the program is stopped half-way.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "app/core/outcome.h"

namespace songdisk {

class Library;
struct MovesNote;

inline constexpr const char* kStagingName = "qj_tmp";

// "歌庫磁碟重組": asks for the directory (a folder chooser), warns, then reorganises that
// directory, or the whole library when the library directory itself is chosen. release lets
// the preview player go of every file first.
Outcome ReorganiseCommand(Library& lib, const std::function<void()>& release = {});
// The media files of the songs of one numbered directory out to 000 and back.
Outcome ReorganiseDirectory(Library& lib, const std::filesystem::path& dir);
// Every numbered directory 000..500 and every other entry of the library into qj_tmp, fresh
// directories 000..500 in order, and everything back song by song.
Outcome ReorganiseLibrary(Library& lib);

// "產生資料夾形式的歌庫": every song's media file into language\singer class\singer\name.ext
// under the chosen folder.
Outcome MakeFolderLibrary(Library& lib);
// "復原資料夾形式的歌庫": back into the numbered directories under the song numbers; a song's
// file is the one named by its name and a media extension. Both note their moves in the
// moves journal.
Outcome RestoreFolderLibrary(Library& lib);

// For the moves journal at start-up, before the catalogue is read: a stopped whole-library
// reorganisation is undone (while entries were being moved aside) or finished (while they were
// being moved back). The message for the operator, or empty when it could not be done.
std::string FinishReorganise(Library& lib, const MovesNote& note);
// True when a note of a whole-library reorganisation names a phase of its own.
[[nodiscard]] bool ReorganiseNoteFits(const Library& lib, const MovesNote& note);

// For the moves journal at start-up: a stopped "產生資料夾形式的歌庫" is taken back and a
// stopped "復原資料夾形式的歌庫" finished, both by moving home the files that the folder form
// holds under their songs' names (songs with a file at home are left). The note fits when it
// names a whole path outside the numbered directories.
[[nodiscard]] bool FolderNoteFits(const Library& lib, const MovesNote& note);
std::string FinishFolderMake(Library& lib, const MovesNote& note);
std::string FinishFolderRestore(Library& lib, const MovesNote& note);

}  // namespace songdisk
