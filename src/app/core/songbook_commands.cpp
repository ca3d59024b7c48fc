/*
 * Makes a song book from the library's songs. MakeBook checks for the converter and, for a range
 * book, fits the range to song numbers in the catalogue. It then opens the matching template,
 * picks and orders the rows with BookRows, and fills the sheets. SaveBook serialises the filled
 * workbook into a scratch directory and has the office converter write the .xls and, if asked, a
 * PDF. The report-page functions write the report section of the settings file and only then copy
 * the values into the settings in use.
 */
#include "app/core/songbook_commands.h"

#include "app/core/library.h"
#include "app/core/output_guard.h"
#include "catalogue/record.h"
#include "exchange/song_export.h"
#include "platform/clock.h"
#include "platform/data_dir.h"
#include "platform/files.h"
#include "platform/office.h"
#include "platform/prompts.h"
#include "songbook/book.h"
#include "songbook/orders.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/texts.h"
#include "ui/core/grid_view.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

// Singer and SingerNew books share the singer template, the surname list and the singer orders;
// every other kind uses the song template and the song-book order.
bool IsSingerBook(BookKind kind) {
    return kind == BookKind::Singer || kind == BookKind::SingerNew;
}

// Text that ParseInteger rejects counts as 0, so such a song number lies below any positive bound
// in the range checks.
long long NumberValue(std::string_view text) {
    long long v = 0;
    return ParseInteger(text, v) ? v : 0;
}

fs::path PathOf(const std::string& big5) {
    // When the Big5 name yields no path, the name read as UTF-8 is used instead.
    return PathFromBig5(big5).value_or(fs::path(Utf8FromBig5(big5)));
}

// The template: the library's own copy when it has one, else the one shipped with the program.
fs::path TemplatePath(const Library& lib, const BookTools& tools, const std::string& name) {
    const fs::path own = lib.Root() / PathOf(name);
    if (FileExists(own)) return own;
    const fs::path shipped =
        (tools.templateDir.empty() ? ShippedDataDir() : tools.templateDir) / PathOf(name);
    if (FileExists(shipped)) return shipped;
    // With neither copy present, the library's path is returned, so the missing-template error
    // names the place where the library's own copy belongs.
    return own;
}

// OpenBookTemplate: the template read into memory (through the converter unless it is flat
// OpenDocument text already) with its sheets bound. The failure has been shown.
std::optional<OpenBook> OpenBookTemplate(const Library& lib, const BookTools& tools,
                                         const fs::path& path, BookTemplate kind) {
    Prompts& prompts = lib.prompts();
    if (!FileExists(path)) {
        prompts.ShowError(PathText(path) + T(Txt::BookTemplateMissingSuffix));
        return std::nullopt;
    }
    // A template that is flat OpenDocument text already is read as it is.
    std::string reason;
    std::optional<std::string> text = ReadFile(path);
    // A failed read leaves text empty and skips the converter; reason then stays empty and the
    // error below shows only the generic text.
    if (text && !text->starts_with("<?xml"))
        text = FlatTextOf({*tools.office, tools.timeout}, path, reason);
    std::optional<Workbook> workbook = text ? Workbook::Parse(*text) : std::nullopt;
    std::optional<OpenBook> book =
        workbook ? BindBookSheets(std::move(*workbook), kind, lib.settings()) : std::nullopt;
    // A failed read, conversion, parse or sheet binding all end here with the same message; only
    // the converter supplies a reason.
    if (!book) {
        prompts.ShowError(reason.empty() ? T(Txt::BookTemplateSheetsWrong)
                                         : T(Txt::BookTemplateSheetsWrong) + "\n" + reason);
        return std::nullopt;
    }
    return book;
}

// The list of the book's songs in the book's order.
std::vector<int> BookRows(const Library& lib, BookKind kind, const std::string& start,
                          const std::string& end) {
    const SongTable& songs = lib.allSong();
    GridView view;
    if (kind == BookKind::Range) {
        ShowNumberRange(view, songs, start, end);
    } else {
        GridFilter filter;
        // Deleted special songs are hidden unless the settings ask for them in the output.
        filter.hideSpecialDeleted = !lib.settings().isOutputSpecialDeleteSong;
        const bool anySelected = !lib.lists().autolist.empty();
        switch (kind) {
            case BookKind::New:
                filter.newOnly = true;
                break;
            case BookKind::Popular:
                filter.favourite = 1;
                break;
            case BookKind::Favourite:
                filter.favourite = 2;
                break;
            case BookKind::Oldies:
                filter.favourite = 3;
                break;
            case BookKind::Classic:
                filter.favourite = 4;
                break;
            case BookKind::Selected:
                filter.selectedOnly = true;
                break;
            case BookKind::Singer:
                // A singer book keeps only selected songs when the autolist holds any; with an
                // empty autolist it takes every song the filter lets through.
                filter.selectedOnly = anySelected;
                break;
            case BookKind::SingerNew:
                filter.newOnly = true;
                filter.selectedOnly = anySelected;
                break;
            default:
                break;
        }
        ApplyFilter(view, songs, filter);
    }
    const OrderContext ctx{songs, lib.collator(), lib.kana()};
    // Song books share one order; singer books are ordered by language first only when the setting
    // asks for it.
    if (!IsSingerBook(kind))
        SortBySongBookOrder(ctx, view.visibleRows);
    else if (lib.settings().isSingerClassifiedByLanguage)
        SortBySingerBookByLanguageOrder(ctx, view.visibleRows);
    else
        SortBySingerBookOrder(ctx, view.visibleRows);
    return std::move(view.visibleRows);
}

// SaveBook: the workbook as .xls in the library directory, and the pages alone as PDF.
Outcome SaveBook(const Library& lib, const BookTools& tools, OpenBook& book,
                 const std::string& fileName, bool pdf) {
    Prompts& prompts = lib.prompts();
    const fs::path target = lib.Root() / PathOf(fileName);
    ScratchDirectory scratch;
    // A BookNotSaved failure names the .xls target; any other failure names the PDF beside it.
    auto fail = [&](Txt what, const std::string& reason) {
        const std::string message =
            T(what) +
            PathText(what == Txt::BookNotSaved ? target
                                               : fs::path(target).replace_extension(".pdf")) +
            "\n" + reason;
        prompts.ShowError(message);
        return Outcome::Failed(message);
    };
    // Both outputs are checked before anything is written, even when no PDF is asked for.
    for (const fs::path& out : {target, fs::path(target).replace_extension(".pdf")})
        if (const auto problem = OutputIntoLibraryProblem(lib.Root(), out)) {
            prompts.ShowError(*problem);
            return Outcome::Failed(*problem);
        }
    if (!scratch.ok()) return fail(Txt::BookNotSaved, SystemReason());
    const OfficeRun run{*tools.office, tools.timeout};
    const fs::path flat = scratch.path() / "book.fods";
    if (!WriteFileAtomic(flat, book.workbook.Serialize()))
        return fail(Txt::BookNotSaved, CannotWriteMessage(flat));
    std::vector<OfficeJob> jobs{{flat, target, OfficeFormat::Xls}};
    const fs::path pdfTarget = fs::path(target).replace_extension(".pdf");
    // A PDF request for a book with no pages removes any older PDF and adds no PDF job.
    if (pdf && book.pages.empty()) {
        // A book without pages prints nothing; an older PDF of it would tell otherwise.
        if (FileExists(pdfTarget) && !RemoveFile(pdfTarget))
            return fail(Txt::BookPdfNotSaved, SystemReason());
    } else if (pdf) {
        // The template's own sheets stay in the workbook but are not pages of the book.
        std::vector<Workbook::Sheet*> others;
        // Sheets are numbered from 1 to SheetCount inclusive. The extra sheets are collected first
        // so that removing them cannot disturb this scan.
        for (int i = 1; i <= book.workbook.SheetCount(); ++i) {
            Workbook::Sheet* sheet = book.workbook.SheetAt(i);
            if (std::find(book.pages.begin(), book.pages.end(), sheet) == book.pages.end())
                others.push_back(sheet);
        }
        // The .xls source was already serialised above, so only the PDF copy loses the template's
        // extra sheets.
        for (Workbook::Sheet* sheet : others) book.workbook.RemoveSheet(sheet);
        const fs::path pages = scratch.path() / "pages.fods";
        if (!WriteFileAtomic(pages, book.workbook.Serialize()))
            return fail(Txt::BookPdfNotSaved, CannotWriteMessage(pages));
        jobs.push_back({pages, pdfTarget, OfficeFormat::Pdf});
    }
    // The workbook and its PDF are converted side by side, each by a converter of its own.
    const std::vector<std::optional<std::string>> failed = ConvertConcurrently(run, jobs);
    // failed[0] belongs to the .xls job; failed[1] exists only when a PDF job was added. A
    // workbook failure is reported in preference to a PDF failure.
    if (failed[0]) return fail(Txt::BookNotSaved, *failed[0]);
    if (failed.size() > 1 && failed[1]) return fail(Txt::BookPdfNotSaved, *failed[1]);
    return Outcome::Done(T(Txt::BookDone));
}

}  // namespace

std::string BookFileName(BookKind kind) {
    switch (kind) {
        case BookKind::All:
            return T(Txt::BookFileAll);
        case BookKind::New:
            return T(Txt::BookFileNew);
        case BookKind::Popular:
            return T(Txt::BookFilePopular);
        case BookKind::Favourite:
            return T(Txt::BookFileFavourite);
        case BookKind::Oldies:
            return T(Txt::BookFileOldies);
        case BookKind::Classic:
            return T(Txt::BookFileClassic);
        case BookKind::Selected:
            return T(Txt::BookFileSelected);
        case BookKind::Singer:
            return T(Txt::BookFileSinger);
        case BookKind::SingerNew:
            return T(Txt::BookFileSingerNew);
        case BookKind::Range:
            return T(Txt::BookFileRange);
    }
    // Reached only for a value outside the listed kinds.
    return T(Txt::BookFileAll);
}

Outcome MakeBook(const Library& lib, const BookTools& tools, const BookRequest& request) {
    Prompts& prompts = lib.prompts();
    // Without a converter nothing is read or written.
    if (!tools.office) {
        const std::string message = T(Txt::BookNoOffice);
        prompts.ShowError(message);
        return Outcome::Refused(message);
    }
    std::string start = request.rangeStart, end = request.rangeEnd;
    if (request.kind == BookKind::Range) {
        if (const auto error = CheckIndexRange(start, end)) {
            prompts.ShowError(*error);
            return Outcome::Refused(*error);
        }
        const SongTable& songs = lib.allSong();
        // This uses the first and last rows as the lowest and highest numbers. With songs 100 to
        // 500, a request for 600 to 700 fails because 500 < 600, and a request for 10 to 50 fails
        // because 50 < 100.
        if (songs.empty() ||
            NumberValue(songs.Cell(songs.size() - 1, SongNumber)) < NumberValue(start) ||
            NumberValue(end) < NumberValue(songs.Cell(0, SongNumber))) {
            prompts.ShowWarning(T(Txt::NothingInRange));
            return Outcome::Refused(T(Txt::NothingInRange));
        }
        // A start number that is not in the table moves up to the first song at or above it. With
        // rows 100, 120 and 160, a start of 150 becomes 160.
        if (songs.FindRowByNumber(start) < 0)
            for (std::size_t r = 0; r < songs.size(); ++r)
                if (NumberValue(songs.Cell(r, SongNumber)) >= NumberValue(start)) {
                    start = std::string(songs.Cell(r, SongNumber));
                    break;
                }
        // An end number that is not in the table moves down to the last song at or below it,
        // scanning from the last row. With the same rows, an end of 155 becomes 120.
        if (songs.FindRowByNumber(end) < 0)
            for (std::size_t r = songs.size(); r-- > 0;)
                if (NumberValue(songs.Cell(r, SongNumber)) <= NumberValue(end)) {
                    end = std::string(songs.Cell(r, SongNumber));
                    break;
                }
    }

    const bool singer = IsSingerBook(request.kind);
    const BookTemplate kind = singer ? BookTemplate::Singers : BookTemplate::Songs;
    const fs::path templatePath =
        TemplatePath(lib, tools, T(singer ? Txt::BookSingerTemplate : Txt::BookSongTemplate));
    std::optional<OpenBook> book = OpenBookTemplate(lib, tools, templatePath, kind);
    // OpenBookTemplate has already shown its error, so the refusal carries no message.
    if (!book) return Outcome::Refused();

    prompts.ShowWaitWindow(T(Txt::BookSortWait));
    const std::vector<int> rows = BookRows(lib, request.kind, start, end);
    prompts.CloseWaitWindow();
    std::vector<std::string> surnames;
    // The surname list is built only for singer books, which are the only ones that use it.
    if (singer) surnames = BuildSurnameList(lib.lists().singers, lib.collator());

    prompts.ShowWaitWindow(T(Txt::BookOutputWait));
    const Settings& set = lib.settings();
    const BookContext ctx{lib.allSong(), set, lib.kana(), prompts};
    if (singer) {
        GenerateSingerBook(*book, ctx, rows, set.isSingerReportContinue, surnames);
    } else {
        SongBookOptions options;
        options.newOnly = request.kind == BookKind::New;
        options.mainLanguageContinue = set.isMainLanguageContinue;
        options.otherReportContinue = set.isOtherReportContinue;
        options.withPhonetic = set.isOutputWithPingYing;
        GenerateSongBook(*book, ctx, rows, options);
    }
    // Cancelling is checked once, after the sheets are filled and before SaveBook, so a stopped
    // run never starts the converter.
    if (prompts.CancelRequested()) {
        // Stopped before anything was written: an older book stays as it was.
        prompts.CloseWaitWindow();
        prompts.SetProgress(0);
        prompts.ShowInfo(T(Txt::BookStopped));
        return Outcome::Refused(T(Txt::BookStopped));
    }
    // The wait window stays while the converter writes the book; "done" is said once it exists.
    const Outcome saved = SaveBook(lib, tools, *book, BookFileName(request.kind), request.pdf);
    prompts.CloseWaitWindow();
    if (saved) {
        prompts.SetProgress(100);
        // The file shown as done is the .xls workbook, not the PDF.
        prompts.ShowFileDone(T(Txt::BookDone), lib.Root() / PathOf(BookFileName(request.kind)));
    }
    // The progress returns to 0 after success and failure alike.
    prompts.SetProgress(0);
    return saved;
}

ReportPage LoadReportPage(const Library& lib) {
    // A missing or unreadable settings file is parsed as empty text.
    return ReportPageFromIni(ReadFile(lib.Root() / kSettingsName).value_or(""));
}

Outcome ApplyReportPage(Library& lib, const ReportPage& page) {
    const std::vector<std::pair<std::string, std::string>> entries = ReportPageEntries(page);
    std::vector<IniEntry> ini;
    for (const auto& [key, value] : entries) ini.push_back({key, value});
    const fs::path path = lib.Root() / kSettingsName;
    // The settings in use change only after the file has been written; a failed write leaves them
    // as they were.
    if (!WriteSettings(path, kReportSection, ini)) {
        const std::string message = CannotWriteMessage(path);
        lib.prompts().ShowError(message);
        return Outcome::Failed(message);
    }
    ApplyReportPageValues(page, lib.settings());
    return Outcome::Done();
}

Outcome ReportPageDefaults(Library& lib) {
    // The defaults are those of a default-constructed ReportPage, written and applied like any
    // other page.
    return ApplyReportPage(lib, ReportPage{});
}

}  // namespace songdisk
