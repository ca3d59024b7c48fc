#include <string>

#include "app/cli/cli.h"
#include "app/core/library.h"
#include "app/core/startup.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/settings.h"
#include "intake/file_name_format.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace songdisk::cli {
namespace {

// The known singers as the program has them after start-up. With a catalogue that is the
// whole start-up (the picker then also holds the singers of the catalogue's songs); without
// one, the settings and singer.bin alone, so that names can be tried on a directory of media
// files before any catalogue exists.
bool LoadKnownSingers(const Invocation& inv, Prompts& prompts, Library& lib) {
    if (FileExists(inv.library / kCatalogueName))
        return OpenForCommand(inv, prompts, lib, Access::Looks);
    LoadSettingsAndSingers(lib);
    if (inv.format) lib.settings().songNameFormat = *inv.format;
    return true;
}

}  // namespace

int CmdParseName(const Invocation& inv, ConsolePrompts& prompts) {
    if (!LibraryDirExists(inv, prompts)) return kFailed;
    const auto path = WindowsFormOfPath(BrowserPath(inv.Arg("PATH")), prompts);
    if (!path) return kFailed;
    SystemClock clock;
    Library& lib = CommandLibrary(inv.library, {clock, prompts});
    if (!LoadKnownSingers(inv, prompts, lib)) return kFailed;
    const ParsedFileName parsed = ParseMediaFileName(*path, lib.settings(), lib.singerPicker(),
                                                     lib.singerDatabase(), prompts);
    if (parsed.formBroken) return kFailed;
    PrintLine("name: " + parsed.name);
    PrintLine("singer: " + parsed.singer);
    PrintLine("singer-class: " + std::to_string(parsed.singerClass));
    PrintLine("song-class: " + std::to_string(parsed.songClass));
    PrintLine(std::string("recognised: ") + (parsed.recognised ? "yes" : "no"));
    return kDone;
}

}  // namespace songdisk::cli
