#include "app/core/doctor_command.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "app/core/library.h"
#include "app/core/maintenance_journal.h"
#include "app/core/startup.h"
#include "app/core/zr_commands.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/record.h"
#include "intake/add_form.h"
#include "lists/list_files.h"
#include "lists/list_rebuild.h"
#include "lists/menu_defaults.h"
#include "lists/zr_files.h"
#include "maintenance/media_suffixes.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "store/media_journal.h"
#include "store/song_operations.h"
#include "text/big5.h"
#include "text/counts.h"
#include "text/texts.h"

namespace songdisk {

namespace fs = std::filesystem;

namespace {

void Append(std::vector<Finding>& to, std::vector<Finding> from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

bool Has(const DoctorReport& report, FindingKind kind) {
    for (const Finding& f : report.findings)
        if (f.kind == kind) return true;
    return false;
}

// A new folder name in the library for the files of no song: "orphan-media-20261213-054000".
fs::path OrphanFolder(const fs::path& root) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path folder = root / (std::string("orphan-media-") + stamp);
    for (int n = 2; FileExists(folder) || DirExists(folder); ++n)
        folder = root / (std::string("orphan-media-") + stamp + "-" + std::to_string(n));
    return folder;
}

std::string Where(const Library& lib, const fs::path& file) {
    return PlaceText(lib.Root(), file);
}

// True when the catalogue loads as it is: only then are lists written from it.
bool CatalogueLoads(const Library& lib) {
    const std::optional<std::string> bytes = ReadFile(lib.catalogue().Path());
    if (!bytes) return false;
    for (const Finding& f : CheckCatalogueBytes(*bytes))
        if (f.kind == FindingKind::CatalogueLine) return false;
    return true;
}

// A stopped delete, replace or reorganisation, finished as the start-up finishes it: the
// library's directories first, then the catalogue read again and the songs' moves (of a
// catalogue that loads), then the lists made from the catalogue. True when the note is gone
// and was not set aside.
bool FinishMoves(Library& lib) {
    const fs::path note = MovesJournalPath(lib.Root());
    const std::size_t asideBefore = SetAsideMovesNotes(lib.Root()).size();
    RecoverLibraryMoves(lib);
    ClearAllSong(lib.store());
    bool listsSaved = false;
    // The lists are written only from a catalogue that loads, as the start-up writes them.
    if (CatalogueLoads(lib) && lib.store().ReadCatalogueAsItIs())
        (void)lib.store().LoadAndSaveLists(  // what it finished is told by the recovery itself
            lib.singerDatabase(), [&] { return RecoverSongMoves(lib); }, listsSaved);
    return !FileExists(note) && SetAsideMovesNotes(lib.Root()).size() == asideBefore;
}

bool FinishMediaChange(Library& lib) {
    RecoverMediaChange(lib.store());
    return !FileExists(lib.Root() / kMediaJournalName);
}

}  // namespace

const std::vector<JournalFile>& JournalFiles() {
    static const std::vector<JournalFile> journals = {
        {kMediaJournalName, &FinishMediaChange},
        {kMovesJournalName, &FinishMoves},
    };
    return journals;
}

std::vector<Finding> CheckJournals(const Library& lib) {
    std::vector<Finding> found;
    for (const JournalFile& journal : JournalFiles()) {
        const fs::path path = lib.Root() / journal.name;
        if (!FileExists(path)) continue;
        const std::string note = ReadFile(path).value_or(std::string());
        std::string what;
        if (journal.name == std::string_view(kMovesJournalName)) {
            // What finishing will do, or that the note does not fit and is set aside.
            const auto [said, fits] = JudgeMovesNote(lib, note);
            what = said + T(fits ? Txt::DoctorJournalFinishes : Txt::DoctorJournalSetAside);
        } else {
            what =
                ShownText(note.substr(0, std::min<std::size_t>(note.find_first_of("\r\n"), 200)));
        }
        found.push_back(
            {FindingKind::Journal, std::string(journal.name), T(Txt::DoctorJournal) + what, path});
    }
    return found;
}

DoctorReport CheckLibraryHealth(Library& lib, bool readFirst) {
    DoctorReport report;
    Prompts& prompts = lib.prompts();
    std::vector<Finding>& found = report.findings;
    const fs::path root = lib.Root();
    const fs::path listDir = lib.ListDirectory();
    prompts.ShowWaitWindow(T(Txt::DoctorWait));

    // The catalogue.
    const std::optional<std::string> bytes = ReadFile(lib.catalogue().Path());
    if (!bytes) {
        found.push_back({FindingKind::CatalogueMissing, kCatalogueName,
                         T(Txt::DoctorCatalogueMissing), lib.catalogue().Path()});
    } else {
        std::vector<Finding> lines = CheckCatalogueBytes(*bytes);
        bool blankNumber = false;
        for (const Finding& f : lines)
            blankNumber = blankNumber || f.what == T(Txt::DoctorBlankNumber);
        Append(found, std::move(lines));
        report.catalogueRead =
            readFirst ? (!blankNumber && ReadLibrary(lib)) : lib.startupSucceeded();
    }
    if (!readFirst && !report.catalogueRead) report.catalogueRead = !lib.allSong().empty();
    // Without a catalogue the settings and singer.bin are still looked at.
    if (readFirst && !report.catalogueRead) ReadSettingsAndSingers(lib);
    const SongTable& songs = lib.allSong();
    if (report.catalogueRead) {
        Append(found, CheckNumbering(songs));
        Append(found, CheckDerivedFields(songs, lib.intakeContext()));
        Append(found, CheckSameSongs(songs));
        Append(found, CheckControlCharacters(songs));
        Append(found, CheckFieldValues(songs));
    }
    prompts.SetProgress(20);

    // The media files.
    Append(found, CheckMedia(root, songs, report.catalogueRead));
    Append(found, CheckJournals(lib));
    prompts.SetProgress(60);

    // The list, menu and index files.
    if (report.catalogueRead) {
        Append(found, CheckListFiles(listDir, AllListImages(lib.listContext()),
                                     AutolistEmpty(lib.lists())));
        if (HasZrIndex(listDir)) {
            zr::ZrIndex index = BuildLibraryZrIndex(lib);
            std::vector<ZrImage> images;
            images.reserve(index.files.size());
            for (zr::ZrFile& file : index.files)
                images.push_back({std::move(file.path), std::move(file.data)});
            // One finding for the index: it is brought up to date as a whole by the export.
            std::vector<Finding> zr = CheckZrIndex(root, images);
            const auto stale = std::find_if(zr.begin(), zr.end(), [](const Finding& f) {
                return f.kind == FindingKind::ZrStale;
            });
            const fs::path okdata = listDir / zr::kOkdata;
            if (stale != zr.end())
                found.push_back({FindingKind::ZrStale, PlaceText(root, okdata),
                                 T(Txt::DoctorZrStaleCommand), okdata});
            else if (!zr.empty())
                found.push_back({FindingKind::ZrDiffers, PlaceText(root, okdata),
                                 T(Txt::DoctorZrDiffersPrefix) + std::to_string(zr.size()) +
                                     T(Txt::DoctorZrDiffersSuffix),
                                 okdata});
        }
    }
    Append(found, CheckMenuFiles(listDir));
    prompts.SetProgress(90);

    // The settings and the singer database.
    Append(found, CheckSettings(root));
    Append(found, CheckSingerDatabase(root, lib.singerDatabase()));
    prompts.SetProgress(100);
    prompts.CloseWaitWindow();
    prompts.SetProgress(0);
    return report;
}

namespace {

std::vector<std::string> RepairSteps(Library& lib, const DoctorReport& report) {
    Prompts& prompts = lib.prompts();
    std::vector<std::string> done;
    const fs::path root = lib.Root();
    auto failed = [&](const std::string& where) {
        done.push_back(T(Txt::DoctorRepairFailed) + where);
    };

    // A stopped command first: it decides what the media files should be.
    for (const Finding& f : report.findings) {
        if (f.kind != FindingKind::Journal) continue;
        for (const JournalFile& journal : JournalFiles())
            if (f.where == journal.name) {
                // A reorganisation's note may hold the catalogue itself aside.
                if (!report.catalogueRead && f.where != kMovesJournalName) {
                    failed(f.where);
                } else if (journal.finish(lib)) {
                    done.push_back(T(Txt::DoctorRepairedJournal) + f.where);
                } else if (const auto aside = SetAsideMovesNotes(root);
                           !FileExists(f.file) && !aside.empty()) {
                    done.push_back(T(Txt::DoctorJournalSetAsideDone) + Where(lib, aside.back()));
                } else {
                    failed(f.where);
                }
            }
    }
    // What was found beside a stopped command is what that command left half-way: found again
    // once it is finished, not repaired from the look before.
    if (Has(report, FindingKind::Journal)) return done;
    prompts.SetProgress(20);

    fs::path orphans;
    std::vector<MediaSuffix> suffixes;
    for (const Finding& f : report.findings) {
        switch (f.kind) {
            case FindingKind::TempFile:
                if (!FileExists(f.file)) break;  // gone with a stopped command's finish
                if (RemoveFile(f.file))
                    done.push_back(T(Txt::DoctorRemovedTemp) + f.where);
                else
                    failed(f.where);
                break;
            case FindingKind::OrphanMedia: {
                if (!FileExists(f.file)) break;  // gone with a stopped command's finish
                if (orphans.empty()) orphans = OrphanFolder(root);
                const fs::path to = orphans / f.file.parent_path().filename() / f.file.filename();
                if (CreateDirectories(to.parent_path()) && RenameFile(f.file, to))
                    done.push_back(f.where + T(Txt::DoctorMovedOrphanMid) + Where(lib, to));
                else
                    failed(f.where);
                break;
            }
            case FindingKind::MediaSuffix:
                if (f.row && *f.row < lib.allSong().size()) {
                    const SongTable& songs = lib.allSong();
                    suffixes.push_back({std::string(songs.Cell(*f.row, SongNumber)),
                                        std::string(songs.Cell(*f.row, Volume)),
                                        std::string(songs.Cell(*f.row, Channel))});
                    done.push_back(T(Txt::DoctorRepairedSuffix) + f.where);
                }
                break;
            default:
                break;
        }
    }
    prompts.SetProgress(40);
    if (!suffixes.empty()) SetMediaFileSuffixes(root, suffixes);
    prompts.SetProgress(60);

    // A list is written only from a catalogue that loads as it is.
    const bool listsStale = Has(report, FindingKind::ListDiffers);
    if (listsStale && report.catalogueRead && !Has(report, FindingKind::CatalogueLine)) {
        const fs::path listDir = lib.ListDirectory();
        // The rebuild reads the catalogue as the check read it: a plain one stays plain.
        if ((DirExists(listDir) || CreateDirectories(listDir)) &&
            lib.store().ReadCatalogueAsItIs() && RebuildLists(lib.store())) {
            const auto autolist = ListPath(listDir, listfile::kAutolist);
            // An empty autolist.txt that cannot go selects no song.
            if (AutolistEmpty(lib.lists()) && FileExists(autolist)) (void)RemoveFile(autolist);
            done.push_back(T(Txt::DoctorRepairedLists));
        } else {
            failed(PlaceText(root, listDir));
        }
    }
    prompts.SetProgress(90);
    if (Has(report, FindingKind::MenuMissing)) {
        (void)WriteDefaultMenuFiles(lib.ListDirectory());  // what is still missing is found next
        // Said only when every menu file is there now.
        const std::vector<Finding> still = CheckMenuFiles(lib.ListDirectory());
        if (still.empty())
            done.push_back(T(Txt::DoctorRepairedMenus));
        else
            for (const Finding& f : still) failed(f.where);
    }
    if (done.empty()) done.push_back(T(Txt::DoctorNothingRepaired));
    return done;
}

}  // namespace

std::vector<std::string> RepairLibrary(Library& lib, const DoctorReport& report) {
    std::vector<std::string> done = RepairSteps(lib, report);
    lib.prompts().SetProgress(100);
    lib.prompts().SetProgress(0);
    return done;
}

std::string FindingLine(const Finding& f) {
    return std::string(KindName(f.kind)) + ": " + f.where + ": " + f.what;
}

std::vector<std::string> DoctorReportLines(const DoctorReport& report) {
    std::vector<std::string> lines;
    for (const Finding& f : report.findings) lines.push_back(FindingLine(f));
    if (report.Clean())
        lines.push_back(T(Txt::DoctorClean));
    else
        lines.push_back(T(Txt::DoctorFoundPrefix) + std::to_string(report.findings.size()) +
                        T(Txt::DoctorFoundSuffix));
    return lines;
}

}  // namespace songdisk
