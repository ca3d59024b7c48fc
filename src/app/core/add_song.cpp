#include "app/core/add_song.h"

#include <optional>

#include "app/core/library.h"
#include "catalogue/song_numbers.h"
#include "catalogue/song_table.h"
#include "intake/add_form.h"
#include "intake/fuzzy_find.h"
#include "intake/library_disk.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "store/song_operations.h"
#include "text/big5.h"
#include "text/texts.h"

namespace songdisk {

std::string ShownSongName(std::string_view name) {
    constexpr std::size_t kLongest = 21;
    constexpr std::size_t kKept = 18;
    if (name.size() <= kLongest) return std::string(name);
    return std::string(name.substr(0, kKept)) + T(Txt::ShownNameEllipsis);
}

namespace {

// The first check of the form that fails, in the order the operator is told about them.
std::optional<Txt> FormProblem(const AddForm& form, std::size_t selected) {
    if (form.songName.empty()) return Txt::AddNameMissing;
    if (form.singer.empty()) return Txt::AddSingerMissing;
    if (form.strokes.empty()) return Txt::AddStrokesMissing;
    if (form.wordItem < 0 || form.wordItem >= kWordItems) return Txt::AddWordsMissing;
    if (form.singerClass < 1 || form.singerClass > 6) return Txt::AddSingerClassMissing;
    if (form.songClass < 1 || form.songClass > 9) return Txt::AddSongClassMissing;
    if (selected == 0) return Txt::AddFileMissing;
    return std::nullopt;
}

}  // namespace

namespace {

Outcome Warn(Prompts& prompts, Txt text) {
    // A singer the file name did not give is one the singer database does not know yet: the
    // warning says how to add singers.
    const bool singerMissing = text == Txt::AddSingerMissing || text == Txt::AddSingerClassMissing;
    const std::string message =
        singerMissing ? T(text) + "\n" + T(Txt::SingerUnknownHint) : T(text);
    prompts.ShowWarning(message);
    return Outcome::Refused(message);
}

// The reason a store of the file would fail now: no number left after the last song, or too
// little room on the disk for the file and the reserve.
std::optional<Txt> StoreProblem(Library& lib, const std::filesystem::path& file) {
    const SongTable& songs = lib.allSong();
    const std::string last =
        songs.empty() ? std::string() : std::string(songs.Cell(songs.size() - 1, SongNumber));
    if (NextSongNumber(last).empty()) return Txt::ReasonNoNumberLeft;
    const auto size = MediaFileSize(file);
    if (!size) return Txt::ReasonSizeUnknown;
    const auto free = FreeBytes(lib.Root());
    if (!free || !ReserveAllows(*free, *size)) return Txt::ReasonDiskFull;
    return std::nullopt;
}

}  // namespace

Outcome AddOneSong(Library& lib, AddForm& form,
                   std::span<const std::filesystem::path> selectedFiles) {
    Prompts& prompts = lib.prompts();
    lib.sound().PlayAsync(T(Txt::SoundAddStart));
    if (selectedFiles.size() >= 2) return Warn(prompts, Txt::AddSelectMany);
    if (const auto problem = FormProblem(form, selectedFiles.size()))
        return Warn(prompts, *problem);
    const std::filesystem::path& file = selectedFiles.front();
    if (const auto fault = MediaFileFault(file)) {
        const std::string message = MediaFaultMessage(*fault, file);
        prompts.ShowError(message);
        return Outcome::Refused(message);
    }
    // What would stop the store is told before any question is asked.
    if (const auto problem = StoreProblem(lib, file)) {
        const SongTable& songs = lib.allSong();
        // A full library says so, with its last number.
        const std::string message =
            *problem == Txt::ReasonNoNumberLeft && !songs.empty()
                ? T(Txt::LibraryFullPrefix) + std::string(songs.Cell(songs.size() - 1, SongNumber))
                : T(Txt::StatusNameOpen) + ShownSongName(form.songName) + T(Txt::AddFailedSuffix) +
                      T(*problem);
        prompts.ShowError(message);
        return Outcome::Refused(message);
    }
    if (IsSpecialEncoding(file) && !prompts.AskYesNo(T(Txt::AddSpecialEncodingQuestion)))
        return Outcome::Refused();
    if (!IsLegalName(form.songName)) return Warn(prompts, Txt::IllegalSongName);
    if (!IsLegalName(form.singer)) return Warn(prompts, Txt::IllegalSingerName);
    form.songName = TrimBlanks(form.songName);
    form.singer = TrimBlanks(form.singer);
    // A field of blanks alone passed the first checks but leaves nothing to add.
    if (form.songName.empty() || form.singer.empty())
        return Warn(prompts, form.songName.empty() ? Txt::AddNameMissing : Txt::AddSingerMissing);

    const SongRecord record = RecordFromForm(form);
    // A name or singer longer than its field is cut: the operator is told what is kept.
    for (const auto& [column, given] :
         {std::pair<int, const std::string*>{SongName, &form.songName},
          {SingerName, &form.singer}}) {
        const std::string kept = StoredField(column, *given);
        if (kept.size() < given->size()) prompts.ShowWarning(T(Txt::TextCutPrefix) + kept);
    }
    BatchScope adding(lib.events(), BatchKind::Adding);
    if (lib.allSong().FindSameSong(record[SongName], record[SingerName], "", record[SongClass]) >=
        0) {
        const std::string message = T(Txt::SameSongPrefix) + form.singer + T(Txt::SameSongSuffix);
        prompts.ShowWarning(message);
        return Outcome::Refused(message);
    }
    if (form.fuzzy && FuzzyFindSongs(lib.allSong(), record[SongName], prompts) &&
        !prompts.AskYesNo(T(Txt::FuzzyAddQuestion)))
        return Outcome::Refused();

    prompts.ShowWaitWindow(T(Txt::AddingWait));
    const CopyResult result = StoreSong(lib.store(), record, file);
    const bool stored = result == CopyResult::Copied;
    prompts.CloseWaitWindow();
    const std::string shown = ShownSongName(form.songName);
    lib.sound().PlayAsync(T(Txt::SoundAddDone));
    if (stored) {
        form.songName.clear();
        form.singer.clear();
        form.strokes.clear();
        form.phonetic.clear();
        form.wordItem = 0;  // as an empty name leaves it
        form.status = T(Txt::StatusNameOpen) + shown + T(Txt::AddDoneSuffix);
        return Outcome::Done(form.status);
    }
    form.status =
        T(Txt::StatusNameOpen) + shown + T(Txt::AddFailedSuffix) + T(CopyFailureReason(result));
    return Outcome::Failed(form.status);
}

}  // namespace songdisk
