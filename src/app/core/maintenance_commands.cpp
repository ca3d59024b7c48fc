#include "app/core/maintenance_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/core/library.h"
#include "lists/list_context.h"
#include "lists/list_files.h"
#include "lists/list_lines.h"
#include "lists/list_rebuild.h"
#include "lists/list_state.h"
#include "lists/list_writers.h"
#include "maintenance/bulk_columns.h"
#include "maintenance/media_suffixes.h"
#include "maintenance/singer_priorities.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "songbook/orders.h"
#include "store/media_journal.h"
#include "store/song_operations.h"
#include "text/texts.h"
#include "ui/core/grid_view.h"

namespace songdisk {
namespace {

// The commands that run behind the wait window: the column, then what follows from it, then
// the completion message once the window is closed. The progress is at half once the column
// is written; after may move it on.
template <class After>
Outcome ColumnCommand(Library& lib, Txt wait, int column, const ColumnCells& cells, Txt done,
                      After after) {
    Prompts& prompts = lib.prompts();
    prompts.ShowWaitWindow(T(wait));
    if (!StoreColumn(lib.store(), column, cells)) {
        prompts.CloseWaitWindow();
        return Outcome::Failed();
    }
    prompts.SetProgress(50);
    const Outcome followed = after();
    prompts.SetProgress(100);
    prompts.CloseWaitWindow();
    if (followed) prompts.ShowInfo(T(done));
    prompts.SetProgress(0);
    if (!followed) return followed;
    return Outcome::Done(T(done));
}

}  // namespace

Outcome ClearNewSongMarks(Library& lib, GridFilter& filter) {
    Prompts& prompts = lib.prompts();
    if (!prompts.AskYesNo(T(Txt::ClearNewMarksQuestion))) return Outcome::Refused();
    ClearHidingFilters(filter);
    const ColumnCells cells = ClearedNewMarks(lib.allSong());
    prompts.SetProgress(10);
    // The new-song list and the mark records follow the catalogue now, not at the next start:
    // otherwise the jukebox would go on showing these songs as new.
    const bool stored = StoreMarkColumn(lib.store(), NewMark, cells);
    prompts.SetProgress(100);
    if (stored) prompts.ShowInfo(T(Txt::ClearedDone));
    prompts.SetProgress(0);
    if (!stored) return Outcome::Failed();
    return Outcome::Done(T(Txt::ClearedDone));
}

Outcome ClearSingerPriorities(Library& lib) {
    Prompts& prompts = lib.prompts();
    if (!prompts.AskYesNo(T(Txt::ClearPrioritiesQuestion))) return Outcome::Refused();
    const ColumnCells cells = ClearedPriorities(lib.allSong());
    prompts.SetProgress(10);
    const bool stored = ClearAllSingerPriorities(lib.store(), cells);
    prompts.SetProgress(100);
    if (stored) prompts.ShowInfo(T(Txt::ClearedDone));
    prompts.SetProgress(0);
    if (!stored) return Outcome::Failed();
    return Outcome::Done(T(Txt::ClearedDone));
}

Outcome RegeneratePhonetic(Library& lib) {
    const ColumnCells cells = RegeneratedPhonetics(lib.allSong(), PhoneticMethod(lib.listContext()),
                                                   lib.phoneticTable(), lib.kana());
    return ColumnCommand(
        lib, Txt::RegeneratingPhonetic, PingYing, cells, Txt::PhoneticRegenerated,
        [&] { return RebuildPhoneticListFile(lib.store()) ? Outcome::Done() : Outcome::Failed(); });
}

Outcome RegenerateStrokes(Library& lib) {
    return ColumnCommand(lib, Txt::RegeneratingStrokes, Strokes, RegeneratedStrokes(lib.allSong()),
                         Txt::StrokesRegenerated, [] { return Outcome::Done(); });
}

Outcome RejudgeDuets(Library& lib) {
    return ColumnCommand(lib, Txt::RejudgingDuets, SingerClass, RejudgedDuets(lib.allSong()),
                         Txt::DuetsRejudged, [] { return Outcome::Done(); });
}

Outcome ResetAllVolumes(Library& lib) {
    Prompts& prompts = lib.prompts();
    if (!prompts.AskYesNo(T(Txt::ResetVolumesQuestion))) return Outcome::Refused();
    const ColumnCells cells = DefaultVolumes(lib.allSong(), lib.settings().defaultSongVolumn);
    // The files are renamed only once the catalogue holds the new volumes; the note makes a
    // program stopped in between rename them at its next start.
    const bool noted = cells.empty() || BeginMediaChange(lib.store(), MediaChange::RenameAll, "");
    if (!noted) return Outcome::Failed();
    const Outcome r =
        ColumnCommand(lib, Txt::ResettingVolumes, Volume, cells, Txt::VolumesReset, [&] {
            const SongTable& songs = lib.allSong();
            std::vector<MediaSuffix> suffixes;
            suffixes.reserve(songs.size());
            for (std::size_t row = 0; row < songs.size(); ++row)
                suffixes.push_back({std::string(songs.Cell(row, SongNumber)),
                                    std::string(songs.Cell(row, Volume)),
                                    std::string(songs.Cell(row, Channel))});
            // A numbered directory at a time (its songs in catalogue order, the first of a
            // number counting), the progress moving from half to the end.
            std::stable_sort(suffixes.begin(), suffixes.end(),
                             [](const MediaSuffix& a, const MediaSuffix& b) {
                                 return a.songNumber.substr(0, 3) < b.songNumber.substr(0, 3);
                             });
            for (std::size_t begin = 0; begin < suffixes.size();) {
                const std::string directory = suffixes[begin].songNumber.substr(0, 3);
                std::size_t end = begin + 1;
                while (end < suffixes.size() && suffixes[end].songNumber.substr(0, 3) == directory)
                    ++end;
                SetMediaFileSuffixes(lib.Root(), std::vector<MediaSuffix>(suffixes.begin() + begin,
                                                                          suffixes.begin() + end));
                prompts.SetProgress(50 + static_cast<int>(end * 49 / suffixes.size()));
                begin = end;
            }
            return Outcome::Done();
        });
    if (!cells.empty()) EndMediaChange(lib.store());
    return r;
}

Outcome ClearRequestRanking(Library& lib) {
    const auto path = lib.ListDirectory() / kRequestRankingName;
    if (!FileExists(path)) return Outcome::Unchanged();
    if (RemoveFile(path)) return Outcome::Done();
    // Nothing is shown when it goes; a ranking that stays is worth a word.
    const std::string message = CannotWriteMessage(path);
    lib.prompts().ShowError(message);
    return Outcome::Failed(message);
}

}  // namespace songdisk
