/*
 * Turns an Edition's three flags into the Big5 window title and into the captions of the menu
 * commands to drop. In both functions the server flag is checked before the advanced one, so it
 * wins when both are set.
 */
#include "app/core/edition.h"

#include "text/texts.h"

namespace songdisk {

std::string WindowTitle(const Edition& edition) {
    // The single-machine suffix is the default; only when neither edition flag is set does it
    // stay.
    Txt suffix = Txt::TitleSingle;
    if (edition.serverEdition)
        suffix = Txt::TitleServer;
    else if (edition.advancedEdition)
        suffix = Txt::TitleAdvanced;
    return T(Txt::ProgramTitle) + kProgramVersion + T(suffix);
}

std::vector<std::string> RemovedMenuCommands(const Edition& edition) {
    std::vector<Txt> ids;
    // The server edition keeps every command, so nothing is removed.
    if (edition.serverEdition) return {};
    if (edition.advancedEdition) {
        ids = {Txt::MenuImportOther, Txt::MenuImportQj2, Txt::MenuRestoreFolderLibrary,
               Txt::MenuSonglistToSong1};
    } else {
        ids = {
            Txt::MenuImportSongs,          Txt::MenuExportNewSongs,    Txt::MenuImportJetKtv,
            Txt::MenuImportOther,          Txt::MenuImportQj2,         Txt::MenuImportQj2ByWords,
            Txt::MenuRestoreFolderLibrary, Txt::MenuMakeFolderLibrary, Txt::MenuJetKtvFromFolders,
            Txt::MenuSonglistToSong1};
        if (!edition.zrTools) {
            ids.push_back(Txt::MenuZrExport);
            ids.push_back(Txt::MenuRejudgeDuets);
        }
    }
    std::vector<std::string> out;
    for (Txt id : ids) out.push_back(T(id));
    return out;
}

}  // namespace songdisk
