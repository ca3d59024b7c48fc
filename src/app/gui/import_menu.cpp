/*
 * Runs the import and list-conversion items of a menu. DialogFileChooser wraps Qt's open and save
 * dialogs behind one callback. IsImportMenuItem names the items handled here. RunImportMenuItem
 * asks for the input file, then runs the matching core command through the runner or in place. The
 * folder item needs no file, and the songlist conversion is called directly because its command
 * asks for the output file itself.
 */
#include "app/gui/import_menu.h"

#include <QFileDialog>

#include "app/core/import_commands.h"
#include "app/core/library.h"
#include "app/gui/gui_text.h"

namespace songdisk::gui {

FileChooser DialogFileChooser(QWidget* parent) {
    return [parent](bool save) -> std::optional<std::filesystem::path> {
        const QString filter = Q(Txt::SaveFileFilter);
        const QString file = save ? QFileDialog::getSaveFileName(parent, {}, {}, filter)
                                  : QFileDialog::getOpenFileName(parent, {}, {}, filter);
        // A cancelled Qt file dialog returns an empty string, which becomes nullopt here.
        if (file.isEmpty()) return std::nullopt;
        // QString::toStdString gives UTF-8 bytes for the path.
        return std::filesystem::path(file.toStdString());
    };
}

bool IsImportMenuItem(Txt item) {
    switch (item) {
        case Txt::MenuImportSongs:
        case Txt::MenuImportQj2:
        case Txt::MenuImportQj2ByWords:
        case Txt::MenuImportJetKtv:
        case Txt::MenuImportOther:
        case Txt::MenuSonglistToSong1:
        case Txt::MenuJetKtvFromFolders:
            return true;
        default:
            return false;
    }
}

Outcome RunImportMenuItem(Library& lib, Txt item, const FileChooser& choose,
                          const BackgroundRunner& run) {
    Outcome outcome = Outcome::Unchanged();
    // Each routed command stores its result in the shared local, which is returned once run has
    // come back.
    const auto runCommand = [&run, &outcome](const std::function<Outcome()>& command) {
        const auto work = [&] { outcome = command(); };
        if (run)
            run(work);
        else
            work();
        return outcome;
    };
    if (item == Txt::MenuJetKtvFromFolders)
        return runCommand([&] { return JetKtvFromFolder(lib); });
    const std::optional<std::filesystem::path> file = choose(false);
    // Cancelling the open dialog runs nothing and reports Unchanged.
    if (!file) return Outcome::Unchanged();
    switch (item) {
        case Txt::MenuImportSongs:
            return runCommand([&] { return ImportCatalogueFile(lib, *file); });
        case Txt::MenuImportQj2:
            return runCommand([&] { return ImportQj2File(lib, *file, false); });
        case Txt::MenuImportQj2ByWords:
            // The two QJ2 items differ only in this last argument, which is true for the by-words
            // item.
            return runCommand([&] { return ImportQj2File(lib, *file, true); });
        case Txt::MenuImportJetKtv:
            return runCommand([&] { return ImportJetKtvFile(lib, *file); });
        case Txt::MenuImportOther:
            return runCommand([&] { return ImportOtherFile(lib, *file); });
        case Txt::MenuSonglistToSong1:
            // The save dialog is asked for by the command: it stays on the window's thread.
            return ConvertSonglist(
                lib.prompts(), *file, [&] { return choose(true); }, lib.Root());
        // An item outside the seven reaches here only after the open dialog has been shown and a
        // file chosen.
        default:
            return Outcome::Unchanged();
    }
}

}  // namespace songdisk::gui
