// The new texts of one column of every song, as the bulk commands of the tools menu compute
// them. Each gives (row, text) pairs in catalogue order; nothing is stored here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace songdisk {

class SongTable;
class PhoneticTable;
class KanaTables;

using ColumnCells = std::vector<std::pair<std::size_t, std::string>>;

// 新進: the rows marked "*", each to be emptied. Rows without the mark are left out.
ColumnCells ClearedNewMarks(const SongTable& songs);
// 優先: every row emptied.
ColumnCells ClearedPriorities(const SongTable& songs);
// 拼音: the phonetic code of each song name under the method, or its kana code for a Japanese
// song (song class 6) whatever the method.
ColumnCells RegeneratedPhonetics(const SongTable& songs, int method, const PhoneticTable& table,
                                 const KanaTables& kana);
// 筆劃: the stroke count of each song name.
ColumnCells RegeneratedStrokes(const SongTable& songs);
// 歌星種類: "6" for every song that reads as a duet (IsJudgedDuet), every other row as it is.
ColumnCells RejudgedDuets(const SongTable& songs);
// 音量: the code of the default volume ("1".."9", "A".."F") for every row, or empty when the
// default is -1 or 0 (none).
ColumnCells DefaultVolumes(const SongTable& songs, int defaultVolume);

// True for a song re-judged as a duet: not a foreign singer's (class 4), not a Japanese song
// (class 6), a singer field holding a double-byte character, and a duet split giving two
// non-empty singers.
[[nodiscard]] bool IsJudgedDuet(std::string_view singerClass, std::string_view songClass,
                                std::string_view singerField);

}  // namespace songdisk
