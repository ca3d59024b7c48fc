/*
 * Maps the song-book items of a menu to book kinds and runs the chosen book command.
 * RunBookMenuItem builds a BookRequest from the kind and asks for the index range only for a range
 * book. It then hands MakeBook to the optional runner, or calls it in place. The outcome is read
 * as soon as run returns, and the work refers to this call's locals, so run is expected to have
 * finished the work by then.
 */
#include "app/gui/book_menu.h"

#include "app/core/library.h"
#include "app/gui/range_dialog.h"

namespace songdisk::gui {

// Items other than the ten book entries give nullopt, so any menu item can be tested with this.
std::optional<BookKind> BookKindOfMenuItem(Txt item) {
    switch (item) {
        case Txt::MenuBookAll:
            return BookKind::All;
        case Txt::MenuBookNew:
            return BookKind::New;
        case Txt::MenuBookPopular:
            return BookKind::Popular;
        case Txt::MenuBookFavourite:
            return BookKind::Favourite;
        case Txt::MenuBookOldies:
            return BookKind::Oldies;
        case Txt::MenuBookClassic:
            return BookKind::Classic;
        case Txt::MenuBookSelected:
            return BookKind::Selected;
        case Txt::MenuBookBySinger:
            return BookKind::Singer;
        case Txt::MenuBookBySingerNew:
            return BookKind::SingerNew;
        case Txt::MenuBookRange:
            return BookKind::Range;
        default:
            return std::nullopt;
    }
}

Outcome RunBookMenuItem(QWidget* parent, Library& lib, const BookTools& tools, BookKind kind,
                        const BackgroundRunner& run) {
    BookRequest request;
    request.kind = kind;
    if (kind == BookKind::Range) {
        // Without a converter the dialog would only lead to the same message.
        if (tools.office) {
            // A cancelled range dialog refuses the whole command before MakeBook is reached.
            const auto range = AskIndexRange(parent, lib.prompts());
            if (!range) return Outcome::Refused();
            request.rangeStart = range->first;
            request.rangeEnd = range->second;
        } else {
            // Without an office converter both ends are the string "0", and MakeBook still runs.
            request.rangeStart = request.rangeEnd = "0";
        }
    }
    // Refused remains the result only if the work never assigns it.
    Outcome outcome = Outcome::Refused();
    const auto work = [&] { outcome = MakeBook(lib, tools, request); };
    if (run)
        run(work);
    else
        work();
    return outcome;
}

}  // namespace songdisk::gui
