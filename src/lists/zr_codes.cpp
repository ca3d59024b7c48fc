/*
 * Builds the fixed-width pieces of ZR index lines. These are zero-padded decimal fields, 12-digit
 * locations, byte-cut or blank-padded texts, and the one-character menu, stroke, language, word,
 * volume and channel codes taken from catalogue cells. The functions are independent and share
 * only the zhuyin table. Every code function maps text it does not recognise to a fixed fallback
 * character rather than failing.
 */
#include "lists/zr_codes.h"

#include <charconv>
#include <cstring>

#include "catalogue/record.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/counts.h"
#include "text/phonetic.h"

namespace songdisk::zr {
namespace {

// The zhuyin symbols in the order of their two-digit codes, and the codes.
const std::string& DigitSymbols() {
    // Each Big5 symbol is two bytes, so the symbol at byte k pairs with the two digits at byte k
    // of kDigitCodes; both hold 37 entries.
    static const std::string symbols =
        Big5Literal("ㄢㄣㄤㄥㄅㄆㄇㄈㄉㄊㄋㄌㄍㄎㄏㄐㄑㄒㄓㄔㄕㄖㄗㄘㄙㄚㄛㄜㄝㄧㄨㄩㄦㄞㄟㄠㄡ");
    return symbols;
}
constexpr std::string_view kDigitCodes =
    "01020304111213142122232431323341424351525354616263717273748182838491929394";

}  // namespace

void PutDigits(char* out, std::uint64_t value, std::size_t width) {
    // The largest std::uint64_t has 20 decimal digits, so to_chars always fits here.
    char text[20];  // every std::uint64_t fits
    const std::size_t size =
        static_cast<std::size_t>(std::to_chars(text, text + sizeof text, value).ptr - text);
    // Too many digits keep the leading ones: 123456 at width 4 gives "1234".
    if (size >= width) {
        std::memcpy(out, text, width);
        return;
    }
    // Example: 42 at width 4 has size 2, so two '0's then "42", giving "0042".
    std::memset(out, '0', width - size);
    std::memcpy(out + (width - size), text, size);
}

std::string Digits(std::uint64_t value, std::size_t width) {
    std::string text(width, '0');
    PutDigits(text.data(), value, width);
    return text;
}

// Example: offset 1234 and length 56 give "00001234" then "0056", that is "000012340056".
LocationText LocationOf(std::uint64_t offset, std::size_t length) {
    LocationText text;
    PutDigits(text.data(), offset, 8);
    PutDigits(text.data() + 8, length, 4);
    return text;
}

std::string Location(std::uint64_t offset, std::size_t length) {
    const LocationText text = LocationOf(offset, length);
    return std::string(text.data(), text.size());
}

std::string CutBytes(std::string_view text, std::size_t bytes) {
    // A text that already fits is returned whole, without the double-byte check.
    if (text.size() <= bytes) return std::string(text);
    return FixCutDoubleByte(text.substr(0, bytes));
}

std::string FitBytes(std::string_view text, std::size_t width) {
    // Unlike CutBytes, this cuts at the byte count with no regard to double-byte characters.
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

char SingerMenuCode(std::string_view singerClass) {
    // "1".."4" stay as they are, "6" becomes '5', and everything else, "5" and empty included,
    // becomes '6'.
    if (singerClass.size() == 1 && singerClass[0] >= '1' && singerClass[0] <= '4')
        return singerClass[0];
    return singerClass == "6" ? '5' : '6';
}

char StrokeGroupCode(std::string_view singerField) {
    const int strokes = StrokeCount(singerField);
    // Example: a first character of 9 strokes falls past 7 but not past 10, giving '3'.
    if (strokes < 3) return '1';
    if (strokes <= 7) return '2';
    if (strokes <= 10) return '3';
    if (strokes <= 13) return '4';
    return '5';
}

bool HasPriority(std::string_view priority) {
    // Only a single blank counts as no priority; two blanks count as one.
    return !priority.empty() && priority != " ";
}

char LanguageCode(std::string_view songClass) {
    if (songClass.size() == 1 && songClass[0] >= '1' && songClass[0] <= '4') return songClass[0];
    return songClass == "6" ? '5' : '6';
}

char WordGroupCode(std::string_view words) {
    long long n = 0;
    // Unparsable text counts as 0 and so lands in group '1'. Example: "5" gives '0' + 4, that is
    // '4'.
    if (!ParseInteger(words, n)) n = 0;
    if (n <= 2) return '1';
    if (n >= 7) return '6';
    return static_cast<char>('0' + (n - 1));
}

char VolumeLevel(std::string_view volume) {
    static constexpr std::string_view kLevels = "111223344556677";
    if (volume.size() != 1) return '0';
    const char v = volume[0];
    int position = 0;
    // Position runs 1..15; '0', lowercase letters and any other character stay at 0 and give '0'.
    // Example: 'C' is 12, kLevels[11] is '6'.
    if (v >= '1' && v <= '9') position = v - '0';
    if (v >= 'A' && v <= 'F') position = v - 'A' + 10;
    return position ? kLevels[static_cast<std::size_t>(position - 1)] : '0';
}

char ChannelChar(std::string_view channel) {
    return channel == "1" ? '1' : '0';
}

std::string ZhuyinDigitKey(std::string_view key) {
    std::string out;
    std::size_t i = 0;
    // Stops after five symbols, at a blank, when fewer than two bytes remain, or at the first
    // unknown symbol; whatever is left is appended unchanged.
    for (int symbols = 0; symbols < 5 && i + 1 < key.size() && key[i] != ' '; ++symbols) {
        const std::string_view symbol = key.substr(i, 2);
        std::size_t at = std::string_view::npos;
        const std::string& table = DigitSymbols();
        // The search steps by two bytes, so a byte pair straddling two table symbols never
        // matches. Example: ㄅ is the fifth symbol and gets "11".
        for (std::size_t k = 0; k + 1 < table.size() && at == std::string_view::npos; k += 2)
            if (std::string_view(table).substr(k, 2) == symbol) at = k / 2;
        if (at == std::string_view::npos) break;
        out += kDigitCodes.substr(at * 2, 2);
        i += 2;
    }
    return out + std::string(key.substr(i));
}

}  // namespace songdisk::zr
