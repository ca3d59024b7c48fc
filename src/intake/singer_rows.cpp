#include "intake/singer_rows.h"

#include <array>

#include "catalogue/record.h"
#include "intake/singer_database.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "text/big5.h"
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

bool IsBlankLine(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

char LanguageDigitOf(std::string_view language) {
    for (int code = 1; code <= 9; ++code) {
        if (SongClassName(code) == language) return static_cast<char>('0' + code);
    }
    return '1';
}

char FileClassDigitOf(std::string_view singerClass) {
    for (char digit = '0'; digit <= '5'; ++digit) {
        if (SingerClassName(SingerClassOfFileDigit(digit)) == singerClass) return digit;
    }
    return '0';
}

// The row that has name with letter case ignored.
std::optional<std::size_t> RowNamed(const std::vector<SingerRow>& rows, std::string_view name) {
    const std::string lowered = LowerBig5(name);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (LowerBig5(rows[i].name) == lowered) return i;
    }
    return std::nullopt;
}

bool NameContains(const SingerRow& row, const std::string& loweredText) {
    return FindOnCharBoundary(LowerBig5(row.name), loweredText) != std::string::npos;
}

// Writes changed and keeps it when the write succeeds.
bool Commit(std::vector<SingerRow>& rows, std::vector<SingerRow> changed,
            const SingerRowsWriter& write) {
    if (!write(changed)) return false;
    rows = std::move(changed);
    return true;
}

}  // namespace

std::vector<SingerRow> SingerRowsOf(std::string_view data) {
    std::vector<SingerRow> rows;
    for (const std::string& line : SplitLines(data)) {
        if (line == kSingerFileSeparator) break;
        if (IsBlankLine(line)) continue;
        SingerRow row;
        row.name = TrimRightBlanks(std::string_view(line).substr(0, kSingerNameWidth));
        if (line.size() > 30 && line[30] >= '1' && line[30] <= '9') {
            row.language = SongClassName(line[30] - '0');
        }
        if (line.size() > 32) row.singerClass = SingerClassName(SingerClassOfFileDigit(line[32]));
        rows.push_back(std::move(row));
    }
    return rows;
}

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
    std::string line = FixCutDoubleByte(FitField(TrimBlanks(row.name), kSingerNameWidth));
    line += LanguageDigitOf(row.language);
    line += ' ';
    line += FileClassDigitOf(row.singerClass);
    return line;
}

std::string ComposeSingerFile(const std::vector<SingerRow>& rows, std::string_view onDisk) {
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const SingerRow& row : rows) lines.push_back(ComposeSingerLine(row));
    std::string out = JoinLinesCrLf(lines);
    const std::size_t separator = SingerSeparatorOffset(onDisk);
    if (separator != std::string_view::npos) out.append(onDisk.substr(separator));
    return out;
}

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
    std::vector<SingerRow> changed = rows;
    if (const auto existing = RowNamed(rows, trimmed)) {
        if (!prompts.AskYesNo(T(Txt::SingerReplaceQuestion))) return;
        changed[*existing] = std::move(row);
    } else {
        changed.push_back(std::move(row));
    }
    if (Commit(rows, std::move(changed), write)) prompts.ShowInfo(T(Txt::SingerAdded));
}

void DeleteSingerRow(std::vector<SingerRow>& rows, std::optional<std::size_t> selected,
                     Prompts& prompts, const SingerRowsWriter& write) {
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
    changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(row));
    if (Commit(rows, std::move(changed), write)) prompts.ShowInfo(T(Txt::SingerDeleted));
}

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
    for (std::size_t i = 0; i < first && i < rows.size(); ++i) {
        if (NameContains(rows[i], lowered)) return i;
    }
    prompts.ShowInfo(T(Txt::SingerSearchNotFound));
    return std::nullopt;
}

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
    if (row >= rows.size() || rows[row].language == language) return;
    std::vector<SingerRow> changed = rows;
    changed[row].language = std::string(language);
    Commit(rows, std::move(changed), write);
}

void SetSingerRowClass(std::vector<SingerRow>& rows, std::size_t row, std::string_view singerClass,
                       const SingerRowsWriter& write) {
    if (row >= rows.size() || rows[row].singerClass == singerClass) return;
    std::vector<SingerRow> changed = rows;
    changed[row].singerClass = std::string(singerClass);
    Commit(rows, std::move(changed), write);
}

std::vector<std::string> SingerLanguageItems() {
    std::vector<std::string> items;
    for (int code : kLanguageListCodes) items.push_back(SongClassName(code));
    return items;
}

std::vector<std::string> SingerClassListItems() {
    std::vector<std::string> items;
    for (int code : kClassListCodes) items.push_back(SingerClassName(code));
    return items;
}

std::vector<std::string> SingerClassCellItems() {
    std::vector<std::string> items;
    for (char digit = '0'; digit <= '5'; ++digit) {
        items.push_back(SingerClassName(SingerClassOfFileDigit(digit)));
    }
    return items;
}

}  // namespace songdisk
