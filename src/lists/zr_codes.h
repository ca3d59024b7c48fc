// The codes and fixed-width pieces the ZR index is made of.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace songdisk::zr {

// A number in decimal, zero-padded on the left to width; one with more digits keeps only its
// leading digits.
std::string Digits(std::uint64_t value, std::size_t width);
// Digits(value, width), written into out[0..width).
void PutDigits(char* out, std::uint64_t value, std::size_t width);
// The location of a line of okdata.zrx: its byte offset (8 digits) and its length without the
// line end (4 digits).
std::string Location(std::uint64_t offset, std::size_t length);
inline constexpr std::size_t kLocationLength = 12;
// The same digits as a fixed-size value, for the many copies of one location.
using LocationText = std::array<char, kLocationLength>;
LocationText LocationOf(std::uint64_t offset, std::size_t length);

// The first bytes of a text, never ending in half a double-byte character (a cut character
// becomes a blank, so the length stays).
std::string CutBytes(std::string_view text, std::size_t bytes);
// The text cut to width bytes or padded on the right with blanks.
std::string FitBytes(std::string_view text, std::size_t width);

// M: the singer menu code of a SingerClass cell, 1..6 ("5" and "6" exchanged; any other
// text counts as 5, 其他, and gives '6').
char SingerMenuCode(std::string_view singerClass);
// K: the stroke group of a singer field by the strokes of its first character: below 3 '1',
// 3-7 '2', 8-10 '3', 11-13 '4', above 13 '5'.
char StrokeGroupCode(std::string_view singerField);
// The stroke group of the singers with a priority.
inline constexpr char kPriorityGroup = '6';
// True for a priority cell that holds a priority (neither empty nor a blank).
[[nodiscard]] bool HasPriority(std::string_view priority);
// L: the language code of a SongClass cell: 國語 '1', 台語 '2', 粵語 '3', 英語 '4', 日語 '5',
// every other class '6'.
char LanguageCode(std::string_view songClass);
// W: the word group of a 字數 cell: 2 or less '1', 3 '2', 4 '3', 5 '4', 6 '5', 7 or more '6'.
char WordGroupCode(std::string_view words);
// The volume level of a stored volume ("1".."9", "A".."F"): the character at that position
// of "111223344556677"; '0' for a blank or any other text.
char VolumeLevel(std::string_view volume);
// The channel character of a stored channel: "0" or "1"; '0' for a blank or any other text.
char ChannelChar(std::string_view channel);

// A zhuyin key with its symbols (up to 5, stopping at a blank) replaced by their two-digit
// codes (ㄢ 01 .. ㄡ 94); the rest of the key stays as it is.
std::string ZhuyinDigitKey(std::string_view key);

}  // namespace songdisk::zr
