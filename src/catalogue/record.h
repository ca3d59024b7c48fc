// The song record: 18 fields at fixed positions in one 125-byte catalogue line.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace songdisk {

enum Field : int {
    SongNumber = 0,
    SongName,
    PingYing,
    NameWords,
    SingerName,
    SingerPriority,
    SingerClass,
    SongClass,
    Strokes,
    NewMark,
    SpecialDelMark,
    PopularMark,
    FavouriteMark,
    OldiesMark,
    ClassicMark,
    Volume,
    Channel,
    SelectMark,
};

inline constexpr std::size_t kFieldCount = 18;
inline constexpr std::array<std::size_t, kFieldCount> kFieldWidth = {5, 60, 10, 2, 16, 1, 1, 1, 2,
                                                                     1, 1,  1,  1, 1,  1, 1, 1, 1};
// 1-based start position of each field: start(i+1) = start(i) + width(i) + 1.
inline constexpr std::array<std::size_t, kFieldCount> kFieldStart = [] {
    std::array<std::size_t, kFieldCount> s{};
    s[0] = 1;
    for (std::size_t i = 1; i < kFieldCount; ++i) s[i] = s[i - 1] + kFieldWidth[i - 1] + 1;
    return s;
}();
inline constexpr std::size_t kRecordLength = kFieldStart[17] + kFieldWidth[17];  // 125
inline constexpr std::size_t kRecordStride = kRecordLength + 2;                  // with CR LF
static_assert(kRecordLength == 125);

// The 18 field texts of one song, each without its trailing padding.
using SongRecord = std::array<std::string, kFieldCount>;

SongRecord SplitRecord(std::string_view line);
std::string ComposeRecord(const SongRecord& fields);
// Cuts to width, or pads: blanks after, or "0"s before when zeroPad is set.
std::string FitField(std::string_view text, std::size_t width, bool zeroPad = false);
// Replaces a last byte that is a lead byte without its trail byte by a blank.
std::string FixCutDoubleByte(std::string_view text);
// The text a record field keeps of `text`: a text longer than the field is cut to its width
// (never in the middle of a double-byte character) without trailing blanks; a shorter one is
// kept as it is. Memory holds this, so that it never differs from what the catalogue holds.
std::string StoredField(int field, std::string_view text);
// True when the text holds a control character (a byte below 0x20 or 0x7F outside a
// double-byte character): a line break in a field would break the catalogue's lines.
[[nodiscard]] bool HasControlCharacter(std::string_view text);

// The stored volume code of a level 1..15: "1".."9", "A".."F"; empty for any other level.
std::string VolumeCode(long long level);

// The first singer of a singer field: before the first two blanks, then before the first "(",
// each cut made only where the mark is found after the first byte.
std::string FirstSinger(std::string_view singerField);

}  // namespace songdisk
