/*
 * Builds the ZR jukebox index from the library's catalogue, writes it to the list directory, and
 * loads and applies the ZR settings page. BuildLibraryZrIndex packs the catalogue, settings,
 * phonetic and collation tables and the autolist into zr::ZrSources, together with two lookups: a
 * singer's class from the singer database, and a song number's media file name in Big5.
 * ExportZrIndex makes the directories first, then builds the index, reports each missing media
 * number once, and writes the index, with the wait window open until the write returns.
 */
#include "app/core/zr_commands.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "app/core/library.h"
#include "intake/library_disk.h"
#include "lists/zr_export.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/texts.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

// The SingerClass of each singer of the database by its lower-cased name, the first row of a
// name counting.
std::unordered_map<std::string, int> SingerClasses(const SingerDatabase& database) {
    // emplace leaves an existing key alone, so among rows whose names lower-case alike only the
    // first row's class counts.
    std::unordered_map<std::string, int> classes;
    for (std::size_t i = 0; i < database.size(); ++i) {
        long long code = 0;
        // A class that does not parse as an integer counts as 0, the same value the lookup gives a
        // singer missing from the database.
        if (!ParseInteger(database.classes[i], code)) code = 0;
        classes.emplace(LowerBig5(database.names[i]), static_cast<int>(code));
    }
    return classes;
}

}  // namespace

zr::ZrIndex BuildLibraryZrIndex(const Library& lib, const std::function<void(int)>& progress) {
    const std::unordered_map<std::string, int> classes = SingerClasses(lib.singerDatabase());
    MediaFileIndex media(lib.Root());
    const zr::ZrSources sources{
        lib.allSong(),
        lib.settings(),
        lib.phoneticTable(),
        lib.kana(),
        lib.collator(),
        lib.lists().autolist,
        [&](std::string_view singer) {
            // The name is lower-cased the same way the keys are, so it matches its row whatever
            // its case; an unknown singer gets class 0.
            const auto it = classes.find(LowerBig5(singer));
            return it == classes.end() ? 0 : it->second;
        },
        [&](std::string_view number) {
            // A name that Big5 cannot hold still yields a lossy Big5 form, so each number gets
            // some text. Both lambdas capture locals by reference, so the sources are only usable
            // inside this function.
            const std::string name = media.Find(number);
            const Big5Result big5 = Big5FromUtf8(name);
            return big5.ok ? big5.text : Big5Lossy(name);
        },
    };
    return zr::BuildZrIndex(sources, progress);
}

Outcome ExportZrIndex(Library& lib) {
    Prompts& prompts = lib.prompts();
    const fs::path listDir = lib.ListDirectory();
    prompts.ShowWaitWindow(T(Txt::ZrExportWait));
    // The directories are made before any building, so a failure here stops with nothing built or
    // written; the wait window closes before the error is shown.
    if (const auto failed = zr::MakeZrDirectories(listDir)) {
        prompts.CloseWaitWindow();
        const std::string message =
            T(Txt::ZrCannotMakePrefix) + PathText(*failed) + T(Txt::ZrCannotMakeSuffix);
        prompts.ShowError(message);
        return Outcome::Failed(message);
    }

    const zr::ZrIndex index =
        BuildLibraryZrIndex(lib, [&](int percent) { prompts.SetProgress(percent); });
    // A duet is missing under each of its singers too; its file is reported once.
    std::unordered_set<std::string> reported;
    // Missing files are reported before the write, and the write still goes ahead without those
    // songs.
    for (const std::string& number : index.missingMedia) {
        if (!reported.insert(number).second) continue;
        prompts.ShowError(T(Txt::NotFoundPrefix) +
                          PathText(SongDirectory(lib.Root(), number) /
                                   (number + TUtf8(Txt::ZrMediaAnyExtension))));
    }

    const std::optional<std::string> failed = zr::WriteZrIndex(listDir, index);
    prompts.CloseWaitWindow();
    if (failed) {
        prompts.ShowError(*failed);
        prompts.ShowError(T(Txt::ZrExportIncomplete));
        return Outcome::Failed(T(Txt::ZrExportIncomplete));
    }
    prompts.ShowInfo(T(Txt::ZrExportDone));
    // The index was written, but songs without media were left out, so the result is Partial and
    // not Done.
    if (!index.missingMedia.empty()) return Outcome::Partial(T(Txt::ZrExportDone));
    return Outcome::Done(T(Txt::ZrExportDone));
}

zr::ZrPage LoadZrPage(const Library& lib) {
    return zr::ZrPageFrom(lib.settings(), lib.Root());
}

Outcome ApplyZrPage(Library& lib, const zr::ZrPage& page) {
    if (const auto failed = zr::ApplyZrPage(lib.Root(), page, lib.settings())) {
        lib.prompts().ShowError(*failed);
        return Outcome::Failed(*failed);
    }
    return Outcome::Done();
}

Outcome ZrPageDefaults(Library& lib) {
    return ApplyZrPage(lib, zr::ZrPage{});
}

}  // namespace songdisk
