// The bulk commands of the tools menu: each changes one column of every song at once (writing
// the column to the catalogue in one pass), or clears a file the jukebox keeps.
#pragma once

#include "app/core/outcome.h"

namespace songdisk {

class Library;
struct GridFilter;

inline constexpr const char* kRequestRankingName = "SongTop.zrx";

// "清除新進歌曲標示": asks, clears the filters that hide songs, empties every 新進 mark and
// rewrites M51.txt and 3M3.txt, so that the jukebox stops showing the songs as new.
Outcome ClearNewSongMarks(Library& lib, GridFilter& filter);
// "清除歌星優先標示": asks, empties 優先 of every song, gives every singer entry its stroke
// group again and writes the singer lists in singer-list order.
Outcome ClearSingerPriorities(Library& lib);
// "重新產生拼音": the phonetic code of every song name (the kana code for Japanese songs) and
// the phonetic list.
Outcome RegeneratePhonetic(Library& lib);
// "重新產生歌曲筆劃": the stroke count of every song name.
Outcome RegenerateStrokes(Library& lib);
// "重新判斷雙人對唱歌曲": songs by two singers become duets (never the other way).
Outcome RejudgeDuets(Library& lib);
// "重設所有歌曲音量為預設值": asks, gives every song the default volume, then renames the media
// files to carry it; a program stopped in between renames them at the next start.
Outcome ResetAllVolumes(Library& lib);
// "清除點歌排行榜": deletes the ZR jukebox's request ranking; shows nothing.
Outcome ClearRequestRanking(Library& lib);

}  // namespace songdisk
