// The song books of the menu "歌簿" from the command line.
#include <array>

#include "app/cli/arguments.h"
#include "app/cli/cli.h"
#include "app/core/library.h"
#include "app/core/songbook_commands.h"
#include "platform/clock.h"
#include "platform/office.h"

namespace songdisk::cli {
namespace {

struct KindName {
    const char* name;
    BookKind kind;
};
// Maps each KIND argument to its BookKind. kKindList repeats these names for the error message and
// must be kept in step.
constexpr std::array<KindName, 10> kKinds = {{
    {"all", BookKind::All},
    {"new", BookKind::New},
    {"popular", BookKind::Popular},
    {"favourite", BookKind::Favourite},
    {"oldies", BookKind::Oldies},
    {"classic", BookKind::Classic},
    {"selected", BookKind::Selected},
    {"singer", BookKind::Singer},
    {"singer-new", BookKind::SingerNew},
    {"range", BookKind::Range},
}};

constexpr const char* kKindList =
    "all, new, popular, favourite, oldies, classic, selected, singer, singer-new, range";

}  // namespace

int CmdSongbook(const Invocation& inv, ConsolePrompts& prompts) {
    const std::string& name = inv.Arg("KIND");
    BookRequest request;
    bool known = false;
    // The loop does not stop at a match; the names are distinct, so at most one sets the kind.
    for (const KindName& k : kKinds)
        if (name == k.name) {
            request.kind = k.kind;
            known = true;
        }
    if (!known) throw UsageError("沒有 " + name + " 這種歌簿; 歌簿: " + kKindList);
    const std::vector<std::string>& range = inv.Values("--range");
    // Only range takes --range, and it needs exactly two values, each converted by RangeFieldArg.
    // Any other kind given --range is a usage error.
    if (request.kind == BookKind::Range) {
        if (range.size() != 2) throw UsageError("範圍歌簿須有 --range FIRST LAST");
        request.rangeStart = RangeFieldArg(range[0], "FIRST");
        request.rangeEnd = RangeFieldArg(range[1], "LAST");
    } else if (!range.empty()) {
        throw UsageError("--range 只用於 range 歌簿");
    }
    request.pdf = inv.Flag("--pdf");

    SystemClock clock;
    // The library is opened only after every argument is checked, and with Access::Looks.
    Library& lib = CommandLibrary(inv.library, {clock, prompts});
    if (!OpenForCommand(inv, prompts, lib, Access::Looks)) return kFailed;
    BookTools tools;
    tools.office = FindOffice();
    return MakeBook(lib, tools, request) ? kDone : kFailed;
}

}  // namespace songdisk::cli
