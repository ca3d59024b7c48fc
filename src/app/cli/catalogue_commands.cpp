#include "app/cli/cli.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/catalogue_startup.h"
#include "catalogue/library_init.h"
#include "platform/clock.h"
#include "platform/data_dir.h"
#include "platform/files.h"
#include "text/texts.h"

namespace songdisk::cli {

int CmdInit(const Invocation& inv, ConsolePrompts& prompts) {
    return InitLibrary(inv.library, ShippedDataDir(), prompts) ? kDone : kFailed;
}

int CmdCheck(const Invocation& inv, ConsolePrompts& prompts) {
    if (!LibraryDirExists(inv, prompts)) return kFailed;
    SystemClock clock;
    CatalogueFile catalogue(inv.library, clock);
    return LookAtCatalogue(catalogue, prompts) ? kDone : kFailed;
}

int CmdDump(const Invocation& inv, ConsolePrompts& prompts) {
    if (!LibraryDirExists(inv, prompts)) return kFailed;
    SystemClock clock;
    CatalogueFile catalogue(inv.library, clock);
    if (!FileExists(catalogue.Path())) {
        prompts.ShowError(MissingCatalogueMessage(inv.library));
        return kFailed;
    }
    auto records = catalogue.ReadRecords();
    if (!records) {
        prompts.ShowError(T(Txt::CatalogueUnreadable) + PathText(catalogue.Path()));
        return kFailed;
    }
    std::string line;
    for (const auto& r : *records) {
        line.clear();
        for (std::size_t f = 0; f < r.size(); ++f) {
            if (f) line += '\t';
            line += r[f];
        }
        PrintLine(line);
    }
    return kDone;
}

}  // namespace songdisk::cli
