// Batch adding ("批量"): every field of each song is read out of its file's path, and what
// happened to each file is reported in the result dialog "批量加歌結果".
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/core/add_song.h"
#include "app/core/outcome.h"

namespace songdisk {

class Prompts;

// What the file browser shows when "批量" is pressed.
struct BatchSelection {
    std::vector<std::filesystem::path> selectedFiles;  // in the file list's order
    std::filesystem::path shownDirectory;              // the directory of the file list
};

// What became of one file of a batch, or would become of it.
enum class BatchFileOutcome {
    Added,    // the song was added
    Warning,  // the file plays badly on the jukebox: added, or left out (see number)
    Failed,   // not added, for the reason given
};

struct BatchFile {
    std::filesystem::path path;
    // What the path gives (Big5), once it was parsed; empty names and classes 0 before that.
    std::string name;
    std::string singer;
    int singerClass = 0;
    int songClass = 0;
    std::string number;  // the song's number when it is (or would be) added; else empty
    BatchFileOutcome outcome = BatchFileOutcome::Failed;
    std::string reason;  // Big5: the failure's reason, or the warning's note
};

struct BatchResult {
    bool ran = false;  // false when the batch stopped before its first file
    std::size_t files = 0;
    // Lines of the result dialog, Big5: a failure is the file name fitted to 30 bytes and its
    // reason; a warning the file name and its note; a success the file name.
    std::vector<std::string> failures;
    std::vector<std::string> warnings;
    std::vector<std::string> successes;
    bool warningsAdded = true;  // IsBatchAddIncludeWarningSong when the batch ran
    // A file failed because its singer is unknown: the dialog says how to add singers.
    bool singerUnknown = false;
    // The new status line when every file was added without a warning; else empty, and the
    // result dialog opens instead.
    std::string status;
    // The operator stopped the batch before this file (counted from 0); the files from it on
    // were not tried, and the status line says how far the batch came.
    std::optional<std::size_t> stoppedAfter;
    bool writeFailed = false;  // a write of the batch's own failed (the ".bak" copy; reported)
    // Every file tried, in the batch's order.
    std::vector<BatchFile> perFile;

    [[nodiscard]] bool ShowsResultDialog() const {
        return ran && (!failures.empty() || !warnings.empty());
    }
};

// "批量": adds the selected files, or under the folder formats (5 and 6) every file under the
// shown directory. Every file is tried; a file that fails is recorded with its reason.
// The observers hear BatchBegun and BatchEnded (BatchKind::Adding) around the songs added.
BatchResult AddSongBatch(Library& lib, const BatchSelection& selection);
// "預覽": what "批量" would do with the same selection, file by file, with every check of the
// batch (extension, parsing, special encoding, same song, the free-space reserve over the whole
// batch), the files before each counting as added. Nothing is copied or written, and the
// library is left as it was. Empty when the batch would not start (the warning is shown).
std::vector<BatchFile> PreviewSongBatch(const Library& lib, const BatchSelection& selection);

// How a batch ended: Done when every file was added (or warned about), Partial when some were
// added and some failed or the operator stopped it, Failed when none was added, Refused when
// it did not start.
Outcome BatchOutcome(const BatchResult& result);

// Every file under dir, depth first: the entries of each directory in the order of their names
// (so that a batch runs the same on every system), descending into a subdirectory where it is
// met. Links to directories are not followed.
std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& dir);

// The text of the result dialog, one line each.
std::vector<std::string> BatchResultLines(const BatchResult& result);

// "另存新檔" of the result dialog: writes the lines to the file the operator named (Big5, CR LF,
// replacing the file as one step) and tells "存檔完成". False, after an error, when the file
// cannot be written.
[[nodiscard]] bool SaveBatchResult(const std::vector<std::string>& lines,
                                   const std::filesystem::path& file, Prompts& prompts);

}  // namespace songdisk
