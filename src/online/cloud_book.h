// cbook.txt, the cloud song book file: one line per song of the catalogue, eight "##" fields
// (number, name, singer, class, word count, strokes, new mark, favourite mark), CR LF after
// every line. The synchronisation reads back only the number, the name and the favourite mark.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace songdisk {

class SongTable;

inline constexpr std::string_view kCloudBookName = "cbook.txt";

// The line of one catalogue row, without its line end.
std::string CloudBookLine(const SongTable& songs, std::size_t row);
// The whole file: the lines of the given rows in that order.
std::string CloudBookText(const SongTable& songs, const std::vector<int>& rows);

// The favourite marks a received file changes: (row, "*" or "") for each row whose 最愛 differs
// from the file, in row order. The file's lines are taken in song-number order (their first five
// bytes) and walked with a row cursor that never moves back; a line of fewer than eight fields,
// a number not in the catalogue and a name that differs from the catalogue's change nothing.
std::vector<std::pair<std::size_t, std::string>> CloudFavouriteChanges(const SongTable& songs,
                                                                       std::string_view file);

}  // namespace songdisk
