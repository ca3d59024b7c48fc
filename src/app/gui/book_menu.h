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

// Runs the command of a menu item of 歌簿.
Outcome RunBookMenuItem(QWidget* parent, Library& lib, const BookTools& tools, BookKind kind);

}  // namespace songdisk::gui
