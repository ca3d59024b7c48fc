// The menu items of the main window that run a command of the core: each item is one call,
// framed by what the window does around it (the player let go before media files move, the
// grid shown again after a command that changes many songs).
#include <QFileDialog>

#include "app/core/export_commands.h"
#include "app/core/library.h"
#include "app/core/maintenance_commands.h"
#include "app/core/zr_commands.h"
#include "app/gui/gui_text.h"
#include "app/gui/main_window.h"
#include "app/gui/range_dialog.h"
#include "intake/library_disk.h"
#include "platform/prompts.h"
#include "ui/core/grid_view.h"

namespace songdisk::gui {

bool MainWindow::RunMenuCommand(Txt item) {
    // The bulk commands change a column of every song, or many files: off the window's thread,
    // with no stop (a column is written in one pass). Each tells the operator its own outcome,
    // so the window drops the ones it has no use for.
    const auto bulk = [this, item](const std::function<void()>& command) {
        Background(command, false, T(item));
    };
    switch (item) {
        case Txt::MenuClearNewMarks: {
            GridFilter filter;
            bool cleared = false;
            bulk([&] { cleared = static_cast<bool>(ClearNewSongMarks(lib_, filter)); });
            if (cleared) AddingBegun();  // the filters that hid songs are off
            break;
        }
        case Txt::MenuClearPriorities:
            bulk([this] { (void)ClearSingerPriorities(lib_); });
            break;
        case Txt::MenuRemakePhonetic:
            bulk([this] { (void)RegeneratePhonetic(lib_); });
            break;
        case Txt::MenuRemakeStrokes:
            bulk([this] { (void)RegenerateStrokes(lib_); });
            break;
        case Txt::MenuRejudgeDuets:
            bulk([this] { (void)RejudgeDuets(lib_); });
            break;
        case Txt::MenuResetVolumes:
            ReleasePlayer();  // the media files are renamed
            bulk([this] { (void)ResetAllVolumes(lib_); });
            break;
        case Txt::MenuClearRanking:
            (void)ClearRequestRanking(lib_);  // one file removed
            break;
        case Txt::MenuZrExport:
            // Only reads the library; stopping halfway would leave the index half replaced.
            Background([this] { (void)ExportZrIndex(lib_); }, false);
            return true;
        case Txt::MenuMakeBlankDirs: {
            const auto folder = lib_.prompts().ChooseFolder(T(Txt::ChooseDirectory), lib_.Root());
            if (folder) (void)CreateBlankDirectories(*folder, lib_.prompts());
            return true;
        }
        case Txt::MenuExportNewSongs: {
            const QString file = QFileDialog::getSaveFileName(
                this, Q(Txt::ExportNewSongsItem), QString::fromStdString(lib_.Root().string()),
                QStringLiteral("Text files (*.txt)"));
            if (!file.isEmpty())
                (void)ExportNewSongs(lib_, std::filesystem::path(file.toStdString()));
            return true;
        }
        case Txt::MenuExportRange: {
            const auto range = AskIndexRange(this, lib_.prompts());
            if (range) (void)ExportSongRange(lib_, range->first, range->second);
            return true;
        }
        default:
            return false;
    }
    RefreshGrid();
    return true;
}

}  // namespace songdisk::gui
