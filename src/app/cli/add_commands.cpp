// Adding songs from the command line: "新增" with the add form's fields given as options,
// "批量" over files or a folder, and "建立500個空白目錄".
#include <filesystem>
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "app/core/library.h"
#include "app/core/add_batch.h"
#include "intake/add_form.h"
#include "app/core/add_song.h"
#include "intake/file_name_format.h"
#include "intake/library_disk.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "text/big5.h"
#include "text/counts.h"

namespace songdisk::cli {
namespace {

namespace fs = std::filesystem;

// A class given as its code or its name ("2" or "女歌手"); 0 when it is neither.
int ClassCode(const std::string& big5, int lastCode, const std::string& (*name)(int)) {
    long long n = 0;
    if (ParseInteger(big5, n)) return (n >= 1 && n <= lastCode) ? static_cast<int>(n) : 0;
    for (int code = 1; code <= lastCode; ++code)
        if (big5 == name(code)) return code;
    return 0;
}

// The file as the file browser would give it: a whole path.
fs::path BrowserPath(const std::string& arg) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(arg), ec);
    return ec ? fs::path(arg) : p.lexically_normal();
}

struct AddOptions {
    std::optional<std::string> name, singer, phonetic, strokes;
    int singerClass = 0, songClass = 0, words = 0;
    bool fuzzy = false;
    std::vector<std::string> files;
};

// Reads the options of "add"; an empty text when they are fine, else the usage complaint.
// Texts that Big5 cannot hold are reported through the prompts and set `failed`.
std::string ReadAddOptions(const std::vector<std::string>& a, Prompts& prompts, AddOptions& o,
                           bool& failed) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string& opt = a[i];
        if (opt == "--fuzzy") {
            o.fuzzy = true;
            continue;
        }
        if (opt.rfind("--", 0) != 0) {
            o.files.push_back(opt);
            continue;
        }
        if (i + 1 >= a.size()) return opt + " needs a value";
        auto value = ArgToBig5(a[++i], prompts);
        if (!value) {
            failed = true;
            return {};
        }
        long long n = 0;
        if (opt == "--name") {
            o.name = *value;
        } else if (opt == "--singer") {
            o.singer = *value;
        } else if (opt == "--phonetic") {
            o.phonetic = *value;
        } else if (opt == "--strokes") {
            if (!ParseInteger(*value, n) || n < 0 || n > 99)
                return "--strokes needs a number from 0 to 99";
            o.strokes = std::to_string(n);
        } else if (opt == "--words") {
            if (!ParseInteger(*value, n) || n < 1 || n > 11)
                return "--words needs a word count from 1 to 11";
            o.words = static_cast<int>(n);
        } else if (opt == "--singer-class") {
            o.singerClass = ClassCode(*value, 6, SingerClassName);
            if (o.singerClass == 0) return "--singer-class needs a singer class 1-6 or its name";
        } else if (opt == "--class") {
            o.songClass = ClassCode(*value, 9, SongClassName);
            if (o.songClass == 0) return "--class needs a song class 1-9 or its name";
        } else {
            return "unknown add option " + opt;
        }
    }
    return {};
}

}  // namespace

int CmdAdd(const Invocation& inv, Prompts& prompts) {
    AddOptions o;
    bool failed = false;
    const std::string complaint = ReadAddOptions(inv.args, prompts, o, failed);
    if (failed) return kFailed;
    if (!complaint.empty()) return Usage(complaint);
    if (o.files.size() != 1) return Usage("add takes one FILE");

    SystemClock clock;
    Library lib(inv.library, {clock, prompts});
    if (!OpenForCommand(inv, prompts, lib)) return kFailed;
    // The fields are filled as the operator fills the form: the classes, then the name, whose
    // fields follow from it, then whatever was given instead of them.
    AddForm form;
    form.singerClass = o.singerClass;
    form.songClass = o.songClass;
    form.fuzzy = o.fuzzy;
    if (o.name) SetSongName(form, lib.intakeContext(), *o.name);
    if (o.singer) form.singer = *o.singer;
    if (o.words) form.wordItem = o.words - 1;
    if (o.strokes) form.strokes = *o.strokes;
    if (o.phonetic) form.phonetic = *o.phonetic;

    const std::vector<fs::path> selected = {BrowserPath(o.files.front())};
    const bool added = static_cast<bool>(AddOneSong(lib, form, selected));
    if (!form.status.empty()) PrintLine(form.status);
    return added ? kDone : kFailed;
}

int CmdAddBatch(const Invocation& inv, Prompts& prompts) {
    for (const std::string& a : inv.args)
        if (a.rfind("--", 0) == 0) return Usage("unknown add-batch option " + a);
    SystemClock clock;
    Library lib(inv.library, {clock, prompts});
    if (!OpenForCommand(inv, prompts, lib)) return kFailed;

    const int format = lib.settings().songNameFormat;
    BatchSelection selection;
    if (format == kFormatSingerFoldersFolder || format == kFormatCustomFolders) {
        if (inv.args.size() != 1 || !DirExists(inv.args.front()))
            return Usage("add-batch under formats 5 and 6 takes one folder");
        selection.shownDirectory = BrowserPath(inv.args.front());
    } else {
        for (const std::string& a : inv.args) {
            if (!FileExists(a)) return Usage("add-batch: not a file: " + a);
            selection.selectedFiles.push_back(BrowserPath(a));
        }
    }
    const BatchResult result = AddSongBatch(lib, selection);
    if (result.ShowsResultDialog()) {
        for (const std::string& line : BatchResultLines(result)) PrintLine(line);
    } else if (!result.status.empty()) {
        PrintLine(result.status);
    }
    return (result.ran && result.failures.empty()) ? kDone : kFailed;
}

int CmdMkdirs(const Invocation& inv, Prompts& prompts) {
    if (inv.args.size() != 1) return Usage("mkdirs takes one DIR");
    // The directory given stands for the one the operator picks in the folder chooser.
    auto* console = dynamic_cast<ConsolePrompts*>(&prompts);
    if (console) console->SetFolder(BrowserPath(inv.args.front()));
    return CreateBlankDirectories(inv.library, prompts) ? kDone : kFailed;
}

}  // namespace songdisk::cli
