// The menu items of the imports ("匯入歌曲", "匯入QJ2", "匯入QJ2(以字數排序)",
// "匯入統一卡拉OK/JETKTV", "匯入其他") and of the two list tools ("songlist.txt 轉 song1.txt",
// "以目錄建立統一JETKTV檔"): the file dialogs they open and the commands they run.
#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/core/outcome.h"
#include "app/gui/qt_prompts.h"
#include "text/texts.h"

namespace songdisk {
class Library;
}

namespace songdisk::gui {

// The file the operator picks in an open (save false) or save dialog with the filter
// "Text files (*.txt)"; nothing when the dialog is cancelled.
using FileChooser = std::function<std::optional<std::filesystem::path>(bool save)>;
// The dialogs of the desktop, over the window.
FileChooser DialogFileChooser(QWidget* parent);

// True for the seven menu items run here.
[[nodiscard]] bool IsImportMenuItem(Txt item);
// Runs one of them: asks for the file, then runs its command through run (all but
// "songlist.txt 轉 song1.txt", whose command asks for a second file). Cancelled: Unchanged.
Outcome RunImportMenuItem(Library& lib, Txt item, const FileChooser& choose,
                          const BackgroundRunner& run = {});

}  // namespace songdisk::gui
