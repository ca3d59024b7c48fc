// Song books: the catalogue in page form, written into a copy of a template workbook. The
// language books ("總歌簿" and the others) group songs by class and name length; the singer
// books list the songs under their singers and end with an index of the singers' surnames.
//
// Texts are Big5, as the program holds them; the workbook gets them as UTF-8.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workbook.h"

namespace songdisk {

class KanaTables;
class LocaleCollator;
class Prompts;
class SingerTable;
class SongTable;
struct Settings;

// ---- Labels ----

// The stroke count with "劃"; 0 gives "1劃".
std::string StrokeLabel(int strokes);
// The number cell's second line: the phonetic code as the method shows it. Method 0 (注音)
// turns each of the code's first three letters into its zhuyin symbol; the others show it
// unchanged.
std::string PhoneticLabel(std::string_view code, int pingYingMethod);
// A singer cell of a language page: two singers on two lines (a third joined to the second),
// a long name cut after at most 8 bytes, never inside a character. Two-character results get a
// full-width space.
struct WrappedSinger {
    std::string text;
    bool wrapped = false;
};
WrappedSinger WrapSingerCell(std::string_view singer);
// The singer heading's name: the first two-space separator becomes "/", a second one joins
// the names around it; two characters get a full-width space.
std::string SingerDisplayName(std::string_view singer);
// The initial kana of the Japanese songs from list position i on (at most perPage songs, up
// to the first song of another class), each once in a row; longer than 16 bytes: the first
// 12 bytes, "～" and the last 2.
std::string KanaRunLabel(const SongTable& songs, const std::vector<int>& rows, std::size_t i,
                         int perPage, const KanaTables& kana);

// ---- The open book ----

enum class BookTemplate { Songs, Singers };

// The template's page sheet for the settings: 中文格式52..70 by the page size, 中文格式
// otherwise; for the singer template 中文格式放大 or 中文格式 by the row style. Big5.
std::string PageSheetName(BookTemplate kind, const Settings& settings);

// A template workbook with its sheets bound, alive until it is saved.
struct OpenBook {
    Workbook workbook;
    BookTemplate kind = BookTemplate::Songs;
    Workbook::Sheet* page = nullptr;      // the page sheet
    Workbook::Sheet* english = nullptr;   // 英文格式
    Workbook::Sheet* surname = nullptr;   // 歌手姓氏筆劃格式, singer template only
    int created = 0;                      // pages made so far
    std::vector<Workbook::Sheet*> pages;  // the pages made, in order
};

// Binds the template's sheets; nothing when one of them is missing.
std::optional<OpenBook> BindBookSheets(Workbook workbook, BookTemplate kind,
                                       const Settings& settings);

// A new page: a copy of the template sheet before the sheet at position created + 1.
Workbook::Sheet* CreatePage(OpenBook& book, const Workbook::Sheet* templateSheet);

// What the generators read and tell.
struct BookContext {
    const SongTable& songs;
    const Settings& settings;
    const KanaTables& kana;
    Prompts& prompts;  // a refused page name is shown; the progress bar
};

// The language song book of the rows, in their order.
struct SongBookOptions {
    bool newOnly = false;
    bool mainLanguageContinue = true;
    bool otherReportContinue = true;
    bool withPhonetic = false;
};
// Both books stop between two songs once the operator asks (Prompts::CancelRequested), leaving
// the book unfinished: the caller then saves nothing.
void GenerateSongBook(OpenBook& book, const BookContext& ctx, const std::vector<int>& rows,
                      const SongBookOptions& options);

// The distinct first characters of the singer names that begin with a double-byte character,
// by stroke count, then in locale order.
std::vector<std::string> BuildSurnameList(const SingerTable& singers,
                                          const LocaleCollator& collator);

// The singer book of the rows, in their order, then the surname index.
void GenerateSingerBook(OpenBook& book, const BookContext& ctx, const std::vector<int>& rows,
                        bool singerContinue, const std::vector<std::string>& surnames);

}  // namespace songdisk
