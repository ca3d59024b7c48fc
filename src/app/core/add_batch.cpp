#include "app/core/add_batch.h"

#include <algorithm>
#include <system_error>

#include "app/core/library.h"
#include "app/core/song_operations.h"
#include "intake/add_form.h"
#include "intake/file_name_format.h"
#include "intake/library_disk.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/counts.h"
#include "text/texts.h"
#include "ui/core/grid_view.h"

namespace songdisk {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kFailureLabelWidth = 30;

void Walk(const fs::path& dir, std::vector<fs::path>& files) {
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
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

    void Failure(const std::string& shownName, Txt reason) {
        result_.failures.push_back(FitField(shownName, kFailureLabelWidth) + T(reason));
    }
    void Warning(const std::string& shownName) {
        result_.warnings.push_back(shownName + T(Txt::BatchSpecialEncodingNote));
    }
    void Success(const std::string& shownName) { result_.successes.push_back(shownName); }

private:
    BatchResult& result_;
};

// Suspends the ".bak" copies of single changes for as long as it lives.
class BackupsSuspended {
public:
    explicit BackupsSuspended(Library& lib)
        : flags_(lib.catalogue().flags), was_(flags_.backupSuspended) {
        flags_.backupSuspended = true;
    }
    ~BackupsSuspended() { flags_.backupSuspended = was_; }
    BackupsSuspended(const BackupsSuspended&) = delete;
    BackupsSuspended& operator=(const BackupsSuspended&) = delete;

private:
    CatalogueFlags& flags_;
    bool was_;
};

void AddOneFile(Library& lib, const fs::path& file, BatchReport& report) {
    Prompts& prompts = lib.prompts();
    const std::string shown = PathText(file.filename());
    if (!IsMediaExtension(file.extension().string())) {
        report.Failure(shown, Txt::ReasonFormatUnsupported);
        return;
    }
    const Big5Result path = WindowsForm(file);
    if (!path.ok) {
        report.Failure(shown, Txt::ReasonPathNotBig5);
        return;
    }
    const ParsedFileName parsed = ParseMediaFileName(path.text, lib.settings(), lib.singerPicker(),
                                                     lib.singerDatabase(), prompts);
    if (HasControlCharacter(parsed.name) || HasControlCharacter(parsed.singer)) {
        report.Failure(shown, Txt::ReasonControlCharacter);
        return;
    }
    if (!parsed.recognised) {
        report.Failure(shown, Txt::ReasonSingerUnknown);
        return;
    }
    if (IsSpecialEncoding(file)) {
        report.Warning(shown);
        if (!lib.settings().isBatchAddIncludeWarningSong) return;
    }
    const SongRecord record =
        NewSongRecord(parsed.name, SongNameCode(lib.intakeContext(), parsed.name, parsed.songClass),
                      StoredWordCount(WordCount(parsed.name)), parsed.singer, parsed.singerClass,
                      parsed.songClass, std::to_string(StrokeCount(parsed.name)));
    if (lib.allSong().FindSameSong(record[SongName], record[SingerName], "", record[SongClass]) >=
        0) {
        report.Failure(shown, Txt::ReasonSameSong);
        return;
    }
    const CopyResult stored = StoreSong(lib, record, file);
    if (stored == CopyResult::Copied)
        report.Success(shown);
    else
        report.Failure(
            shown, stored == CopyResult::DiskFull ? Txt::ReasonDiskFull : Txt::ReasonCopyFailed);
}

}  // namespace

std::vector<fs::path> FilesUnder(const fs::path& dir) {
    std::vector<fs::path> files;
    Walk(dir, files);
    return files;
}

Outcome BatchOutcome(const BatchResult& result) {
    if (!result.ran) return Outcome::Refused();
    if (result.failures.empty() && !result.stoppedAfter && !result.writeFailed)
        return Outcome::Done(result.status);
    if (result.successes.empty()) return Outcome::Failed(result.status);
    return Outcome::Partial(result.status);
}

BatchResult AddSongBatch(Library& lib, const BatchSelection& selection) {
    Prompts& prompts = lib.prompts();
    BatchResult result;
    lib.sound().PlayAsync(T(Txt::SoundAddStart));
    const int format = lib.settings().songNameFormat;
    const bool wholeFolder = format == kFormatSingerFoldersFolder || format == kFormatCustomFolders;
    if (!wholeFolder && selection.selectedFiles.empty()) {
        prompts.ShowWarning(T(Txt::BatchNothingSelected));
        return result;
    }
    result.ran = true;
    result.warningsAdded = lib.settings().isBatchAddIncludeWarningSong;
    {
        BatchScope adding(lib.events(), BatchKind::Adding);
        prompts.SetProgress(0);
        prompts.ShowWaitWindow(T(Txt::AddingWait));
        const std::vector<fs::path> files =
            wholeFolder ? FilesUnder(selection.shownDirectory) : selection.selectedFiles;
        result.files = files.size();
        BatchReport report(result);
        {
            // One ".bak" copy keeps the catalogue as it was before the batch: copying the whole
            // catalogue again before each of its songs costs more than adding the songs.
            if (!lib.catalogue().MakeBak()) {
                prompts.ShowError(lib.catalogue().BakFailedMessage());
                result.writeFailed = true;
            }
            BackupsSuspended suspended(lib);
            for (std::size_t k = 0; k < files.size(); ++k) {
                // The operator may stop a long batch between two songs.
                if (prompts.CancelRequested()) {
                    result.stoppedAfter = k;
                    break;
                }
                prompts.SetProgress(static_cast<int>(k * 100 / files.size()));
                AddOneFile(lib, files[k], report);
            }
        }
        prompts.CloseWaitWindow();
        lib.sound().PlayAsync(T(Txt::SoundBatchDone));
        prompts.SetProgress(100);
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

std::vector<std::string> BatchResultLines(const BatchResult& r) {
    std::vector<std::string> lines;
    lines.push_back(T(Txt::BatchCountFiles) + std::to_string(r.files) +
                    T(Txt::BatchCountSuccesses) + std::to_string(r.successes.size()) +
                    T(Txt::BatchCountWarnings) + std::to_string(r.warnings.size()) +
                    T(Txt::BatchCountFailures) + std::to_string(r.failures.size()) +
                    T(Txt::BatchCountEnd));
    lines.push_back(T(Txt::BatchFailuresHeading));
    lines.insert(lines.end(), r.failures.begin(), r.failures.end());
    lines.push_back(
        T(r.warningsAdded ? Txt::BatchWarningsAddedHeading : Txt::BatchWarningsLeftOutHeading));
    lines.insert(lines.end(), r.warnings.begin(), r.warnings.end());
    lines.push_back(T(Txt::BatchSuccessesHeading));
    lines.insert(lines.end(), r.successes.begin(), r.successes.end());
    return lines;
}

bool SaveBatchResult(const std::vector<std::string>& lines, const fs::path& file,
                     Prompts& prompts) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    if (!WriteFileAtomic(file, text)) {
        prompts.ShowError(T(Txt::CannotWriteFile) + PathText(file));
        return false;
    }
    prompts.ShowInfo(T(Txt::BatchResultSaved));
    return true;
}

}  // namespace songdisk
