/*
 * Parses, edits and rewrites the singer lines of the singer file while keeping a vector of
 * SingerRow in step with it. SingerRowsOf turns file bytes into rows that hold the language and
 * class as names, and ComposeSingerLine and ComposeSingerFile turn rows back into fixed-width
 * lines, carrying over everything from the separator line on. Each editing operation copies the
 * rows, changes the copy, hands it to the caller's writer, and keeps it only when the write
 * succeeds (Commit). LearnSingerRows derives new rows by voting over the song table, and
 * ReadSingerImport and ImportSingerRows take rows from NAME=LANGUAGE/CLASS text.
 */
#include "intake/singer_rows.h"

#include <array>
#include <map>
#include <unordered_map>

#include "catalogue/record.h"
#include "catalogue/song_table.h"
#include "intake/singer_database.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/counts.h"
#include "text/lines.h"
#include "text/names.h"
#include "text/texts.h"

namespace songdisk {
namespace {

// SongClass codes in the order of the language list.
constexpr std::array<int, 9> kLanguageListCodes = {1, 2, 3, 4, 6, 7, 8, 9, 5};
// SingerClass codes in the order of the class list.
constexpr std::array<int, 6> kClassListCodes = {1, 2, 3, 4, 6, 5};

// Only spaces count as blank, so an empty line is blank but a line holding a tab is not.
bool IsBlankLine(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

// Turns a language name back into its code digit by trying codes 1 to 9 against SongClassName;
// empty or unknown text falls back to '1'.
char LanguageDigitOf(std::string_view language) {
    for (int code = 1; code <= 9; ++code) {
        if (SongClassName(code) == language) return static_cast<char>('0' + code);
    }
    return '1';
}

// The digit written to the file is the file digit, found by trying '0' to '5' through
// SingerClassOfFileDigit, not the class code itself; unknown text gives '0'.
char FileClassDigitOf(std::string_view singerClass) {
    for (char digit = '0'; digit <= '5'; ++digit) {
        if (SingerClassName(SingerClassOfFileDigit(digit)) == singerClass) return digit;
    }
    return '0';
}

// The row that has name with letter case ignored.
std::optional<std::size_t> RowNamed(const std::vector<SingerRow>& rows, std::string_view name) {
    // The wanted name is lowered once; with several matching rows the lowest index is returned.
    const std::string lowered = LowerBig5(name);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (LowerBig5(rows[i].name) == lowered) return i;
    }
    return std::nullopt;
}

// loweredText must already be lowered by the caller; the match has to start on a character
// boundary, so the second byte of a double-byte character never begins a match.
bool NameContains(const SingerRow& row, const std::string& loweredText) {
    return FindOnCharBoundary(LowerBig5(row.name), loweredText) != std::string::npos;
}

// Writes changed and keeps it when the write succeeds.
bool Commit(std::vector<SingerRow>& rows, std::vector<SingerRow> changed,
            const SingerRowsWriter& write) {
    // On a failed write rows keep their old contents, so the in-memory rows and the file never
    // part.
    if (!write(changed)) return false;
    rows = std::move(changed);
    return true;
}

}  // namespace

// Reading stops at the separator line, so nothing after it becomes a row. The name is read from
// the first kSingerNameWidth bytes, the language digit from byte 30 and the class digit from byte
// 32, the layout ComposeSingerLine writes.
std::vector<SingerRow> SingerRowsOf(std::string_view data) {
    std::vector<SingerRow> rows;
    for (const std::string& line : SplitLines(data)) {
        if (line == kSingerFileSeparator) break;
        if (IsBlankLine(line)) continue;
        SingerRow row;
        // Only trailing blanks are trimmed here; leading blanks stay part of the name.
        row.name = TrimRightBlanks(std::string_view(line).substr(0, kSingerNameWidth));
        // A language byte of '0' or a non-digit leaves the language empty.
        if (line.size() > 30 && line[30] >= '1' && line[30] <= '9') {
            row.language = SongClassName(line[30] - '0');
        }
        if (line.size() > 32) row.singerClass = SingerClassName(SingerClassOfFileDigit(line[32]));
        rows.push_back(std::move(row));
    }
    return rows;
}

// A missing or unreadable file shows its own error and gives nothing, never an empty list.
std::optional<std::vector<SingerRow>> ReadSingerRows(const std::filesystem::path& root,
                                                     Prompts& prompts) {
    const auto path = root / kSingerFileName;
    if (!FileExists(path)) {
        prompts.ShowError(T(Txt::SingerFileMissing));
        return std::nullopt;
    }
    const std::optional<std::string> data = ReadFile(path);
    if (!data) {
        prompts.ShowError(T(Txt::CannotReadFile) + PathText(path));
        return std::nullopt;
    }
    return SingerRowsOf(*data);
}

std::string ComposeSingerLine(const SingerRow& row) {
    // The name is trimmed on both sides before it is fitted to the field width, and a double-byte
    // character cut at the field end is repaired.
    std::string line = FixCutDoubleByte(FitField(TrimBlanks(row.name), kSingerNameWidth));
    line += LanguageDigitOf(row.language);
    line += ' ';
    line += FileClassDigitOf(row.singerClass);
    return line;
}

// Lines are rebuilt from the rows alone; the old part before the separator is dropped, while the
// separator and everything after it are copied byte for byte from onDisk.
std::string ComposeSingerFile(const std::vector<SingerRow>& rows, std::string_view onDisk) {
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const SingerRow& row : rows) lines.push_back(ComposeSingerLine(row));
    std::string out = JoinLinesCrLf(lines);
    const std::size_t separator = SingerSeparatorOffset(onDisk);
    if (separator != std::string_view::npos) out.append(onDisk.substr(separator));
    return out;
}

// The current file is read first so that its part from the separator on can be carried into the
// new contents, which are then written in one atomic step; each failing step shows its own error
// and returns false.
bool WriteSingerRows(const std::filesystem::path& root, const std::vector<SingerRow>& rows,
                     Prompts& prompts) {
    const auto path = root / kSingerFileName;
    if (!FileExists(path)) {
        prompts.ShowError(T(Txt::SingerFileMissing));
        return false;
    }
    const std::optional<std::string> onDisk = ReadFile(path);
    if (!onDisk) {
        prompts.ShowError(T(Txt::CannotReadFile) + PathText(path));
        return false;
    }
    if (!WriteFileAtomic(path, ComposeSingerFile(rows, *onDisk))) {
        prompts.ShowError(T(Txt::CannotWriteFile) + PathText(path));
        return false;
    }
    return true;
}

// Checks run in the order name, language, class, and only the first missing one is reported. The
// name is matched without letter case, so a replacing row takes the newly typed spelling.
void AddSingerRow(std::vector<SingerRow>& rows, std::string_view name, std::string_view language,
                  std::string_view singerClass, Prompts& prompts, const SingerRowsWriter& write) {
    const std::string trimmed = TrimBlanks(name);
    if (trimmed.empty()) {
        prompts.ShowError(T(Txt::SingerNameMissing));
        return;
    }
    if (language.empty()) {
        prompts.ShowError(T(Txt::SingerLanguageMissing));
        return;
    }
    if (singerClass.empty()) {
        prompts.ShowError(T(Txt::SingerClassMissing));
        return;
    }
    SingerRow row{trimmed, std::string(language), std::string(singerClass)};
    // Working on a copy leaves rows untouched when the user declines or the write fails.
    std::vector<SingerRow> changed = rows;
    if (const auto existing = RowNamed(rows, trimmed)) {
        if (!prompts.AskYesNo(T(Txt::SingerReplaceQuestion))) return;
        changed[*existing] = std::move(row);
    } else {
        changed.push_back(std::move(row));
    }
    // The confirmation is shown only after the file was written.
    if (Commit(rows, std::move(changed), write)) prompts.ShowInfo(T(Txt::SingerAdded));
}

void DeleteSingerRow(std::vector<SingerRow>& rows, std::optional<std::size_t> selected,
                     Prompts& prompts, const SingerRowsWriter& write) {
    // An index past the last row is treated like no selection at all.
    if (!selected || *selected >= rows.size()) {
        prompts.ShowError(T(Txt::SingerDeleteNoneSelected));
        return;
    }
    const std::size_t row = *selected;
    if (!prompts.AskYesNo(T(Txt::SingerDeleteQuestion) + rows[row].name +
                          T(Txt::SingerDeleteQuestionEnd))) {
        return;
    }
    std::vector<SingerRow> changed = rows;
    // Later rows move up by one, so an index held by the caller now names the row that followed.
    changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(row));
    if (Commit(rows, std::move(changed), write)) prompts.ShowInfo(T(Txt::SingerDeleted));
}

// Searches round from the row after the selection. Example with 5 rows and row 3 selected: rows 4,
// then 0 to 3 are tried, so the selected row itself is found only when no other row holds the
// text.
std::optional<std::size_t> SearchSingerRows(const std::vector<SingerRow>& rows,
                                            std::string_view text,
                                            std::optional<std::size_t> selected, Prompts& prompts) {
    const std::string trimmed = TrimBlanks(text);
    if (trimmed.empty()) {
        prompts.ShowError(T(Txt::SingerSearchTextMissing));
        return std::nullopt;
    }
    const std::string lowered = LowerBig5(trimmed);
    // Without a selection the search starts at the first row.
    const std::size_t first = (selected && *selected < rows.size()) ? *selected + 1 : 0;
    for (std::size_t i = first; i < rows.size(); ++i) {
        if (NameContains(rows[i], lowered)) return i;
    }
    // This pass is empty when nothing is selected, because first is then 0.
    for (std::size_t i = 0; i < first && i < rows.size(); ++i) {
        if (NameContains(rows[i], lowered)) return i;
    }
    prompts.ShowInfo(T(Txt::SingerSearchNotFound));
    return std::nullopt;
}

// An index past the end, an empty name or an unchanged name returns true without writing; a name
// some row already has, compared without letter case, is refused.
bool RenameSingerRow(std::vector<SingerRow>& rows, std::size_t row, std::string_view text,
                     Prompts& prompts, const SingerRowsWriter& write) {
    if (row >= rows.size()) return true;
    const std::string trimmed = TrimBlanks(text);
    if (trimmed.empty() || trimmed == rows[row].name) return true;
    if (RowNamed(rows, trimmed)) {
        prompts.ShowError(T(Txt::SingerNameTaken));
        return false;
    }
    std::vector<SingerRow> changed = rows;
    changed[row].name = trimmed;
    Commit(rows, std::move(changed), write);
    return true;
}

void SetSingerRowLanguage(std::vector<SingerRow>& rows, std::size_t row, std::string_view language,
                          const SingerRowsWriter& write) {
    // Nothing is written and nothing is shown when the row is out of range or the language is
    // unchanged.
    if (row >= rows.size() || rows[row].language == language) return;
    std::vector<SingerRow> changed = rows;
    changed[row].language = std::string(language);
    Commit(rows, std::move(changed), write);
}

void SetSingerRowClass(std::vector<SingerRow>& rows, std::size_t row, std::string_view singerClass,
                       const SingerRowsWriter& write) {
    // Same rules as for the language: no write for an out-of-range row or an unchanged class.
    if (row >= rows.size() || rows[row].singerClass == singerClass) return;
    std::vector<SingerRow> changed = rows;
    changed[row].singerClass = std::string(singerClass);
    Commit(rows, std::move(changed), write);
}

namespace {

// Votes for one singer's language and class; the most frequent wins, the first counted among
// equals.
struct SingerVotes {
    // The spelling met first; later spellings that differ only in letter case add their votes
    // here.
    std::string name;
    std::vector<std::pair<int, int>> languages;  // code, count, in the order first counted
    // Class codes from songs the singer sings alone.
    std::vector<std::pair<int, int>> soloClasses;
    // Class codes from songs with several singers; used only when there are no solo votes.
    std::vector<std::pair<int, int>> sharedClasses;

    // A linear search keeps the codes in the order first counted, which Most relies on for ties.
    static void Count(std::vector<std::pair<int, int>>& votes, int code) {
        for (auto& [c, n] : votes)
            if (c == code) {
                ++n;
                return;
            }
        votes.emplace_back(code, 1);
    }
    // The strict comparison lets the earliest code win among equal counts; no votes give 0.
    // Example: (2,3),(1,3),(4,1) gives 2.
    static int Most(const std::vector<std::pair<int, int>>& votes) {
        int best = 0, count = 0;
        for (const auto& [c, n] : votes)
            if (n > count) best = c, count = n;
        return best;
    }
    const std::vector<std::pair<int, int>>& Classes() const {
        return soloClasses.empty() ? sharedClasses : soloClasses;
    }
    // True when more than one distinct language, or more than one distinct code in the class votes
    // in use, was counted.
    bool Disagree() const { return languages.size() > 1 || Classes().size() > 1; }
};

int DigitCode(std::string_view cell) {
    // Only a single digit counts; "10", " 1" or an empty cell give 0.
    return cell.size() == 1 && cell[0] >= '0' && cell[0] <= '9' ? cell[0] - '0' : 0;
}

// A class or language by its name or its code, 0 for neither.
int CodeOf(std::string_view text, int last, const std::string& (*nameOf)(int)) {
    // Either the name or the decimal code matches, for codes 1 to last. Example: "2" or the name
    // of code 2 both give 2.
    for (int code = 1; code <= last; ++code)
        if (text == nameOf(code) || text == std::to_string(code)) return code;
    return 0;
}

// The name is everything before the first '=' and the language and class are split at the first
// '/'. A name longer than kSingerNameWidth bytes is refused rather than cut, and the row gets the
// canonical names whichever form was typed.
std::optional<SingerRow> ImportLine(std::string_view line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string name = TrimBlanks(line.substr(0, eq));
    const std::string choice = TrimBlanks(line.substr(eq + 1));
    const std::size_t slash = choice.find('/');
    if (name.empty() || name.size() > kSingerNameWidth || slash == std::string::npos)
        return std::nullopt;
    const int language = CodeOf(TrimBlanks(choice.substr(0, slash)), 9, SongClassName);
    const int singerClass = CodeOf(TrimBlanks(choice.substr(slash + 1)), 6, SingerClassName);
    if (language == 0 || singerClass == 0) return std::nullopt;
    return SingerRow{name, SongClassName(language), SingerClassName(singerClass)};
}

}  // namespace

// Collects votes per unknown singer over all songs, then turns each into a row and writes all new
// rows with one Commit. Singers already in rows or longer than the name field are skipped, and
// names differing only in letter case share one entry keyed by the lowered name.
void LearnSingerRows(std::vector<SingerRow>& rows, const SongTable& songs, Prompts& prompts,
                     const SingerRowsWriter& write) {
    std::vector<SingerVotes> found;
    std::unordered_map<std::string, std::size_t> foundAt;  // by lower-cased name
    for (std::size_t r = 0; r < songs.size(); ++r) {
        std::vector<std::string> singers;
        for (const std::string& part : SplitSingers(songs.Cell(r, SingerName)))
            if (!TrimBlanks(part).empty()) singers.push_back(TrimBlanks(part));
        // Only languages 1 to 9 and classes 1 to 6 are counted below; other cells give no vote.
        const int language = DigitCode(songs.Cell(r, SongClass));
        const int singerClass = DigitCode(songs.Cell(r, SingerClass));
        for (const std::string& singer : singers) {
            if (singer.size() > kSingerNameWidth || RowNamed(rows, singer)) continue;
            // The index stored is found.size() before the push, so it equals the new entry's
            // position.
            const auto [it, added] = foundAt.try_emplace(LowerBig5(singer), found.size());
            if (added) found.push_back(SingerVotes{singer, {}, {}, {}});
            SingerVotes& votes = found[it->second];
            if (language >= 1 && language <= 9) SingerVotes::Count(votes.languages, language);
            // A song counts as solo when its cell names one non-blank singer, whether or not that
            // singer is skipped.
            if (singerClass >= 1 && singerClass <= 6)
                SingerVotes::Count(singers.size() == 1 ? votes.soloClasses : votes.sharedClasses,
                                   singerClass);
        }
    }
    if (found.empty()) {
        prompts.ShowInfo(T(Txt::SingersLearnNone));
        return;
    }
    std::vector<SingerRow> changed = rows;
    for (const SingerVotes& votes : found) {
        const int language = SingerVotes::Most(votes.languages);
        const int singerClass = SingerVotes::Most(votes.Classes());
        // A singer with no valid votes gets code 5 for the language and for the class.
        SingerRow row{votes.name, language ? SongClassName(language) : SongClassName(5),
                      singerClass ? SingerClassName(singerClass) : SingerClassName(5)};
        // One message per disagreeing singer, showing what was taken.
        if (votes.Disagree())
            prompts.ShowInfo(T(Txt::SingerLearnMixedPrefix) + row.name +
                             T(Txt::SingerLearnMixedMid) + row.language + "/" + row.singerClass);
        changed.push_back(std::move(row));
    }
    if (Commit(rows, std::move(changed), write))
        prompts.ShowInfo(T(Txt::SingersLearnedPrefix) + std::to_string(found.size()) +
                         T(Txt::SingersLearnedSuffix));
}

// The encoding is decided once for the whole file after a leading UTF-8 byte-order mark is
// dropped. In UTF-8 mode each line is converted to Big5 and a line that cannot be converted is
// refused. Refused numbers count from 1 over all lines, blank and comment lines included.
SingerImport ReadSingerImport(std::string_view bytes) {
    SingerImport result;
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
    // Big5 text is seldom well-formed UTF-8; text that is both (ASCII) reads the same either way.
    const bool utf8 = IsUtf8(bytes);
    const std::vector<std::string> lines = SplitLines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (utf8) {
            Big5Result big5 = Big5FromUtf8(line);
            if (!big5.ok) {
                result.refused.push_back(static_cast<int>(i + 1));
                continue;
            }
            line = std::move(big5.text);
        }
        const std::string trimmed = TrimBlanks(line);
        // Blank and comment lines are judged after conversion and trimming, so an indented "#"
        // line is skipped too.
        if (trimmed.empty() || trimmed[0] == '#') continue;
        if (auto row = ImportLine(trimmed))
            result.rows.push_back(std::move(*row));
        else
            result.refused.push_back(static_cast<int>(i + 1));
    }
    return result;
}

// All or nothing: any refused line stops the import before a row changes. Names are matched
// against the growing copy, so a name repeated in the file replaces its earlier row. Example:
// importing A, B, a against rows holding B counts 1 added and 2 replaced of 3.
void ImportSingerRows(std::vector<SingerRow>& rows, std::string_view bytes, Prompts& prompts,
                      const SingerRowsWriter& write) {
    const SingerImport import = ReadSingerImport(bytes);
    if (!import.refused.empty()) {
        prompts.ShowError(T(Txt::SingerImportRefused) + LineNumbersText(import.refused) +
                          T(Txt::SingerImportRefusedEnd));
        return;
    }
    if (import.rows.empty()) {
        prompts.ShowError(T(Txt::SingerImportEmpty));
        return;
    }
    std::vector<SingerRow> changed = rows;
    std::size_t added = 0, replaced = 0;
    for (const SingerRow& row : import.rows) {
        if (const auto existing = RowNamed(changed, row.name)) {
            changed[*existing] = row;
            ++replaced;
        } else {
            changed.push_back(row);
            ++added;
        }
    }
    if (Commit(rows, std::move(changed), write))
        prompts.ShowInfo(T(Txt::SingersImportedPrefix) + std::to_string(import.rows.size()) +
                         T(Txt::SingersImportedMid) + std::to_string(added) +
                         T(Txt::SingersImportedReplaced) + std::to_string(replaced) +
                         T(Txt::SingersImportedEnd));
}

std::vector<std::string> SingerLanguageItems() {
    std::vector<std::string> items;
    // kLanguageListCodes puts code 5 last, after 9.
    for (int code : kLanguageListCodes) items.push_back(SongClassName(code));
    return items;
}

std::vector<std::string> SingerClassListItems() {
    std::vector<std::string> items;
    // kClassListCodes puts code 5 last, after 6.
    for (int code : kClassListCodes) items.push_back(SingerClassName(code));
    return items;
}

std::vector<std::string> SingerClassCellItems() {
    std::vector<std::string> items;
    // The item at index d is the class of file digit d, so a cell's choice index equals the digit
    // ComposeSingerLine writes.
    for (char digit = '0'; digit <= '5'; ++digit) {
        items.push_back(SingerClassName(SingerClassOfFileDigit(digit)));
    }
    return items;
}

}  // namespace songdisk
