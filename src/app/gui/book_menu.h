// The menu "歌簿" of the main window: each item runs its song book command; the range book
// first asks for the range in the dialog "請輸入範圍".
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "app/core/songbook_commands.h"
#include "app/gui/qt_prompts.h"
#include "text/texts.h"

namespace songdisk {
class Library;
}

namespace songdisk::gui {

// The book of a menu item of 歌簿; nothing for another item.
std::optional<BookKind> BookKindOfMenuItem(Txt item);

// Runs the command of a menu item of 歌簿: the range dialog here, the book through run.
Outcome RunBookMenuItem(QWidget* parent, Library& lib, const BookTools& tools, BookKind kind,
                        const BackgroundRunner& run = {});

}  // namespace songdisk::gui
