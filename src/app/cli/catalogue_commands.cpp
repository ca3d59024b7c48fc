/*
 * Runs the catalogue-file commands. init builds a library from the shipped data directory, and
 * check hands the library's catalogue to LookAtCatalogue. dump prints every record as one
 * tab-separated line, read either from the library's catalogue or from a file named with FILE.
 * Each returns kDone, or kFailed after its message has gone through prompts.
 */
#include "app/cli/cli.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/catalogue_startup.h"
#include "catalogue/library_init.h"
#include "catalogue/record.h"
#include "catalogue/scramble.h"
#include "platform/clock.h"
#include "platform/data_dir.h"
#include "platform/files.h"
#include "text/lines.h"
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
    std::vector<SongRecord> records;
    if (const auto file = inv.Option("FILE")) {
        // Another catalogue (a backup, another disk's): read as the catalogue is read.
        const std::filesystem::path path = BrowserPath(*file);
        // A missing file and an unreadable one both end in the same cannot-read message.
        auto data = FileExists(path) ? ReadFile(path) : std::nullopt;
        if (!data) {
            prompts.ShowError(T(Txt::CannotReadFile) + PathText(path));
            return kFailed;
        }
        std::vector<std::string> lines = SplitLines(*data);
        // The raw text is freed before the records are built, so it is not held alongside both the
        // lines and the records.
        data.reset();
        // A scrambled file is turned back into plain lines first, so its records split the same
        // way as those read through CatalogueFile.
        UnscrambleIfScrambled(lines);
        records.reserve(lines.size());
        for (const auto& l : lines) records.push_back(SplitRecord(l));
    } else {
        if (!LibraryDirExists(inv, prompts)) return kFailed;
        SystemClock clock;
        CatalogueFile catalogue(inv.library, clock);
        // A missing catalogue gets its own message, separate from one that exists but cannot be
        // read.
        if (!FileExists(catalogue.Path())) {
            prompts.ShowError(MissingCatalogueMessage(inv.library));
            return kFailed;
        }
        auto read = catalogue.ReadRecords();
        if (!read) {
            prompts.ShowError(T(Txt::CatalogueUnreadable) + PathText(catalogue.Path()));
            return kFailed;
        }
        records = std::move(*read);
    }
    // One buffer is reused for every record, and PrintLine converts the Big5 fields to UTF-8.
    std::string line;
    for (const auto& r : records) {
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
