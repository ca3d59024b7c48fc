/*
 * Converts between a 125-byte catalogue line and its 18 field texts, with helpers that keep Big5
 * double-byte characters whole when a text is cut to a field's width.
 */
#include "catalogue/record.h"

#include "text/big5.h"

namespace songdisk {

SongRecord SplitRecord(std::string_view line) {
    SongRecord r;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        // kFieldStart is 1-based; a line that ends early leaves its remaining fields empty.
        std::size_t start = kFieldStart[i] - 1;
        if (start >= line.size()) break;
        r[i] = TrimRightBlanks(line.substr(start, kFieldWidth[i]));
    }
    return r;
}

std::string ComposeRecord(const SongRecord& fields) {
    std::string line;
    line.reserve(kRecordLength);
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        std::string f = FitField(fields[i], kFieldWidth[i]);
        // FitField cuts by bytes; only these two fields are checked for a half character, which
        // becomes a blank so the width holds.
        if (i == SongName || i == SingerName) f = FixCutDoubleByte(f);
        line += f;
        // The field bytes sum to 107. With ':' after the song number and ';' after every other
        // field, the last included, the line is 125 bytes.
        line += (i == 0) ? ':' : ';';
    }
    return line;
}

std::string FitField(std::string_view text, std::size_t width, bool zeroPad) {
    if (text.size() >= width) return std::string(text.substr(0, width));
    if (zeroPad) return std::string(width - text.size(), '0') + std::string(text);
    std::string out(text);
    out.append(width - text.size(), ' ');
    return out;
}

std::string FixCutDoubleByte(std::string_view text) {
    std::string out(text);
    std::size_t i = 0;
    while (i < out.size()) i += IsLeadByte(out[i]) ? 2 : 1;
    if (i > out.size()) out.back() = ' ';
    return out;
}

std::string StoredField(int field, std::string_view text) {
    const std::size_t width = kFieldWidth[static_cast<std::size_t>(field)];
    if (text.size() <= width) return std::string(text);
    std::string cut(text.substr(0, width));
    std::size_t i = 0;
    while (i < cut.size()) i += IsLeadByte(cut[i]) ? 2 : 1;
    if (i > cut.size()) cut.pop_back();  // a lead byte without its trail byte
    return TrimRightBlanks(cut);
}

bool HasControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // A lead byte at the very end is tested as a single byte.
        if (IsLeadByte(b) && i + 1 < text.size()) {
            i += 2;
            continue;
        }
        if (b < 0x20 || b == 0x7F) return true;
        ++i;
    }
    return false;
}

std::string VolumeCode(long long level) {
    if (level < 1 || level > 15) return {};
    // The level indexes the digit string directly: 10 gives A.
    return std::string(1, "0123456789ABCDEF"[level]);
}

std::string FirstSinger(std::string_view singerField) {
    std::string_view s = singerField;
    std::size_t sep = s.find(kSingerSeparator);
    if (sep != std::string_view::npos && sep > 0) s = s.substr(0, sep);
    std::size_t paren = s.find('(');
    if (paren != std::string_view::npos && paren > 0) s = s.substr(0, paren);
    return std::string(s);
}

}  // namespace songdisk
