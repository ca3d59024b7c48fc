// Adding songs from the command line: "新增" with the add form's fields given as options,
// "批量" over files or a folder, and "建立500個空白目錄".
#include <filesystem>
#include <string>
#include <vector>

#include "app/cli/arguments.h"
#include "app/cli/cli.h"
#include "app/cli/json.h"
#include "app/core/add_batch.h"
#include "app/core/add_song.h"
#include "app/core/library.h"
#include "app/core/startup.h"
#include "intake/add_form.h"
#include "intake/file_name_format.h"
#include "intake/library_disk.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "text/big5.h"
#include "text/codec.h"

namespace songdisk::cli {
namespace {

namespace fs = std::filesystem;

struct AddOptions {
    std::optional<std::string> name, singer, phonetic, strokes;  // Big5
    int singerClass = 0, songClass = 0, words = 0;
    bool fuzzy = false;
    std::filesystem::path file;
};

// The options of "add"; nothing after a message when a text cannot be held in Big5.
std::optional<AddOptions> ReadAddOptions(const Invocation& inv, ConsolePrompts& prompts) {
    AddOptions o;
    o.fuzzy = inv.Flag("--fuzzy");
    if (auto v = inv.Option("--singer-class")) o.singerClass = SingerClassArg(*v, "--singer-class");
    if (auto v = inv.Option("--class")) o.songClass = SongClassArg(*v, "--class");
    if (auto v = inv.Option("--words")) o.words = NumberArg(*v, 1, 11, "--words");
    if (auto v = inv.Option("--strokes"))
        o.strokes = std::to_string(NumberArg(*v, 0, 99, "--strokes"));
    if (auto v = inv.Option("--phonetic")) o.phonetic = PhoneticArg(*v);
    for (auto [option, field] : {std::pair{"--name", &o.name}, std::pair{"--singer", &o.singer}}) {
        if (auto v = inv.Option(option)) {
            *field = ArgToBig5(*v, prompts);
            if (!*field) return std::nullopt;
        }
    }
    o.file = BrowserPath(inv.Arg("FILE"));
    return o;
}

}  // namespace

int CmdAdd(const Invocation& inv, ConsolePrompts& prompts) {
    const std::optional<AddOptions> o = ReadAddOptions(inv, prompts);
    if (!o) return kFailed;

    SystemClock clock;
    Library& lib = CommandLibrary(inv.library, {clock, prompts});
    if (!OpenForCommand(inv, prompts, lib)) return kFailed;
    // The fields are filled as the operator fills the form: the classes, then the name, whose
    // fields follow from it, then whatever was given instead of them.
    AddForm form;
    form.singerClass = o->singerClass;
    form.songClass = o->songClass;
    form.fuzzy = o->fuzzy;
    if (o->name) SetSongName(form, lib.intakeContext(), *o->name);
    if (o->singer) form.singer = *o->singer;
    if (o->words) form.wordItem = o->words - 1;
    if (o->strokes) form.strokes = *o->strokes;
    if (o->phonetic) form.phonetic = *o->phonetic;

    const std::vector<fs::path> selected = {o->file};
    const Outcome added = AddOneSong(lib, form, selected);
    if (!form.status.empty()) PrintLine(form.status);
    return added ? kDone : kFailed;
}

namespace {

std::string_view OutcomeName(BatchFileOutcome outcome) {
    switch (outcome) {
        case BatchFileOutcome::Added:
            return "added";
        case BatchFileOutcome::Warning:
            return "warning";
        case BatchFileOutcome::Failed:
            return "failed";
    }
    return "failed";
}

// One line a file, tab-separated (or one JSON object a line): path, name, singers, singer
// class, song class, number, outcome, reason. Exit codes as the batch's own would be.
int PrintBatchPreview(const std::vector<BatchFile>& files, bool json) {
    std::size_t added = 0, failed = 0;
    for (const BatchFile& f : files) {
        const std::string reason = Utf8FromBig5(TrimBlanks(f.reason));
        const std::string singerClass = f.singerClass ? std::to_string(f.singerClass) : "";
        const std::string songClass = f.songClass ? std::to_string(f.songClass) : "";
        const std::vector<std::pair<std::string, std::string>> members = {
            {"path", f.path.string()},
            {"name", Utf8FromBig5(f.name)},
            {"singers", Utf8FromBig5(f.singer)},
            {"singer-class", singerClass},
            {"song-class", songClass},
            {"number", f.number},
            {"outcome", std::string(OutcomeName(f.outcome))},
            {"reason", reason},
        };
        if (json) {
            PrintUtf8Line(JsonObject(members));
        } else {
            std::string line;
            for (std::size_t i = 0; i < members.size(); ++i)
                line += (i ? "\t" : "") + members[i].second;
            PrintUtf8Line(line);
        }
        if (!f.number.empty()) ++added;
        if (f.outcome == BatchFileOutcome::Failed) ++failed;
    }
    if (failed == 0) return kDone;
    return added > 0 ? kPartlyDone : kFailed;
}

}  // namespace

int CmdAddBatch(const Invocation& inv, ConsolePrompts& prompts) {
    const std::vector<std::string>& paths = inv.Values("PATH");
    const bool dryRun = inv.Flag("--dry-run");
    if (inv.Flag("--json") && !dryRun) throw UsageError("--json 須與 --dry-run 一起使用");
    SystemClock clock;
    Library& lib = CommandLibrary(inv.library, {clock, prompts});
    if (dryRun) {
        // A preview reads the library and writes nothing, not even the start-up's lists.
        lib.store().OpenReadOnly();
        if (!LibraryDirExists(inv, prompts) || !ReadLibrary(lib)) return kFailed;
        if (inv.format) lib.settings().songNameFormat = *inv.format;
    } else if (!OpenForCommand(inv, prompts, lib)) {
        return kFailed;
    }

    // What is given stands for the file browser's selection; the format decides which.
    const int format = lib.settings().songNameFormat;
    BatchSelection selection;
    if (format == kFormatSingerFoldersFolder || format == kFormatCustomFolders) {
        if (paths.size() != 1 || !DirExists(paths.front()))
            throw UsageError("格式 " + std::to_string(format) +
                             " 的 add-batch 只取一個資料夾; 格式 0-4, 7 和 8 取檔案");
        selection.shownDirectory = BrowserPath(paths.front());
    } else {
        for (const std::string& p : paths) {
            if (!FileExists(p))
                throw UsageError("不是檔案: " + p + "; 格式 " + std::to_string(format) +
                                 " 的 add-batch 取影音檔 (格式 5 和 6 取一個資料夾)");
            selection.selectedFiles.push_back(BrowserPath(p));
        }
    }
    if (dryRun) return PrintBatchPreview(PreviewSongBatch(lib, selection), inv.Flag("--json"));
    const BatchResult result = AddSongBatch(lib, selection);
    if (result.ShowsResultDialog()) {
        for (const std::string& line : BatchResultLines(result)) PrintLine(line);
    } else if (!result.status.empty()) {
        PrintLine(result.status);
    }
    // 0 when the batch did all its work, 4 when it added some songs and failed on others (or was
    // stopped), 1 when it added none.
    return ExitOfOutcome(RefusalFails(BatchOutcome(result)));
}

int CmdMkdirs(const Invocation& inv, ConsolePrompts& prompts) {
    const fs::path disk = BrowserPath(inv.Arg("DIR"));
    if (!LibraryDirExists(inv, prompts)) return kFailed;
    // The directory given stands for the one the operator picks in the folder chooser.
    prompts.SetFolder(disk);
    return CreateBlankDirectories(inv.library, prompts) ? kDone : kFailed;
}

}  // namespace songdisk::cli
