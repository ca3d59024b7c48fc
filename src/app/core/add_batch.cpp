/*
 * Adds a batch of media files to the library, or previews what such a batch would do. AddOneFile
 * runs each file through one chain of checks, then through a store step that the caller supplies
 * in BatchTarget. AddSongBatch stores into the live library, under one backup and a batch scope.
 * PreviewSongBatch stores into copies of the catalogue and the singer picker and only counts down
 * free space. BatchReport records each file's fate in a BatchResult, which BatchOutcome,
 * BatchResultLines and SaveBatchResult turn into an outcome, dialog text and a saved file.
 */
#include "app/core/add_batch.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <system_error>

#include "app/core/library.h"
#include "catalogue/song_numbers.h"
#include "catalogue/song_table.h"
#include "intake/add_form.h"
#include "intake/file_name_format.h"
#include "intake/library_disk.h"
#include "intake/singer_picker.h"
#include "lists/list_lines.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "store/song_operations.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/counts.h"
#include "text/texts.h"
#include "ui/core/grid_view.h"

namespace songdisk {

namespace fs = std::filesystem;

namespace {

// The width that the shown file name is fitted to, through FitField, before a failure's reason is
// appended.
constexpr std::size_t kFailureLabelWidth = 30;

// The whole directory is listed first and then sorted by the raw bytes of each file name. Regular
// files are collected, directories are descended into, and a symlink counts only when it leads to
// a regular file. Other entry types are skipped, and a failed status check reads as false, which
// skips the entry.
void Walk(const fs::path& dir, std::vector<fs::path>& files) {
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    // A listing error ends the loop quietly and keeps the entries already read, so an unreadable
    // directory adds nothing.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.path().filename().native() < b.path().filename().native();
    });
    for (const fs::directory_entry& e : entries) {
        std::error_code sec;
        if (e.is_symlink(sec)) {
            if (e.is_regular_file(sec)) files.push_back(e.path());
        } else if (e.is_directory(sec)) {
            Walk(e.path(), files);
        } else if (e.is_regular_file(sec)) {
            files.push_back(e.path());
        }
    }
}

// What happened to one file.
class BatchReport {
public:
    explicit BatchReport(BatchResult& result) : result_(result) {}

    // Records a failure line in the result, marks the file Failed and keeps its reason. The
    // result's singerUnknown flag is set by comparing the reason's text with that of
    // ReasonSingerUnknown.
    void Failure(BatchFile& file, const std::string& shownName, Txt reason) {
        Failure(file, shownName, T(reason));
    }
    void Failure(BatchFile& file, const std::string& shownName, const std::string& reason) {
        result_.failures.push_back(FitField(shownName, kFailureLabelWidth) + reason);
        file.outcome = BatchFileOutcome::Failed;
        file.reason = reason;
        if (reason == T(Txt::ReasonSingerUnknown)) result_.singerUnknown = true;
    }
    // The warning line stays in the result even if the file later fails a check and its outcome
    // becomes Failed.
    void Warning(BatchFile& file, const std::string& shownName) {
        result_.warnings.push_back(shownName + T(Txt::BatchSpecialEncodingNote));
        file.outcome = BatchFileOutcome::Warning;
        file.reason = T(Txt::BatchSpecialEncodingNote);
    }
    // A file that was warned about and then added keeps its Warning outcome instead of becoming
    // Added.
    void Success(BatchFile& file, const std::string& shownName) {
        result_.successes.push_back(shownName);
        if (file.outcome != BatchFileOutcome::Warning) file.outcome = BatchFileOutcome::Added;
    }

private:
    BatchResult& result_;
};

// Where the songs of a batch go: the library itself, or a preview of it.
struct BatchTarget {
    const SingerPicker& picker;  // the known singers, those of the songs added before included
    const SongTable& songs;      // the catalogue, the songs added before included
    // Stores the song; its number when it was stored.
    std::function<CopyResult(const SongRecord& record, const fs::path& file, std::string& number)>
        store;
};

// Every check of one file, in the batch's order, then the store.
BatchFile AddOneFile(const Library& lib, const fs::path& file, BatchReport& report,
                     const BatchTarget& target) {
    Prompts& prompts = lib.prompts();
    BatchFile entry;
    entry.path = file;
    const std::string shown = PathText(file.filename());
    // The checks run in order, and the first one that fails ends the file's handling: media fault,
    // Big5 path, control characters, recognised singer, special encoding, same song, then the
    // store.
    if (const auto fault = MediaFileFault(file)) {
        report.Failure(entry, shown, T(Txt::ReasonPrefix) + MediaFaultText(*fault));
        return entry;
    }
    const Big5Result path = WindowsForm(file);
    if (!path.ok) {
        report.Failure(entry, shown, Txt::ReasonPathNotBig5);
        return entry;
    }
    const ParsedFileName parsed =
        ParseMediaFileName(path.text, lib.settings(), target.picker, lib.singerDatabase(), prompts);
    // The parsed fields are copied before the checks that use them, so a file that fails later
    // still shows what its path gave.
    entry.name = parsed.name;
    entry.singer = parsed.singer;
    entry.singerClass = parsed.singerClass;
    entry.songClass = parsed.songClass;
    if (HasControlCharacter(parsed.name) || HasControlCharacter(parsed.singer)) {
        report.Failure(entry, shown, Txt::ReasonControlCharacter);
        return entry;
    }
    if (!parsed.recognised) {
        report.Failure(entry, shown, Txt::ReasonSingerUnknown);
        return entry;
    }
    // When the settings leave warned files out, the file returns here with a Warning outcome and
    // is not stored. Otherwise it goes on through the remaining checks.
    if (IsSpecialEncoding(file)) {
        report.Warning(entry, shown);
        if (!lib.settings().isBatchAddIncludeWarningSong) return entry;
    }
    const SongRecord record =
        NewSongRecord(parsed.name, SongNameCode(lib.intakeContext(), parsed.name, parsed.songClass),
                      StoredWordCount(WordCount(parsed.name)), parsed.singer, parsed.singerClass,
                      parsed.songClass, std::to_string(StrokeCount(parsed.name)));
    // target.songs already holds the songs stored earlier in this batch, so a second file of the
    // same song fails here too. FindSameSong returns an index of 0 or more when it finds a match.
    if (target.songs.FindSameSong(record[SongName], record[SingerName], "", record[SongClass]) >=
        0) {
        report.Failure(entry, shown, Txt::ReasonSameSong);
        return entry;
    }
    std::string number;
    const CopyResult stored = target.store(record, file, number);
    if (stored == CopyResult::Copied) {
        entry.number = number;
        report.Success(entry, shown);
    } else {
        report.Failure(entry, shown, CopyFailureReason(stored));
    }
    return entry;
}

// The files of a batch: the selection, or under the folder formats every file under the shown
// directory. Nothing, after the warning, when nothing is selected.
std::optional<std::vector<fs::path>> BatchFiles(const Library& lib,
                                                const BatchSelection& selection) {
    const int format = lib.settings().songNameFormat;
    // Under the two folder formats the selection is ignored, and every file under the shown
    // directory is taken, even when nothing is selected.
    const bool wholeFolder = format == kFormatSingerFoldersFolder || format == kFormatCustomFolders;
    if (!wholeFolder && selection.selectedFiles.empty()) {
        lib.prompts().ShowWarning(T(Txt::BatchNothingSelected));
        return std::nullopt;
    }
    return wholeFolder ? FilesUnder(selection.shownDirectory) : selection.selectedFiles;
}

}  // namespace

std::vector<fs::path> FilesUnder(const fs::path& dir) {
    std::vector<fs::path> files;
    Walk(dir, files);
    return files;
}

// Works on copies of the catalogue and the picker, with a store step that appends to them instead
// of copying anything. Each following file therefore meets the same numbering, duplicates and free
// space the real batch would leave it.
std::vector<BatchFile> PreviewSongBatch(const Library& lib, const BatchSelection& selection) {
    Prompts& prompts = lib.prompts();
    const std::optional<std::vector<fs::path>> chosen = BatchFiles(lib, selection);
    if (!chosen) return {};
    const std::vector<fs::path>& files = *chosen;
    // The batch's songs go into copies of the catalogue and the singer picker, so that each file
    // is checked against the songs before it as the batch would check it.
    SongTable songs = lib.allSong();
    SingerPicker picker = lib.singerPicker();
    std::optional<std::uint64_t> free = FreeBytes(lib.Root());
    const BatchTarget target{
        picker, songs, [&](const SongRecord& given, const fs::path& file, std::string& number) {
            SongRecord record = given;
            record[Volume] = VolumeCode(lib.settings().defaultSongVolumn);
            // The new number follows the number in the copy's last row; an empty catalogue passes
            // an empty string. An empty result means no number is left.
            record[SongNumber] = NextSongNumber(
                songs.empty() ? std::string()
                              : std::string(songs.Cell(songs.size() - 1, SongNumber)));
            if (record[SongNumber].empty()) return CopyResult::NoNumberLeft;
            const auto size = MediaFileSize(file);
            if (!size) return CopyResult::SizeUnknown;
            // Unknown free space counts as a full disk. Each file that fits subtracts its size, so
            // a later file can fail once the earlier ones have used up the space.
            if (!free || !ReserveAllows(*free, *size)) return CopyResult::DiskFull;
            *free -= *size;
            songs.AppendLine(ComposeRecord(record), 0, 0);
            picker.Add(record[SingerName], CellInteger(record[SingerClass]),
                       CellInteger(record[SongClass]));
            number = record[SongNumber];
            return CopyResult::Copied;
        }};
    // The report's lines go into a scratch result that is thrown away; only the per-file entries
    // are returned.
    BatchResult scratch;
    BatchReport report(scratch);
    std::vector<BatchFile> planned;
    planned.reserve(files.size());
    prompts.ShowWaitWindow(T(Txt::AddingWait));
    for (std::size_t k = 0; k < files.size(); ++k) {
        // Progress is the share of files started, so 3 of 8 files gives 37. An empty file list
        // never runs the loop, so it never divides by zero.
        prompts.SetProgress(static_cast<int>(k * 100 / files.size()));
        planned.push_back(AddOneFile(lib, files[k], report, target));
    }
    prompts.CloseWaitWindow();
    prompts.SetProgress(0);
    return planned;
}

Outcome BatchOutcome(const BatchResult& result) {
    // Refused only when the batch never started. Warnings alone still give Done. Any failure, stop
    // or failed write gives Failed when nothing was added and Partial otherwise, so 5 added and 2
    // failed gives Partial.
    if (!result.ran) return Outcome::Refused();
    if (result.failures.empty() && !result.stoppedAfter && !result.writeFailed)
        return Outcome::Done(result.status);
    if (result.successes.empty()) return Outcome::Failed(result.status);
    return Outcome::Partial(result.status);
}

// The store step writes the song through the library's store, and then reads its number from the
// live catalogue's last row. The target reads the live picker and catalogue, so later files are
// checked against the songs added before them.
BatchResult AddSongBatch(Library& lib, const BatchSelection& selection) {
    Prompts& prompts = lib.prompts();
    BatchResult result;
    lib.sound().PlayAsync(T(Txt::SoundAddStart));
    const std::optional<std::vector<fs::path>> chosen = BatchFiles(lib, selection);
    if (!chosen) return result;
    result.ran = true;
    result.warningsAdded = lib.settings().isBatchAddIncludeWarningSong;
    {
        BatchScope adding(lib.events(), BatchKind::Adding);
        prompts.SetProgress(0);
        prompts.ShowWaitWindow(T(Txt::AddingWait));
        const std::vector<fs::path>& files = *chosen;
        result.files = files.size();
        const BatchTarget target{
            lib.singerPicker(), lib.allSong(),
            [&](const SongRecord& record, const fs::path& file, std::string& number) {
                const CopyResult stored = StoreSong(lib.store(), record, file);
                const SongTable& songs = lib.allSong();
                if (stored == CopyResult::Copied && !songs.empty())
                    number = std::string(songs.Cell(songs.size() - 1, SongNumber));
                return stored;
            }};
        BatchReport report(result);
        {
            // One ".bak" copy keeps the catalogue as it was before the batch: copying the whole
            // catalogue again before each of its songs costs more than adding the songs.
            Store::OneBackup backup(lib.store());
            // A failed backup only marks writeFailed; the batch still runs, but its outcome can no
            // longer be Done.
            if (!backup.ok()) result.writeFailed = true;
            for (std::size_t k = 0; k < files.size(); ++k) {
                // The operator may stop a long batch between two songs.
                if (prompts.CancelRequested()) {
                    // The optional is engaged even for a stop before the first file (value 0), so
                    // a stop at any point counts in BatchOutcome and in the status below.
                    result.stoppedAfter = k;
                    break;
                }
                prompts.SetProgress(static_cast<int>(k * 100 / files.size()));
                result.perFile.push_back(AddOneFile(lib, files[k], report, target));
            }
        }
        prompts.CloseWaitWindow();
        lib.sound().PlayAsync(T(Txt::SoundBatchDone));
        prompts.SetProgress(100);
        // A stopped batch gets a status saying how far it came, and a clean one a count of the
        // songs added. Any failure or warning without a stop leaves the status empty, so the
        // result dialog opens.
        if (result.stoppedAfter)
            result.status = T(Txt::BatchStoppedPrefix) + std::to_string(*result.stoppedAfter) +
                            T(Txt::BatchStoppedMid) + std::to_string(result.files) +
                            T(Txt::BatchStoppedSuffix) + std::to_string(result.successes.size());
        else if (result.failures.empty() && result.warnings.empty())
            result.status = T(Txt::BatchAllDonePrefix) + std::to_string(result.successes.size()) +
                            T(Txt::BatchAllDoneSuffix);
        prompts.SetProgress(0);
    }
    return result;
}

// Every heading is written even when its section is empty. The warnings heading depends on whether
// warned files were added or left out, and the singer hint appears only after a failure for an
// unknown singer.
std::vector<std::string> BatchResultLines(const BatchResult& r) {
    std::vector<std::string> lines;
    lines.push_back(T(Txt::BatchCountFiles) + std::to_string(r.files) +
                    T(Txt::BatchCountSuccesses) + std::to_string(r.successes.size()) +
                    T(Txt::BatchCountWarnings) + std::to_string(r.warnings.size()) +
                    T(Txt::BatchCountFailures) + std::to_string(r.failures.size()) +
                    T(Txt::BatchCountEnd));
    lines.push_back(T(Txt::BatchFailuresHeading));
    lines.insert(lines.end(), r.failures.begin(), r.failures.end());
    if (r.singerUnknown) lines.push_back(T(Txt::SingerUnknownHint));
    lines.push_back(
        T(r.warningsAdded ? Txt::BatchWarningsAddedHeading : Txt::BatchWarningsLeftOutHeading));
    lines.insert(lines.end(), r.warnings.begin(), r.warnings.end());
    lines.push_back(T(Txt::BatchSuccessesHeading));
    lines.insert(lines.end(), r.successes.begin(), r.successes.end());
    return lines;
}

bool SaveBatchResult(const std::vector<std::string>& lines, const fs::path& file,
                     Prompts& prompts) {
    // Each line, the last included, ends in CR LF, and the text is written as given, with no
    // re-encoding.
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    // On failure the error names the file, no success message is shown, and false is returned.
    if (!WriteFileAtomic(file, text)) {
        prompts.ShowError(T(Txt::CannotWriteFile) + PathText(file));
        return false;
    }
    prompts.ShowInfo(T(Txt::BatchResultSaved));
    return true;
}

}  // namespace songdisk
