// Big5 (code page 950) byte-string helpers. Text is a std::string of Big5 bytes; positions
// are 1-based byte positions; a double-byte character is a lead byte (0x81-0xFE) plus the
// byte after it. All functions are pure.
#pragma once

#include <string>
#include <string_view>

namespace songdisk {

// Two ASCII spaces: separates the singers of one song inside a singer field.
inline constexpr std::string_view kSingerSeparator = "  ";
// The full-width space U+3000 in Big5.
inline constexpr std::string_view kFullWidthSpace = "\xA1\x40";

[[nodiscard]] constexpr bool IsLeadByte(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}
[[nodiscard]] constexpr bool IsLeadByte(char b) {
    return IsLeadByte(static_cast<unsigned char>(b));
}

std::string TrimRightBlanks(std::string_view text);
// The length TrimRightBlanks keeps of text.
std::size_t TrimmedRightLength(std::string_view text);
std::string TrimLeftBlanks(std::string_view text);
std::string TrimBlanks(std::string_view text);
[[nodiscard]] bool HasDoubleByte(std::string_view text);
// Replaces every single-byte occurrence of `from` (never a trail byte) by `to`.
std::string ReplaceByte(std::string_view text, char from, char to);
// 1-based position of the first single-byte `ch` at or after `start`, 0 if none.
std::size_t FindByte(std::string_view text, std::size_t start, char ch);
std::string RemoveBracketed(std::string_view text);
// One removal step of RemoveBracketed for one bracket pair: the text without the part from the
// first open to the last close after it; unchanged when either is missing. Single-byte brackets
// count only where a character starts.
std::string RemoveBracketPair(std::string_view text, std::string_view open, std::string_view close);
// True when every single-byte character is one the jukebox can show.
[[nodiscard]] bool IsLegalName(std::string_view text);
// The text as a message may show it: ASCII that prints and whole Big5 characters are kept,
// every other byte (control characters, a lead byte without a valid trail byte) becomes "?".
std::string ShownText(std::string_view text);
std::string WidenSingerSpaces(std::string_view text);

// ASCII lower-casing that leaves the trail byte of a double-byte character alone.
std::string LowerBig5(std::string_view text);
// True when LowerBig5(text) holds lowerNeedle, found without making the lower-cased copy.
[[nodiscard]] bool ContainsLowerBig5(std::string_view text, std::string_view lowerNeedle);

// Reads a text as an integer: optional sign and decimal digits, nothing else.
[[nodiscard]] bool ReadsAsInteger(std::string_view text);
// As ReadsAsInteger, also giving the value (false on overflow).
[[nodiscard]] bool ParseInteger(std::string_view text, long long& value);

}  // namespace songdisk
