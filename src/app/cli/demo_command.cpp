// songdisk-cli demo DIR: the demo library, made from the demo media shipped with the program as
// an operator would make it: a new library, then three batches. The folder tree is read under
// format 5 (語言/性別/歌手名稱/歌名), then one file named after format 1 and one after format 0,
// whose singer the first songs made known.
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "app/core/add_batch.h"
#include "app/core/library.h"
#include "catalogue/library_init.h"
#include "platform/clock.h"
#include "platform/data_dir.h"
#include "platform/files.h"
#include "text/texts.h"

namespace songdisk::cli {

int CmdDemo(const Invocation& inv, ConsolePrompts& prompts) {
    namespace fs = std::filesystem;
    const fs::path dir = BrowserPath(inv.Arg("DIR"));
    const fs::path media = ShippedDataDir() / "demo";
    if (!DirExists(media / "folders")) {
        prompts.ShowError(T(Txt::DemoMediaMissing) + PathText(media));
        return kFailed;
    }
    if (!InitLibrary(dir, ShippedDataDir(), prompts)) return kFailed;
    Invocation run = inv;
    run.library = dir;
    run.format.reset();
    SystemClock clock;
    Library& lib = CommandLibrary(dir, {clock, prompts});
    if (!OpenForCommand(run, prompts, lib)) return kFailed;
    struct Batch {
        int format;
        BatchSelection selection;
    };
    const fs::path files = media / "files";
    const std::vector<Batch> batches = {
        {5, {{}, media / "folders"}},
        {1, {{files / "月亮代表我的心_鄧麗君_女_國語.mpg"}, files}},
        {0, {{files / "美空雲雀-悲しい酒.mpg"}, files}},
    };
    const int format = lib.settings().songNameFormat;
    for (const Batch& batch : batches) {
        lib.settings().songNameFormat = batch.format;
        const BatchResult result = AddSongBatch(lib, batch.selection);
        if (!result.ran || !result.failures.empty() || result.writeFailed) {
            for (const std::string& line : BatchResultLines(result)) PrintLine(line);
            return kFailed;
        }
    }
    lib.settings().songNameFormat = format;
    PrintUtf8Line("songs: " + std::to_string(lib.allSong().size()));
    return kDone;
}

}  // namespace songdisk::cli
