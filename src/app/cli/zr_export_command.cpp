// "輸出ZR點歌機索引檔" from the command line.
#include "app/cli/cli.h"
#include "app/core/library.h"
#include "app/core/zr_commands.h"
#include "platform/clock.h"

namespace songdisk::cli {

// Exit codes come from the export's status: Done and Unchanged both count as success, Partial
// gives kPartlyDone, and every other status gives kFailed. If the library fails to open, the
// export is never tried.
int CmdZrExport(const Invocation& inv, ConsolePrompts& prompts) {
    SystemClock clock;
    Library& lib = CommandLibrary(inv.library, {clock, prompts});
    if (!OpenForCommand(inv, prompts, lib)) return kFailed;
    switch (ExportZrIndex(lib).status) {
        case Status::Done:
        case Status::Unchanged:
            return kDone;
        case Status::Partial:
            return kPartlyDone;
        default:
            return kFailed;
    }
}

}  // namespace songdisk::cli
