/*
 * Checks and reads song lists brought into the library in several layouts: catalogue lines (Qj and
 * Qj2), checked at fixed 1-based byte positions; comma-separated JetKtv lists; fixed-column
 * "other" lists; and songlist lines turned into catalogue lines. Each layout's ...Problem function
 * runs before its reader and returns the message for the first bad line, skipping empty lines,
 * numbered from 1. A scrambled catalogue must be unscrambled before it is checked. The JetKtv
 * writer puts the drive and path in the fields the reader joins again, and media paths from lists
 * are turned into filesystem paths only when they stay one name or carry no drive letter.
 */
#include "exchange/song_lists.h"

#include <algorithm>
#include <array>

#include "catalogue/scramble.h"
#include "intake/library_disk.h"
#include "platform/files.h"
#include "text/big5.h"
#include "text/counts.h"
#include "text/texts.h"

namespace songdisk {
namespace {

// The byte at a 1-based position, or 0 beyond the end of the text.
char At(std::string_view text, std::size_t position) {
    // Position 0 also gives '\0'. A '\0' never equals ':' or ';', so a short line fails the checks
    // instead of being read past its end.
    return position >= 1 && position <= text.size() ? text[position - 1] : '\0';
}

// The bytes first..last (1-based, inclusive) that the text holds.
std::string_view Bytes(std::string_view text, std::size_t first, std::size_t last) {
    // A start beyond the end gives empty; otherwise substr clamps the length, so Bytes("abc", 2,
    // 9) is "bc". Every caller passes a first of at least 1.
    if (first > text.size()) return {};
    return text.substr(first - 1, last - first + 1);
}

std::string Problem(std::size_t lineIndex, Txt check) {
    return T(Txt::ImportFormatPrefix) + std::to_string(lineIndex + 1) + T(check);
}

// The 1-based byte positions where a Qj line must hold ';'; a Qj2 line must also hold ';' at the
// two positions below.
constexpr std::array<std::size_t, 14> kQjSemicolons = {67,  78,  81,  98,  100, 102, 104,
                                                       107, 109, 111, 113, 115, 117, 119};
constexpr std::array<std::size_t, 2> kQj2MoreSemicolons = {121, 123};

// The checks run in a fixed order and only the first failure is returned, so each line gives at
// most one message. Two-byte number fields are trimmed of trailing blanks first, so a one-digit
// value followed by a blank passes.
std::optional<Txt> CatalogueLineProblem(std::string_view line, CatalogueLayout layout) {
    if (At(line, 6) != ':') return Txt::ImportNoColon;
    bool semicolons = true;
    // A missing ';' is reported for the layout as a whole, not for the position that failed.
    for (std::size_t p : kQjSemicolons) semicolons = semicolons && At(line, p) == ';';
    if (layout == CatalogueLayout::Qj2)
        for (std::size_t p : kQj2MoreSemicolons) semicolons = semicolons && At(line, p) == ';';
    if (!semicolons)
        return layout == CatalogueLayout::Qj ? Txt::ImportQjSemicolons : Txt::ImportQj2Semicolons;
    if (!ReadsAsInteger(Bytes(line, 1, 5))) return Txt::ImportNumberNotDigits;
    if (!ReadsAsInteger(TrimRightBlanks(Bytes(line, 79, 80)))) return Txt::ImportWordsNotDigits;
    if (!ReadsAsInteger(Bytes(line, 101, 101))) return Txt::ImportSingerClassNotDigit;
    if (!ReadsAsInteger(Bytes(line, 103, 103))) return Txt::ImportSongClassNotDigit;
    if (!ReadsAsInteger(TrimRightBlanks(Bytes(line, 105, 106)))) return Txt::ImportStrokesNotDigits;
    return std::nullopt;
}

// Only `text` is lowered, so lowerWord must already be in lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerWord) {
    return LowerBig5(text) == lowerWord;
}

// Replaces every single-byte occurrence of `from` (never a trail byte) by `to`.
std::string ReplaceSingleByte(std::string_view text, char from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lead byte is copied together with its trail, so a trail byte equal to `from` is left
        // alone. A lead byte at the very end is treated as a single byte.
        if (IsLeadByte(text[i]) && i + 1 < text.size()) {
            out += text[i];
            out += text[++i];
        } else if (text[i] == from) {
            out += to;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

}  // namespace

std::optional<std::string> CatalogueLayoutProblem(const std::vector<std::string>& lines,
                                                  CatalogueLayout layout) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        if (const auto check = CatalogueLineProblem(lines[i], layout)) return Problem(i, *check);
    }
    return std::nullopt;
}

// Returns true when it unscrambled. The catalogue counts as scrambled when its first non-empty
// line does not start with five digits. Each line, empty ones included, is unscrambled by its
// index, so the vector must keep every line of the file for the indices to match the line numbers
// used when the file was scrambled.
bool UnscrambleImported(std::vector<std::string>& lines) {
    const auto first =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
    if (first == lines.end() || ReadsAsInteger(std::string_view(*first).substr(0, 5))) return false;
    for (std::size_t n = 0; n < lines.size(); ++n)
        UnscrambleInPlace(n, lines[n].data(), lines[n].size());
    return true;
}

SongRecord ImportedRecord(std::string_view line, CatalogueLayout layout) {
    SongRecord record = SplitRecord(line);
    // Qj2 lines lose their SelectMark field.
    if (layout == CatalogueLayout::Qj2) record[SelectMark].clear();
    return record;
}

// Splits at every comma that is not the trail byte of a double-byte character. Quotes are ignored,
// so a comma inside a quoted field splits it too. At least one field is always returned: "" gives
// one empty field, and "a," gives "a" and "".
std::vector<std::string_view> SplitListFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (IsLeadByte(line[i])) {
            ++i;  // its trail byte, whatever it is
        } else if (line[i] == ',') {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    fields.push_back(line.substr(std::min(start, line.size())));
    return fields;
}

// Removes one leading quote and, when there is one, one trailing quote, trimming trailing blanks
// before and after: "abc" followed by blanks gives abc, and a lone "ab gives ab.
std::string UnquotedField(std::string_view field) {
    std::string text = TrimRightBlanks(field);
    if (!text.empty() && text.front() == '"') {
        text.erase(0, 1);
        if (!text.empty() && text.back() == '"') text.pop_back();
    }
    return TrimRightBlanks(text);
}

// 5 means the class was not recognised; JetKtvListProblem refuses such a line.
int JetKtvSingerClass(std::string_view field) {
    if (field == T(Txt::SingerClass1) || EqualsIgnoringCase(field, "male")) return 1;
    if (field == T(Txt::SingerClass2) || EqualsIgnoringCase(field, "female")) return 2;
    return 5;
}

// SongClass1..SongClass9 are read as consecutive Txt values mapped to codes 1..9. Code 5 is
// skipped because it is the fallback, so the SongClass5 text is accepted separately in
// JetKtvListProblem.
int JetKtvSongClass(std::string_view field) {
    // Looked up once, on the first call.
    static const std::string kTaiwaneseOld = T(Txt::JetKtvTaiwaneseOld);
    if (field == kTaiwaneseOld) return 2;
    if (EqualsIgnoringCase(field, "english")) return 4;
    for (int c = 1; c <= 9; ++c)
        if (c != 5 && field == T(static_cast<Txt>(static_cast<int>(Txt::SongClass1) + c - 1)))
            return c;
    return 5;
}

std::optional<std::string> JetKtvListProblem(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const std::vector<std::string_view> fields = SplitListFields(lines[i]);
        // At least 23 fields are needed because ReadJetKtvLine reads up to field 23; fields[11]
        // and fields[13] are its fields 12 and 14.
        if (fields.size() < 23) return Problem(i, Txt::JetKtvFewFields);
        if (JetKtvSingerClass(UnquotedField(fields[11])) == 5)
            return Problem(i, Txt::JetKtvBadSingerClass);
        const std::string language = UnquotedField(fields[13]);
        if (JetKtvSongClass(language) == 5 && language != T(Txt::SongClass5))
            return Problem(i, Txt::JetKtvBadLanguage);
    }
    return std::nullopt;
}

JetKtvSong ReadJetKtvLine(std::string_view line) {
    const std::vector<std::string_view> fields = SplitListFields(line);
    // Numbers are 1-based; a field beyond the line gives empty.
    auto field = [&](std::size_t number) {
        return number <= fields.size() ? UnquotedField(fields[number - 1]) : std::string();
    };
    JetKtvSong out;
    out.song.name = field(3);
    out.song.singer = WidenSingerSpaces(field(6));
    out.song.singerClass = JetKtvSingerClass(field(12));
    out.song.songClass = JetKtvSongClass(field(14));
    // Fields 22 and 23 are the drive and path that JetKtvLine writes separately.
    out.mediaPath = field(22) + field(23);
    return out;
}

int OtherSingerClass(char code) {
    switch (code) {
        case 'M':
        case 'm':
        case 'O':
        case 'o':
        case 'X':
        case 'x':
            return 1;
        case 'F':
        case 'f':
            return 2;
        case 'G':
        case 'g':
            return 3;
        default:
            return 5;
    }
}

// Digits do not keep their own value: '3' gives 4 and '5' gives 3. M, m, A and a pass
// OtherListProblem but give 5 here.
int OtherSongClass(char code) {
    switch (code) {
        case '1':
        case 'C':
        case 'c':
            return 1;
        case '2':
        case 'T':
        case 't':
            return 2;
        case '3':
            return 4;
        case '4':
            return 6;
        case '5':
            return 3;
        case '6':
            return 9;
        case '7':
            return 7;
        default:
            return 5;
    }
}

std::optional<std::string> OtherListProblem(const std::vector<std::string>& lines) {
    static constexpr std::string_view kSingerCodes = "MFOGXmfogx";
    static constexpr std::string_view kLanguageCodes = "1234567CcTtMmAa";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty()) continue;
        // The 66-byte minimum keeps line[6] and line[62] in range; these are bytes 7 and 63, read
        // by ReadOtherLine as the singer and song class codes.
        if (line.size() < 66) return Problem(i, Txt::OtherLineTooShort);
        if (!ReadsAsInteger(line.substr(0, 5))) return Problem(i, Txt::ImportNumberNotDigits);
        if (kSingerCodes.find(line[6]) == std::string_view::npos)
            return Problem(i, Txt::OtherBadSingerCode);
        if (kLanguageCodes.find(line[62]) == std::string_view::npos)
            return Problem(i, Txt::OtherBadLanguageCode);
    }
    return std::nullopt;
}

OtherSong ReadOtherLine(std::string_view line) {
    OtherSong out;
    out.song.name = TrimRightBlanks(FixCutDoubleByte(Bytes(line, 9, 39)));
    out.song.singer = TrimRightBlanks(
        ReplaceSingleByte(FixCutDoubleByte(Bytes(line, 42, 61)), '&', kSingerSeparator));
    out.song.singerClass = OtherSingerClass(At(line, 7));
    out.song.songClass = OtherSongClass(At(line, 63));
    // Bytes 1-5, or 1-6 when byte 6 is not a blank: "12345 " gives "12345" and "12345A" gives
    // "12345A".
    out.mediaNumber = std::string(Bytes(line, 1, At(line, 6) == ' ' ? 5 : 6));
    return out;
}

// The number goes into five bytes followed by ':', then eight fields each followed by ';', then "
// ; ;". An empty name gets a word count of 1 and strokes of "0".
std::string Song1LineOf(std::string_view line) {
    const std::string name = TrimRightBlanks(FixCutDoubleByte(Bytes(line, 1, 20)));
    const std::string singer = FixCutDoubleByte(Bytes(line, 22, 29));
    const std::string number = TrimBlanks(Bytes(line, 45, 49));
    const int words = name.empty() ? 1 : StoredWordCount(WordCount(name));
    const std::string strokes = name.empty() ? "0" : std::to_string(StrokeCount(name));
    std::string out = FitField(number, 5, true) + ":";
    for (const std::string& field :
         {FitField(name, 60), FitField(Bytes(line, 51, 60), 10), FitField(std::to_string(words), 2),
          FitField(singer, 16), FitField(Bytes(line, 37, 37), 1), FitField(Bytes(line, 40, 40), 1),
          FitField(strokes, 1)}) {
        out += field;
        out += ';';
    }
    out += " ; ;";
    return out;
}

std::vector<std::string> ConvertSonglistLines(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (line.empty() || line.front() != ';') out.push_back(Song1LineOf(line));
    return out;
}

// Writes 29 comma-joined fields; the first two are n+10001 and n+20001, so n = 0 gives 10001 and
// 20001. The last three are unquoted and empty, so the line ends with ",,,".
std::string JetKtvLine(std::size_t n, const JetKtvEntry& e) {
    const std::string empty = "\"\"";
    const std::string fields[29] = {std::to_string(n + 10001),
                                    std::to_string(n + 20001),
                                    Quoted(e.name),
                                    empty,
                                    std::to_string(e.wordCount),
                                    Quoted(e.singer),
                                    empty,
                                    empty,
                                    empty,
                                    empty,
                                    empty,
                                    Quoted(e.singerClassName),
                                    empty,
                                    Quoted(e.songClassName),
                                    empty,
                                    empty,
                                    "0",
                                    "0",
                                    empty,
                                    empty,
                                    "0",
                                    Quoted(e.drive),
                                    Quoted(e.path),
                                    empty,
                                    empty,
                                    "0",
                                    "",
                                    "",
                                    ""};
    std::string line;
    for (std::size_t i = 0; i < 29; ++i) {
        if (i > 0) line += ',';
        line += fields[i];
    }
    return line;
}

std::pair<std::string, std::string> SplitDrive(std::string_view path) {
    // A drive is one ASCII letter followed by ':': "C:\a" gives "C:" and "\a"; any other text is
    // all rest.
    const bool letter = path.size() >= 2 && path[1] == ':' &&
                        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (!letter) return {std::string(), std::string(path)};
    return {std::string(path.substr(0, 2)), std::string(path.substr(2))};
}

// Refuses a path with a drive letter, and an empty one. Backslashes become slashes, a relative
// path is taken from listFolder, and the result is normalised lexically without touching the disk.
std::optional<std::filesystem::path> JetKtvMediaPath(const std::filesystem::path& listFolder,
                                                     std::string_view big5Path) {
    const auto [drive, rest] = SplitDrive(big5Path);
    if (!drive.empty() || rest.empty()) return std::nullopt;
    const std::optional<std::filesystem::path> path = PathFromBig5(ReplaceByte(rest, '\\', '/'));
    if (!path) return std::nullopt;
    return (path->is_absolute() ? *path : listFolder / *path).lexically_normal();
}

std::optional<std::filesystem::path> OtherMediaName(std::string_view mediaNumber) {
    // Refuses any text that could be more than one file name in a folder: empty, "." or "..", any
    // slash or backslash, or a control character.
    if (mediaNumber.empty() || mediaNumber == "." || mediaNumber == ".." ||
        FindByte(mediaNumber, 1, '/') != 0 || FindByte(mediaNumber, 1, '\\') != 0 ||
        HasControlCharacter(mediaNumber))
        return std::nullopt;
    return PathFromBig5(mediaNumber);
}

// The file name must be `wanted` exactly, or `wanted` followed by '.' and a media extension. With
// "12345", "12345.mpg" matches when ".mpg" is a media extension, but "123456.mpg" does not,
// because the byte after the prefix is '6'.
bool NamesMediaFile(std::string_view fileName, std::string_view wanted) {
    if (wanted.empty() || !fileName.starts_with(wanted)) return false;
    if (fileName.size() == wanted.size()) return true;
    return fileName[wanted.size()] == '.' && IsMediaExtension(fileName.substr(wanted.size()));
}

}  // namespace songdisk
