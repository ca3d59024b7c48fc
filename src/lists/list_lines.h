// How each list line is derived from a song or a singer entry.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "catalogue/record.h"
#include "catalogue/song_table.h"

namespace songdisk {

struct ListContext;
struct ListState;

// The mark columns behind M51.txt .. M55.txt, in that order.
inline constexpr std::array<int, 5> kMarkColumns = {NewMark, PopularMark, FavouriteMark, OldiesMark,
                                                    ClassicMark};

// The phonetic method of the setting PingYing: 0 zhuyin, 1 QJ pinyin, 2 Hanyu pinyin.
int PhoneticMethod(const ListContext& ctx);

// The integer a cell reads as, 0 when it is not a number.
int CellInteger(std::string_view cell);

// Singer names: the first 8 bytes of the singer text, trailing blanks removed, then its first
// singer, fitted to 8 bytes. Singers whose names agree in these 8 bytes are one entry.
std::string SingerName8(std::string_view singer);
// The key of a singer entry: SingerName8 without trailing blanks.
std::string SingerKey(std::string_view singer);
// The text a song is listed under: the song class name for classes 6..9, else its first singer.
std::string ListedSingerOf(SongRowView song);

// The code as the singer files and M1.txt write it: fitted to 4.
std::string CodeText(int code);
// The code of the singer entry of a singer text, or empty when it has none.
std::string SingerCodeOf(const ListState& lists, std::string_view singer);

// Song lines.
std::string SlistLine(SongRowView song);
std::string SlistLine(const ListContext& ctx, std::size_t row);
std::string SingerCodeLine(const ListState& lists, SongRowView song);  // M1
std::string LanguageLine(SongRowView song);                            // M2
std::string WordGroupLine(SongRowView song);                           // M3
std::string LanguageWordGroupLine(SongRowView song);                   // 3M2
std::string NumberLine(SongRowView song);                              // M4
std::string PhoneticLine(std::string_view pingYing, int method);       // M5 / 3M51
std::string MarkLine(SongRowView song, int x);                         // M5x, x = 1..5
// The 7-byte record of 3M3.txt for a row, from the M51..M55 lists.
std::string MarkRecord(const ListState& lists, std::size_t row);
// The record that ends 3M3.txt.
inline constexpr std::string_view kMarkRecordEnd = ";      ";

// Singer lines.
// The singer group of Singerlist.txt ("1".."5"), from the song that created the entry.
char SingerGroup(int songClass, int singerClass);
// The stroke group of 3Singerlist.txt: 5 for a singer with a priority, else by strokes.
char StrokeGroup(std::string_view priority, std::string_view name);
// The SingerClass digit of 3Singerlist.txt.
char SingerClassDigit(std::string_view singerClass);
std::string SingerLine(std::string_view name8, int code, char group);
std::string SingerLine3(std::string_view name8, int code, char classDigit, char strokeGroup);

}  // namespace songdisk
