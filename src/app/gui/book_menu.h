// The menu "歌簿" of the main window: each item runs its song book command; the range book
// first asks for the range in the dialog "請輸入範圍".
#pragma once

#include <QWidget>
#include <optional>

#include "app/core/songbook_commands.h"
#include "text/texts.h"

namespace songdisk {
class Library;
}

namespace songdisk::gui {

// The book of a menu item of 歌簿; nothing for another item.
std::optional<BookKind> BookKindOfMenuItem(Txt item);

// The range dialog "請輸入範圍": the two numbers typed, nothing when it is not left with OK.
// The fields take up to five digits; OK checks them as the dialog does.
struct TypedRange {
    std::string first, last;
};
std::optional<TypedRange> AskBookRange(QWidget* parent, Library& lib);

// Runs the command of a menu item of 歌簿.
Outcome RunBookMenuItem(QWidget* parent, Library& lib, const BookTools& tools, BookKind kind);

}  // namespace songdisk::gui
