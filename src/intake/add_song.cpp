/*
 * Runs one "新增" from the add form. AddOneSong checks the selection and the form in a fixed order,
 * warning and stopping at the first failure, then asks its questions, trims the texts and builds
 * the record. It enters AddingState only after those checks, so an early refusal leaves the grid
 * untouched. Every return after that point, the duplicate refusal included, runs the destructor
 * that rebuilds the grid.
 */
#include "intake/add_song.h"

#include <optional>

#include "catalogue/library.h"
#include "intake/add_form.h"
#include "intake/library_disk.h"
#include "platform/prompts.h"
#include "text/big5.h"
#include "text/fuzzy.h"
#include "text/texts.h"
#include "ui/core/grid_view.h"

namespace songdisk {

void ClearHidingFilters(GridFilter& filter) {
    filter.specialDeletedOnly = false;
    filter.newOnly = false;
    // 0 on the two choosers stands for showing every class and every favourite.
    filter.songClass = 0;
    filter.favourite = 0;
}

AddingState::AddingState(Library& lib, const AddingWindow& window) : lib_(lib), window_(window) {
    // Suspended before the filters are cleared, so clearing them does not rebuild the grid partway
    // through an add.
    lib_.grid.refreshSuspended = true;
    if (window_.clearHidingFilters) window_.clearHidingFilters();
}

AddingState::~AddingState() {
    // Lifted before the rebuild. Without a window, an empty GridFilter shows every song.
    lib_.grid.refreshSuspended = false;
    if (window_.refreshGrid)
        window_.refreshGrid();
    else
        ApplyFilter(lib_.grid, lib_.allSong, GridFilter{});
}

std::string ShownSongName(std::string_view name) {
    constexpr std::size_t kLongest = 21;
    constexpr std::size_t kKept = 18;
    // Lengths are in bytes: a 21-byte name is shown whole, and a 25-byte one as its first 18 bytes
    // and the ellipsis.
    if (name.size() <= kLongest) return std::string(name);
    return std::string(name.substr(0, kKept)) + T(Txt::ShownNameEllipsis);
}

namespace {

// The first check of the form that fails, in the order the operator is told about them.
std::optional<Txt> FormProblem(const AddForm& form, std::size_t selected) {
    if (form.songName.empty()) return Txt::AddNameMissing;
    if (form.singer.empty()) return Txt::AddSingerMissing;
    if (form.strokes.empty()) return Txt::AddStrokesMissing;
    // A wordItem of -1 (no item selected) fails here as a missing word count.
    if (form.wordItem < 0 || form.wordItem >= kWordItems) return Txt::AddWordsMissing;
    if (form.singerClass < 1 || form.singerClass > 6) return Txt::AddSingerClassMissing;
    if (form.songClass < 1 || form.songClass > 9) return Txt::AddSongClassMissing;
    // Only the no-file case is left for this check; two or more files are refused before
    // FormProblem runs.
    if (selected == 0) return Txt::AddFileMissing;
    return std::nullopt;
}

}  // namespace

bool AddOneSong(Library& lib, Prompts& prompts, AddForm& form,
                std::span<const std::filesystem::path> selectedFiles, const AddingWindow& window) {
    lib.sound().PlayAsync(T(Txt::SoundAddStart));
    if (selectedFiles.size() >= 2) {
        prompts.ShowWarning(T(Txt::AddSelectMany));
        return false;
    }
    if (const auto problem = FormProblem(form, selectedFiles.size())) {
        prompts.ShowWarning(T(*problem));
        return false;
    }
    const std::filesystem::path& file = selectedFiles.front();
    if (IsSpecialEncoding(file) && !prompts.AskYesNo(T(Txt::AddSpecialEncodingQuestion)))
        return false;
    if (!IsLegalName(form.songName)) {
        prompts.ShowWarning(T(Txt::IllegalSongName));
        return false;
    }
    if (!IsLegalName(form.singer)) {
        prompts.ShowWarning(T(Txt::IllegalSingerName));
        return false;
    }
    // Trimmed after the legality checks and written back, so the form and the record hold the same
    // text.
    form.songName = TrimBlanks(form.songName);
    form.singer = TrimBlanks(form.singer);
    // A field of blanks alone passed the first checks but leaves nothing to add.
    if (form.songName.empty() || form.singer.empty()) {
        prompts.ShowWarning(T(form.songName.empty() ? Txt::AddNameMissing : Txt::AddSingerMissing));
        return false;
    }

    const SongRecord record = RecordFromForm(form);
    AddingState adding(lib, window);
    // A non-negative index means a song with this name, singer and class is already stored.
    if (lib.allSong.FindSameSong(record[SongName], record[SingerName], "", record[SongClass]) >=
        0) {
        prompts.ShowWarning(T(Txt::SameSongPrefix) + form.singer + T(Txt::SameSongSuffix));
        return false;
    }
    if (form.fuzzy && FuzzyFindSongs(lib.allSong, record[SongName], prompts) &&
        !prompts.AskYesNo(T(Txt::FuzzyAddQuestion)))
        return false;

    // The wait window closes whatever StoreSong returns.
    prompts.ShowWaitWindow(T(Txt::AddingWait));
    const bool stored = StoreSong(lib, prompts, record, file);
    prompts.CloseWaitWindow();
    // Taken before the name field is cleared below, so the status line can still show the name.
    const std::string shown = ShownSongName(form.songName);
    lib.sound().PlayAsync(T(Txt::SoundAddDone));
    if (stored) {
        // The classes and the word-count item stay selected for the next song.
        form.songName.clear();
        form.singer.clear();
        form.strokes.clear();
        form.phonetic.clear();
        form.status = T(Txt::StatusNameOpen) + shown + T(Txt::AddDoneSuffix);
    } else {
        form.status = T(Txt::StatusNameOpen) + shown + T(Txt::AddFailedSuffix);
    }
    return stored;
}

}  // namespace songdisk
