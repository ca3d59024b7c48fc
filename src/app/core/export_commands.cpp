/*
 * Runs the two exports of the file menu. Each first refuses output that would land inside the
 * library, showing the problem as an error, then hands the copying to the exchange layer and maps
 * its ExportResult onto an Outcome.
 */
#include "app/core/export_commands.h"

#include "app/core/library.h"
#include "app/core/output_guard.h"
#include "exchange/song_export.h"
#include "platform/prompts.h"
#include "text/texts.h"

namespace songdisk {
namespace {

Outcome Refuse(Prompts& prompts, const std::string& error) {
    prompts.ShowError(error);
    return Outcome::Refused(error);
}

// A clean result is Done with the given message; otherwise at least one copied song makes it
// Partial, and none copied makes it Failed.
Outcome FromResult(const ExportResult& r, const std::string& done) {
    if (r.Clean()) return Outcome::Done(done);
    if (r.copied > 0) return Outcome::Partial(done);
    return Outcome::Failed();
}

}  // namespace

Outcome ExportNewSongs(const Library& lib, const std::filesystem::path& file) {
    // The file and the numbered directories beside it: neither may be the library's own.
    const std::filesystem::path disk = file.has_parent_path() ? file.parent_path() : ".";
    // Both the chosen file and its first numbered directory are checked: out/new.txt gives
    // out/001, and a bare file name is taken relative to ".".
    for (const std::filesystem::path& target : {file, disk / "001"})
        if (const auto problem = OutputIntoLibraryProblem(lib.Root(), target))
            return Refuse(lib.prompts(), *problem);
    const ExportResult r = ExportNewSongsTo(lib.Root(), lib.allSong(), lib.prompts(), file);
    // Songs copied without the catalogue that names them are of no use to the other library.
    if (!r.listWritten) return r.copied > 0 ? Outcome::Partial() : Outcome::Failed();
    return FromResult(r, T(Txt::NewSongsExported));
}

Outcome ExportSongRange(const Library& lib, std::string_view start, std::string_view end) {
    Prompts& prompts = lib.prompts();
    if (const auto error = CheckIndexRange(start, end)) {
        prompts.ShowError(*error);
        return Outcome::Refused(*error);
    }
    // The range is checked and resolved to rows before the folder is asked for, so a bad or empty
    // range never opens the folder dialog.
    const auto rows = FindRangeRows(lib.allSong(), start, end);
    if (!rows) {
        prompts.ShowWarning(T(Txt::NothingInRange));
        return Outcome::Refused(T(Txt::NothingInRange));
    }
    const auto folder = prompts.ChooseFolder(T(Txt::ChooseDirectory), lib.Root());
    if (!folder) return Outcome::Unchanged();
    if (const auto problem = OutputIntoLibraryProblem(lib.Root(), *folder))
        return Refuse(prompts, *problem);
    const ExportResult r = ExportSongRangeTo(lib.Root(), lib.allSong(), prompts, *rows, *folder);
    return FromResult(r, T(Txt::RangeExported));
}

}  // namespace songdisk
