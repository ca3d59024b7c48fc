/*
 * Lays the catalogue out as pages in a template workbook, writing each cell's Big5 text as UTF-8.
 * BindBookSheets has to run first: it finds the template sheets, compacts them and raises their
 * song rows to fit the configured font sizes. Each page is then a copy made by CreatePage, which
 * counts pages in OpenBook::created and lists them in OpenBook::pages. GenerateSongBook walks the
 * sorted rows and opens a page when one fills or the class or name length changes, with a
 * two-column layout except on English pages. GenerateSingerBook writes a heading slot per singer
 * followed by that singer's songs in column blocks, and ends with the surname index.
 */
#include "songbook/book.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "catalogue/record.h"
#include "catalogue/settings.h"
#include "catalogue/song_table.h"
#include "lists/singer_table.h"
#include "platform/prompts.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/collation.h"
#include "text/counts.h"
#include "text/kana_tables.h"
#include "text/texts.h"

namespace songdisk {
namespace {

// The two spaces that separate singers inside one singer cell.
constexpr std::string_view kSeparator = "  ";

// A cell as an int; a cell ParseInteger refuses gives the fallback, 0 unless another is passed.
int Code(std::string_view cell, int fallback = 0) {
    long long v = 0;
    return ParseInteger(cell, v) ? static_cast<int>(v) : fallback;
}

// Singer class codes 1, 2, 3, 4 and 6 have their own colours; 5, 0 and every other code take the
// "other" colour.
std::uint32_t ClassColour(const Settings& s, int singerClass) {
    switch (singerClass) {
        case 1:
            return static_cast<std::uint32_t>(s.singerMaleColor);
        case 2:
            return static_cast<std::uint32_t>(s.singerFemaleColor);
        case 3:
            return static_cast<std::uint32_t>(s.singerGroupColor);
        case 4:
            return static_cast<std::uint32_t>(s.singerForeignColor);
        case 6:
            return static_cast<std::uint32_t>(s.singerDoubleColor);
        default:
            return static_cast<std::uint32_t>(s.singerOtherColor);
    }
}

// Every cell write goes through here, so the workbook only ever receives UTF-8.
void Put(Workbook& wb, Workbook::Sheet* sheet, int row, int column, std::string_view big5) {
    wb.SetCell(sheet, row, column, Utf8FromBig5(big5));
}

// Names a page; a name the workbook refuses is shown and the copy keeps its own.
void NamePage(OpenBook& book, Workbook::Sheet* sheet, const std::string& big5, Prompts& prompts) {
    if (!book.workbook.SetSheetName(sheet, Utf8FromBig5(big5))) prompts.ShowInfo(big5);
}

// The number of characters of a Big5 text, a double-byte character counting once.
int CharacterCount(std::string_view big5) {
    int n = 0;
    // A lead byte with a byte after it steps i by 2, any other byte by 1, so a lone lead byte at
    // the end counts once; "A" followed by one double-byte character (3 bytes) gives 2.
    for (std::size_t i = 0; i < big5.size(); ++n)
        i += IsLeadByte(big5[i]) && i + 1 < big5.size() ? 2 : 1;
    return n;
}

// A song name with its first character in one size and the rest in another. The cell takes
// the size of the rest, so that only the first character needs a size of its own: every run of
// text with a size costs the converter time, and a book has tens of thousands of names.
void PutSongName(Workbook& wb, Workbook::Sheet* sheet, int row, int column, std::string_view name,
                 int leadSize, int normalSize) {
    // The whole cell is first set to the normal size; only character 1 is then resized, and not at
    // all for an empty name or when the two sizes are equal.
    Put(wb, sheet, row, column, name);
    wb.FormatCell(sheet, row, column, CellFormat{.fontSize = normalSize});
    if (CharacterCount(name) > 0 && leadSize != normalSize)
        wb.SetCharactersFontSize(sheet, row, column, 1, 1, leadSize);
}

// Two double-byte characters: the names that a full-width space lines up with the others.
bool IsTwoCharacters(std::string_view text) {
    // Exactly four bytes with lead bytes at offsets 0 and 2.
    return text.size() == 4 && IsLeadByte(text[0]) && IsLeadByte(text[2]);
}

}  // namespace

std::string StrokeLabel(int strokes) {
    return std::to_string(strokes == 0 ? 1 : strokes) + T(Txt::BookStrokeSuffix);
}

// Method 0 only: each of the first three code characters is found in letters, and its index
// selects the two-byte symbol at that index times 2 in the zhuyin text. For example, 'a' sits at
// index 9 and takes bytes 18 and 19. Characters not found, or past the end of the symbol text, add
// nothing.
std::string PhoneticLabel(std::string_view code, int pingYingMethod) {
    if (pingYingMethod != 0) return std::string(code);
    static constexpr std::string_view letters = "123456789abcdefghijklmnopqrstuvwxyzAB";
    const std::string& symbols = T(Txt::BookZhuyin);
    std::string out;
    for (std::size_t i = 0; i < code.size() && i < 3; ++i) {
        const std::size_t at = letters.find(code[i]);
        if (at != std::string_view::npos && 2 * at + 1 < symbols.size())
            out += symbols.substr(2 * at, 2);
    }
    return out;
}

WrappedSinger WrapSingerCell(std::string_view singer) {
    WrappedSinger out;
    const std::size_t sep = singer.find(kSeparator);
    // Separator within the first 8 bytes: the first singer goes on line one and the rest on line
    // two, with the next separator removed. So "AB  CD  EF" becomes "AB", a newline, then "CDEF".
    if (sep != std::string_view::npos && sep <= 8) {
        std::string rest(singer.substr(sep + 2));
        if (const std::size_t next = rest.find(kSeparator); next != std::string::npos)
            rest.erase(next, 2);
        out.text = std::string(singer.substr(0, sep)) + "\n" + rest;
        out.wrapped = true;
    } else if (singer.size() > 8) {
        // p walks whole characters and stops at 9, or at 8 when a double-byte character starts
        // there, so the cut is at most 8 bytes and never splits a character. For "A" followed by
        // four double-byte characters (9 bytes), p runs 1, 2, 4, 6, 8, stops, and the cut falls
        // after byte 7.
        std::size_t p = 1;  // 1-based byte position
        while (p < 9) {
            if (IsLeadByte(singer[p - 1])) {
                if (p == 8) break;
                p += 2;
            } else {
                p += 1;
            }
        }
        const std::size_t cut = std::min(p - 1, singer.size());
        out.text = std::string(singer.substr(0, cut)) + "\n" + std::string(singer.substr(cut));
        out.wrapped = true;
    } else {
        out.text = std::string(singer);
    }
    if (IsTwoCharacters(out.text)) out.text += T(Txt::BookFullWidthSpace);
    return out;
}

std::string SingerDisplayName(std::string_view singer) {
    std::string text(singer);
    if (const std::size_t first = text.find(kSeparator); first != std::string::npos) {
        // The "/" now occupies position first, so searching from first + 1 finds the next
        // separator; "AB  CD  EF" gives "AB/CDEF".
        text.replace(first, 2, "/");
        if (const std::size_t second = text.find(kSeparator, first + 1);
            second != std::string::npos)
            text.erase(second, 2);
    }
    if (IsTwoCharacters(text)) text += T(Txt::BookFullWidthSpace);
    return text;
}

std::string KanaRunLabel(const SongTable& songs, const std::vector<int>& rows, std::size_t i,
                         int perPage, const KanaTables& kana) {
    std::string label;
    // The window counts entries of rows from i, including rows GenerateSongBook skips under
    // newOnly; a negative perPage gives an empty label.
    for (std::size_t k = i;
         k < rows.size() && k < i + static_cast<std::size_t>(std::max(perPage, 0)); ++k) {
        const std::size_t row = static_cast<std::size_t>(rows[k]);
        if (Code(songs.Cell(row, SongClass)) != 6) break;
        const std::string_view name = songs.Cell(row, SongName);
        if (name.size() < 2 || !IsLeadByte(name[0])) continue;
        std::string character(name.substr(0, 2));
        // A kanji at the start of a name is replaced by the kana at its kanji position; characters
        // with no kana place are then skipped.
        if (const int kanji = kana.KanjiPosition(character); kanji >= 0)
            character = kana.kanjiKana()[static_cast<std::size_t>(kanji)].substr(0, 2);
        if (kana.KanaPosition(character) < 0) continue;
        // Only the last character added is compared, so a kana that comes back after another is
        // added again.
        if (label.size() >= 2 && label.compare(label.size() - 2, 2, character) == 0) continue;
        label += character;
    }
    // Over 16 bytes (8 characters): the first 6 characters, the cut mark, and the last character;
    // 10 kana give 6 + mark + the tenth.
    if (label.size() > 16)
        label = label.substr(0, 12) + T(Txt::BookKanaCut) + label.substr(label.size() - 2);
    return label;
}

std::string PageSheetName(BookTemplate kind, const Settings& settings) {
    if (kind == BookTemplate::Singers)
        return settings.singerOutputRowStyle == 1 ? T(Txt::BookLargePageSheet)
                                                  : T(Txt::BookPageSheet);
    // Only page sizes 70, 60, 56 and 52 have their own sheet, named by the plain page name with
    // the number appended; every other size uses the plain sheet.
    switch (settings.songReportSongNumPerPage) {
        case 70:
        case 60:
        case 56:
        case 52:
            return T(Txt::BookPageSheet) + std::to_string(settings.songReportSongNumPerPage);
        default:
            return T(Txt::BookPageSheet);
    }
}

namespace {

// The font size of a singer cell of two lines on a page of that many songs.
int WrappedSingerSize(int perPage) {
    // 70 songs give 8, 60 or 56 give 9, any other page size gives 10.
    return perPage == 70 ? 8 : (perPage == 60 || perPage == 56) ? 9 : 10;
}

// The height of a row that holds lines of text in the given point sizes, one line each, with
// the room a spreadsheet program leaves above and below a line and the cell's padding.
double RowHeightFor(std::initializer_list<double> lineSizes) {
    // Each line takes 1.35 times its size, plus 4 for the whole row, rounded up: {10, 10} gives 4
    // + 27 = 31, and {11, 11} gives 33.7, rounded to 34.
    double height = 4;
    for (double size : lineSizes) height += size * 1.35;
    return std::ceil(height);
}

// Rows first..last made high enough for the given lines, where the template's are lower.
void FitRows(Workbook& wb, Workbook::Sheet* sheet, int first, int last, double height) {
    // Heights are only ever raised; a row with no height of its own counts as 0, so it is always
    // set.
    for (int row = first; row <= last; ++row)
        if (wb.RowHeight(sheet, row).value_or(0) < height) wb.SetRowHeight(sheet, row, row, height);
}

}  // namespace

std::optional<OpenBook> BindBookSheets(Workbook workbook, BookTemplate kind,
                                       const Settings& settings) {
    // The workbook is moved in, and all three sheets start null until found by their UTF-8 names;
    // on failure the workbook goes away with the discarded book.
    OpenBook book{std::move(workbook), kind, nullptr, nullptr, nullptr, 0, {}};
    book.page = book.workbook.FindSheet(Utf8FromBig5(PageSheetName(kind, settings)));
    book.english = book.workbook.FindSheet(Utf8FromBig5(T(Txt::BookEnglishSheet)));
    if (kind == BookTemplate::Singers)
        book.surname = book.workbook.FindSheet(Utf8FromBig5(T(Txt::BookSurnameSheet)));
    if (!book.page || !book.english || (kind == BookTemplate::Singers && !book.surname))
        return std::nullopt;
    // Every page is a copy of one of these: what the converter reads once per page counts.
    for (Workbook::Sheet* sheet : {book.page, book.english, book.surname})
        if (sheet) book.workbook.Compact(sheet);
    // The rows of songs follow the font sizes, so that no text runs over a row's lines (the
    // page is printed scaled to one sheet of paper).
    const double lead = settings.songReportLeadFontSize, normal = settings.songReportNormalFontSize;
    if (kind == BookTemplate::Songs) {
        // At least 1, so the row range below and the page size in GenerateSongBook stay positive.
        const int perPage = std::max(settings.songReportSongNumPerPage, 1);
        // A wrapped singer or a number with its phonetic code takes two lines.
        const double wrapped = WrappedSingerSize(perPage);
        // The tallest of three cases sets the height: one line of the larger song-name size, a
        // wrapped singer's two lines, and, with phonetic output, the number cell's two lines at
        // size 11 (the size GenerateSongBook gives it). At 70 songs a page, the wrapped case is 4
        // + 2 × 8 × 1.35 = 25.6, rounded up to 26.
        const double height =
            std::max({RowHeightFor({std::max(lead, normal)}), RowHeightFor({wrapped, wrapped}),
                      settings.isOutputWithPingYing ? RowHeightFor({11, 11}) : 0.0});
        // Each column of a page holds (perPage + 1) / 2 songs from row 3 on; 52 songs give rows 3
        // to 28.
        FitRows(book.workbook, book.page, 3, (perPage + 1) / 2 + 2, height);
        // An English page's singer, never cut, wraps onto a second line in the template's type.
        FitRows(book.workbook, book.english, 3, 27, std::max(height, RowHeightFor({11, 11})));
    } else {
        const bool large = settings.singerOutputRowStyle == 1;
        const double size = std::max({settings.singerReportLeadFontSize,
                                      settings.singerReportNormalFontSize, large ? 24 : 20});
        const double height = RowHeightFor({size});
        // Rows 2 to rowsPerBlock + 1 are the song slots of GenerateSingerBook's layouts (27 or 36
        // rows); the size never goes below 24 for the large style or 20 otherwise.
        FitRows(book.workbook, book.page, 2, (large ? 27 : 36) + 1, height);
        // The surname index keeps the template's type.
        const double surname = book.workbook.LookOf(book.surname, 2, 2).fontSize.value_or(20);
        FitRows(book.workbook, book.surname, 2, 28, RowHeightFor({surname}));
    }
    return book;
}

Workbook::Sheet* CreatePage(OpenBook& book, const Workbook::Sheet* templateSheet) {
    // created is raised before the copy, so the first page is made with position 1, the next with
    // 2, and so on; pages lists them in the same order.
    ++book.created;
    Workbook::Sheet* page = book.workbook.CopySheetBefore(templateSheet, book.created);
    book.pages.push_back(page);
    return page;
}

// ---- The language song book ----

void GenerateSongBook(OpenBook& book, const BookContext& ctx, const std::vector<int>& rows,
                      const SongBookOptions& options) {
    Workbook& wb = book.workbook;
    const SongTable& songs = ctx.songs;
    const Settings& set = ctx.settings;
    const int perPage = std::max(set.songReportSongNumPerPage, 1);
    // The left column gets the extra song when perPage is odd: 55 gives 28 on the left and 27 on
    // the right.
    const int half = (perPage + 1) / 2;
    const int wrappedSize = WrappedSingerSize(perPage);
    // True at the start, so the first placed song opens a page.
    bool newPage = true;
    int pageNumber = 0;
    int r = 0;
    Workbook::Sheet* page = nullptr;
    bool english = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (ctx.prompts.CancelRequested()) return;
        ctx.prompts.SetProgress(static_cast<int>((i + 1) * 100 / rows.size()));
        const std::size_t s = static_cast<std::size_t>(rows[i]);
        const int songClass = Code(songs.Cell(s, SongClass));
        // A song without a new mark is not written under newOnly, but the page-break checks below
        // still run for it.
        const bool placed = !(options.newOnly && songs.Cell(s, NewMark).empty());
        if (placed) {
            if (newPage) {
                // The first song placed on a page decides its layout; a class change always opens
                // a new page, so every song on an English page is class 4.
                english = songClass == 4;
                page = CreatePage(book, english ? book.english : book.page);
                // Compares with the previous list row, which may be an unplaced one: numbering
                // continues within a class and restarts at 1 when the class changes.
                const bool sameClass = i > 0 && songs.Cell(static_cast<std::size_t>(rows[i - 1]),
                                                           SongClass) == songs.Cell(s, SongClass);
                pageNumber = sameClass ? pageNumber + 1 : 1;
                NamePage(book, page, SongClassName(songClass) + "-" + std::to_string(pageNumber),
                         ctx.prompts);
                if (english) {
                    Put(wb, page, 1, 1, songs.Cell(s, NameWords));
                    Put(wb, page, 1, 6, songs.Cell(s, SongName).substr(0, 1));
                } else {
                    Put(wb, page, 1, 1, StrokeLabel(Code(songs.Cell(s, Strokes))));
                    Put(wb, page, 1, 3, SongClassName(songClass));
                    Put(wb, page, 1, 5,
                        songClass == 6 ? KanaRunLabel(songs, rows, i, perPage, ctx.kana)
                                       : WordCountName(Code(songs.Cell(s, NameWords))));
                }
                r = 0;
                newPage = false;
            }
            // English pages use one column from row 3. Other pages fill columns 1 to 3 first, then
            // columns 4 to 6 from row 3: with 52 songs, r = 26 lands in row 3, column 4.
            int row = 0, c = 1;
            if (english) {
                row = r + 3;
            } else if (r < half) {
                row = r + 3;
            } else {
                row = r - half + 3;
                c = 4;
            }
            const std::string_view phonetic = songs.Cell(s, PingYing);
            if (options.withPhonetic && !phonetic.empty()) {
                // The code is cut to 8 bytes, and method 0 reads only its first three; the size 11
                // matches the row height set in BindBookSheets.
                Put(wb, page, row, c,
                    std::string(songs.Cell(s, SongNumber)) + "\n" +
                        PhoneticLabel(phonetic.substr(0, 8), set.pingYing));
                wb.FormatCell(page, row, c, CellFormat{.fontSize = 11});
            } else {
                Put(wb, page, row, c, songs.Cell(s, SongNumber));
            }
            PutSongName(wb, page, row, c + 1, songs.Cell(s, SongName), set.songReportLeadFontSize,
                        set.songReportNormalFontSize);
            // English singers always go in column 6; other pages put the singer two columns right
            // of the number, column 3 or 6.
            const int singerColumn = english ? 6 : c + 2;
            CellFormat singerLook{.fontColour = ClassColour(set, Code(songs.Cell(s, SingerClass)))};
            if (english) {
                Put(wb, page, row, singerColumn, songs.Cell(s, SingerName));
            } else {
                const WrappedSinger w = WrapSingerCell(songs.Cell(s, SingerName));
                Put(wb, page, row, singerColumn, w.text);
                if (w.wrapped) singerLook.fontSize = wrappedSize;
            }
            wb.FormatCell(page, row, singerColumn, singerLook);
            ++r;
        }
        // The break is decided here, before the next song is handled. A page is full at 25 placed
        // songs on English pages and perPage on others. A class change always breaks, and a
        // name-length change breaks unless the continue option for the class is set (class 5 uses
        // otherReportContinue).
        if (i + 1 < rows.size()) {
            const std::size_t t = static_cast<std::size_t>(rows[i + 1]);
            const bool full = r >= (songClass == 4 ? 25 : perPage);
            const bool classChanges = songs.Cell(t, SongClass) != songs.Cell(s, SongClass);
            const bool continues =
                songClass == 5 ? options.otherReportContinue : options.mainLanguageContinue;
            const bool wordsChange =
                songs.Cell(t, NameWords) != songs.Cell(s, NameWords) && !continues;
            if (full || classChanges || wordsChange) newPage = true;
        }
    }
}

// ---- The singer book ----

std::vector<std::string> BuildSurnameList(const SingerTable& singers,
                                          const LocaleCollator& collator) {
    std::vector<std::string> list;
    // Only keys starting with a double-byte character count; the linear find keeps each first
    // character once, at its first occurrence.
    for (std::size_t i = 0; i < singers.size(); ++i) {
        const std::string& name = singers[i].key;
        if (name.size() < 2 || !IsLeadByte(name[0])) continue;
        std::string first = name.substr(0, 2);
        if (std::find(list.begin(), list.end(), first) == list.end())
            list.push_back(std::move(first));
    }
    std::vector<std::pair<int, std::string>> keyed;
    for (std::string& c : list) keyed.emplace_back(StrokeCount(c), std::move(c));
    // Fewer strokes first, then locale order; stable, so pairs the collator calls equal keep their
    // first-seen order.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return collator.Compare(a.second, b.second) < 0;
    });
    list.clear();
    for (auto& k : keyed) list.push_back(std::move(k.second));
    return list;
}

namespace {

// rowsPerBlock is the number of slot rows in one column block, and capacity is the slots on a
// page, blocks times rows. The title position and the heading's stroke and name sizes complete
// each layout.
struct SingerLayout {
    int rowsPerBlock;
    int capacity;
    int titleRow, titleColumn;
    int strokeSize, nameSize;
};

// Block b starts at column 2b + 1, shifted by one for each block before it, so blocks 0 to 3 start
// at columns 1, 4, 7 and 10. Each block uses two columns, with one empty column between blocks.
int BlockColumn(int block) {
    int c = 2 * block + 1;
    if (c > 6) return c + 3;
    if (c > 4) return c + 2;
    if (c > 2) return c + 1;
    return c;
}

}  // namespace

void GenerateSingerBook(OpenBook& book, const BookContext& ctx, const std::vector<int>& rows,
                        bool singerContinue, const std::vector<std::string>& surnames) {
    Workbook& wb = book.workbook;
    const SongTable& songs = ctx.songs;
    const Settings& set = ctx.settings;
    // The large style has 3 blocks of 27 rows (81 slots) and the normal one 4 blocks of 36 rows
    // (144 slots).
    const SingerLayout layout = set.singerOutputRowStyle == 1 ? SingerLayout{27, 81, 1, 1, 18, 24}
                                                              : SingerLayout{36, 144, 1, 4, 16, 20};
    const std::uint32_t grey = 12632256;
    // Both flags start true, so the first row opens a page and gets a singer heading.
    bool pageFull = true, newSinger = true;
    int q = 0, p = 0;
    Workbook::Sheet* page = nullptr;
    auto slot = [&](int slotIndex, int& row, int& c) {
        row = slotIndex % layout.rowsPerBlock + 2;
        c = BlockColumn(slotIndex / layout.rowsPerBlock);
    };
    // i only advances after a song is written. A new singer's first row is visited twice: once for
    // its heading, which takes a slot, then for the song.
    for (std::size_t i = 0; i < rows.size();) {
        if (ctx.prompts.CancelRequested()) return;
        ctx.prompts.SetProgress(static_cast<int>(i * 100 / rows.size()));
        const std::size_t s = static_cast<std::size_t>(rows[i]);
        const bool last = i + 1 == rows.size();
        // Without singerContinue, every singer starts on a fresh page.
        if (pageFull || (!singerContinue && newSinger)) {
            page = CreatePage(book, book.page);
            std::string title = T(Txt::BookSingerTitle);
            if (set.isSingerClassifiedByLanguage)
                title += "(" + SongClassName(Code(songs.Cell(s, SongClass))) + ")";
            Put(wb, page, layout.titleRow, layout.titleColumn, title);
            ++p;
            NamePage(book, page,
                     T(Txt::BookPagePrefix) + std::to_string(p) + T(Txt::BookPageSuffix),
                     ctx.prompts);
            q = 0;
            pageFull = false;
        }
        int row = 0, c = 0;
        slot(q, row, c);
        if (newSinger) {
            CellFormat frame;
            // A grey background only when the setting is 0; the border weight passed is 4 when it
            // is 1 and 2 otherwise.
            if (set.singerNameBackground == 0) frame.background = grey;
            frame.border = ContinuousBorder(set.singerNameBackground == 1 ? 4 : 2);
            frame.bold = true;
            CellFormat strokeLook = frame, nameLook = frame;
            strokeLook.fontSize = layout.strokeSize;
            nameLook.fontSize = layout.nameSize;
            nameLook.fontColour = ClassColour(set, Code(songs.Cell(s, SingerClass)));
            wb.FormatCell(page, row, c, strokeLook);
            wb.FormatCell(page, row, c + 1, nameLook);
            const std::string name = SingerDisplayName(songs.Cell(s, SingerName));
            Put(wb, page, row, c + 1, name);
            Put(wb, page, row, c,
                std::to_string(std::max(StrokeCount(name), 1)) + T(Txt::BookStrokeSuffix));
            ++q;
            newSinger = false;
            // The singer's first song follows its heading, on the next page when the heading
            // took the page's last slot (also for the book's last song).
            if (q >= layout.capacity) pageFull = true;
            continue;  // the same song again, now after its heading
        }
        Put(wb, page, row, c, songs.Cell(s, SongNumber));
        PutSongName(wb, page, row, c + 1, songs.Cell(s, SongName), set.singerReportLeadFontSize,
                    set.singerReportNormalFontSize);
        ++q;
        // After the last row nothing is set. Otherwise a different next singer gets a heading, and
        // a full page, or under language classification a class change, opens a new page.
        if (!last) {
            const std::size_t t = static_cast<std::size_t>(rows[i + 1]);
            if (songs.Cell(t, SingerName) != songs.Cell(s, SingerName)) newSinger = true;
            if (q >= layout.capacity) pageFull = true;
            if (set.isSingerClassifiedByLanguage &&
                songs.Cell(t, SongClass) != songs.Cell(s, SongClass))
                pageFull = true;
        }
        ++i;
    }

    // The surname index.
    pageFull = true;
    q = 0;
    int m = 0;
    for (std::size_t j = 0; j < surnames.size(); ++j) {
        const std::string& x = surnames[j];
        if (pageFull) {
            page = CreatePage(book, book.surname);
            ++m;
            NamePage(book, page, T(Txt::BookSurnamePagePrefix) + std::to_string(m), ctx.prompts);
            q = 0;
            pageFull = false;
        }
        // 27 rows in each of 4 blocks gives 108 surnames per page, laid out like the singer slots.
        const int row = q % 27 + 2;
        const int c = BlockColumn(q / 27);
        const int strokes = StrokeCount(x);
        // Each page's first surname, and each change of stroke count, gets a grey stroke heading
        // in the same row as the name. The q == 0 test comes first, so j - 1 is never read at j =
        // 0.
        if (q == 0 || strokes != StrokeCount(surnames[j - 1])) {
            wb.FormatRange(page, row, c, row, c + 1, CellFormat{.background = grey});
            Put(wb, page, row, c, std::to_string(strokes) + T(Txt::BookStrokeSuffix));
        }
        Put(wb, page, row, c + 1, x);
        ++q;
        // A full page only opens a new one when more surnames follow.
        if (j + 1 < surnames.size() && q >= 108) pageFull = true;
    }
}

}  // namespace songdisk
