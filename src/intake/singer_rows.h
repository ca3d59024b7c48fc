// The singer lines of singer.bin as the settings page edits them: one row per singer with the
// names of its language and class, and the page's add, delete, search and edit rules. Every
// change is written to the file at once.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace songdisk {

class Prompts;
class SongTable;

struct SingerRow {
    std::string name;         // without trailing blanks
    std::string language;     // a SongClass name, or any typed text
    std::string singerClass;  // a SingerClass name, or any typed text
    bool operator==(const SingerRow&) const = default;
};

// The rows of the singer lines before the separator. A digit without a name (a short line,
// a byte that is no digit) gives an empty language or class; blank lines give no row.
std::vector<SingerRow> SingerRowsOf(std::string_view data);
// The rows of <root>/singer.bin; nothing, after the error "找不到singer.bin", when it is missing.
std::optional<std::vector<SingerRow>> ReadSingerRows(const std::filesystem::path& root,
                                                     Prompts& prompts);

// One singer line without its line end: the name without leading and trailing blanks, cut or
// padded to 30 bytes (a double-byte character cut in half becomes a blank), the language digit
// ("1" when the language is none of the nine), a space, the file class digit ("0" when the
// class is none of the six).
std::string ComposeSingerLine(const SingerRow& row);
// The new file: the rows' lines, each with CR LF, then everything of onDisk from its separator
// line on, unchanged; nothing more when onDisk has no separator.
std::string ComposeSingerFile(const std::vector<SingerRow>& rows, std::string_view onDisk);
// Writes the rows to <root>/singer.bin as one step. A missing file gives the error
// "找不到singer.bin" and nothing is written.
[[nodiscard]] bool WriteSingerRows(const std::filesystem::path& root,
                                   const std::vector<SingerRow>& rows, Prompts& prompts);

// The page's operations. Each change is handed to write first and kept in rows only when
// write returns true, so that the rows never differ from the file.
using SingerRowsWriter = std::function<bool(const std::vector<SingerRow>&)>;

// "<==   新增": appends a singer, or after a Yes replaces the row that has the name already.
void AddSingerRow(std::vector<SingerRow>& rows, std::string_view name, std::string_view language,
                  std::string_view singerClass, Prompts& prompts, const SingerRowsWriter& write);
// "刪除  ==>": removes the selected row after a Yes.
void DeleteSingerRow(std::vector<SingerRow>& rows, std::optional<std::size_t> selected,
                     Prompts& prompts, const SingerRowsWriter& write);
// "搜尋": the row to select, searching the names (letter case ignored) after the selected row
// and then from the first row up to the selected one; nothing when none holds the text.
std::optional<std::size_t> SearchSingerRows(const std::vector<SingerRow>& rows,
                                            std::string_view text,
                                            std::optional<std::size_t> selected, Prompts& prompts);
// A new name typed into a row's name cell. False when the name is refused because some row has
// it already (the entry field keeps the focus); true otherwise.
[[nodiscard]] bool RenameSingerRow(std::vector<SingerRow>& rows, std::size_t row,
                                   std::string_view text, Prompts& prompts,
                                   const SingerRowsWriter& write);
// A language or class chosen from the cell's list; written when it differs from the cell.
void SetSingerRowLanguage(std::vector<SingerRow>& rows, std::size_t row, std::string_view language,
                          const SingerRowsWriter& write);
void SetSingerRowClass(std::vector<SingerRow>& rows, std::size_t row, std::string_view singerClass,
                       const SingerRowsWriter& write);

// "學習歌庫歌手": every singer of the songs whom no row names (letter case ignored) is added with
// the language and class most of their songs have (a song of several singers gives its
// language, and its class only to a singer who has no song alone). Each singer whose songs
// disagree is reported with what was taken; then the rows are written once, and the count
// shown. Nothing is written when every singer is known already.
void LearnSingerRows(std::vector<SingerRow>& rows, const SongTable& songs, Prompts& prompts,
                     const SingerRowsWriter& write);

// The singers of an import file: lines NAME=LANGUAGE/CLASS, UTF-8 or Big5, with the language
// and class by name (國語, 女歌手) or code (1, 2). Blank lines and lines starting with "#" are
// skipped; refused holds the numbers of the lines that cannot be read.
struct SingerImport {
    std::vector<SingerRow> rows;
    std::vector<int> refused;
};
SingerImport ReadSingerImport(std::string_view bytes);
// Adds the singers of an import file, replacing the rows of the same names, and writes the rows
// once. A file with any refused line changes nothing and names those lines.
void ImportSingerRows(std::vector<SingerRow>& rows, std::string_view bytes, Prompts& prompts,
                      const SingerRowsWriter& write);

// The item lists of the page: the nine languages in list order ("其他" last), used by the
// language list and the language cells; the six class names in the class list's order
// (男歌手 first); the six class names in file-digit order 0-5, used by the class cells.
std::vector<std::string> SingerLanguageItems();
std::vector<std::string> SingerClassListItems();
std::vector<std::string> SingerClassCellItems();

}  // namespace songdisk
