// The commands of the menu "歌簿": the language song books, the singer books and the range
// book, written as .xls workbooks (and PDFs) beside the catalogue; and the settings page
// "輸出歌簿規則(Report Rule)".
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "app/core/outcome.h"
#include "songbook/report_page.h"

namespace songdisk {

class Library;

enum class BookKind {
    All,
    New,
    Popular,
    Favourite,
    Oldies,
    Classic,
    Selected,
    Singer,
    SingerNew,
    Range
};

// The workbook file of a book (Big5), as the menu command saves it.
std::string BookFileName(BookKind kind);

// What the books are made with: the office converter found at start-up (none: the commands
// say what to install) and how long one conversion may take.
struct BookTools {
    std::optional<std::filesystem::path> office;
    std::chrono::milliseconds timeout{std::chrono::minutes(10)};
    // Where the templates are looked for after the library directory; empty: the data shipped
    // with the program.
    std::filesystem::path templateDir;
};

struct BookRequest {
    BookKind kind = BookKind::All;
    std::string rangeStart, rangeEnd;  // the range dialog's texts, for BookKind::Range
    bool pdf = false;                  // also the pages as a PDF beside the workbook
};

// One command of the menu, from the check of the converter to the saved workbook. The book
// is written under a temporary name and renamed into place; a failed conversion is reported
// (Failed) and leaves any older book as it was.
Outcome MakeBook(const Library& lib, const BookTools& tools, const BookRequest& request);

// The report page as it loads from setting.ini (read again from the file).
ReportPage LoadReportPage(const Library& lib);
// "套用" of the report page: writes every key and sets the values in use.
Outcome ApplyReportPage(Library& lib, const ReportPage& page);
// "回復預設值": the defaults, then applied.
Outcome ReportPageDefaults(Library& lib);

}  // namespace songdisk
