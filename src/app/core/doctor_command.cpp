#include "app/core/doctor_command.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "app/core/library.h"
#include "app/core/maintenance_journal.h"
#include "store/media_journal.h"
#include "store/song_operations.h"
#include "app/core/startup.h"
#include "app/core/zr_commands.h"
#include "catalogue/record.h"
#include "intake/add_form.h"
#include "text/big5.h"
#include "catalogue/catalogue_file.h"
#include "lists/list_files.h"
#include "lists/list_rebuild.h"
#include "lists/menu_defaults.h"
#include "maintenance/media_suffixes.h"
#include "platform/files.h"
#include "platform/prompts.h"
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

// A catalogue not yet scrambled (the start-up scrambles it): its records are not rewritten
// here, since the column writes scramble what they write.
bool CatalogueIsPlain(const Library& lib) {
    const std::optional<std::string> bytes = ReadFile(lib.catalogue().Path());
    return bytes && ReadsAsInteger(std::string_view(*bytes).substr(0, std::min<std::size_t>(bytes->size(), 5)));
}

std::string Where(const Library& lib, const fs::path& file) {
    return PlaceText(lib.Root(), file);
}

// A stopped delete, replace or reorganisation, finished as the start-up finishes it: the
// library's directories first, then the catalogue read again and the songs' moves, then the
// lists made from the catalogue.
void FinishMoves(Library& lib) {
    RecoverLibraryMoves(lib);
    ClearAllSong(lib.store());
    bool listsSaved = false;
    if (lib.store().ReadCatalogueAsItIs())
        (void)lib.store().LoadAndSaveLists(  // what it finished is told by the recovery itself
            lib.singerDatabase(), [&] { RecoverSongMoves(lib); }, listsSaved);
}

}  // namespace

const std::vector<JournalFile>& JournalFiles() {
    static const std::vector<JournalFile> journals = {
        {kMediaJournalName, [](Library& lib) { RecoverMediaChange(lib.store()); }},
        {kMovesJournalName, &FinishMoves},
    };
    return journals;
}

std::vector<Finding> CheckJournals(const Library& lib) {
    std::vector<Finding> found;
    for (const JournalFile& journal : JournalFiles()) {
        const fs::path path = lib.Root() / journal.name;
        if (!FileExists(path)) continue;
        const std::optional<std::string> note = ReadFile(path);
        std::string first = note ? note->substr(0, note->find_first_of("\r\n")) : std::string();
        found.push_back({FindingKind::Journal, std::string(journal.name),
                         T(Txt::DoctorJournal) + first, path});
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
        for (const Finding& f : lines) blankNumber = blankNumber || f.what == T(Txt::DoctorBlankNumber);
        Append(found, std::move(lines));
        report.catalogueRead = readFirst ? (!blankNumber && ReadLibrary(lib)) : lib.startupSucceeded();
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
    }

    // The media files.
    Append(found, CheckMedia(root, songs, report.catalogueRead));
    Append(found, CheckJournals(lib));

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
            Append(found, CheckZrIndex(root, images));
        }
    }
    Append(found, CheckMenuFiles(listDir));

    // The settings and the singer database.
    Append(found, CheckSettings(root));
    Append(found, CheckSingerDatabase(root, lib.singerDatabase()));
    prompts.CloseWaitWindow();
    return report;
}

std::vector<std::string> RepairLibrary(Library& lib, const DoctorReport& report) {
    std::vector<std::string> done;
    const fs::path root = lib.Root();
    auto failed = [&](const std::string& where) { done.push_back(T(Txt::DoctorRepairFailed) + where); };

    // A stopped command first: it decides what the media files should be.
    for (const Finding& f : report.findings) {
        if (f.kind != FindingKind::Journal) continue;
        for (const JournalFile& journal : JournalFiles())
            if (f.where == journal.name) {
                // A reorganisation's note may hold the catalogue itself aside.
                if (report.catalogueRead || f.where == kMovesJournalName) {
                    journal.finish(lib);
                    done.push_back(T(Txt::DoctorRepairedJournal) + f.where);
                } else {
                    failed(f.where);
                }
            }
    }
    // What was found beside a stopped command is what that command left half-way: found again
    // once it is finished, not repaired from the look before.
    if (Has(report, FindingKind::Journal)) return done;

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
    if (!suffixes.empty()) SetMediaFileSuffixes(root, suffixes);

    // The fields worked out from the name: only on a catalogue the load check takes as it is,
    // since the column writes go to computed offsets.
    bool listsStale = Has(report, FindingKind::ListDiffers);
    if (Has(report, FindingKind::DerivedFields)) {
        if (Has(report, FindingKind::CatalogueLine) || !report.catalogueRead ||
            CatalogueIsPlain(lib)) {
            failed(kCatalogueName);
        } else {
            const SongTable& songs = lib.allSong();
            std::vector<std::pair<std::size_t, std::string>> strokes, words, codes;
            std::size_t rows = 0;
            std::size_t last = songs.size();
            for (const Finding& f : report.findings) {
                if (f.kind != FindingKind::DerivedFields || !f.row || *f.row >= songs.size()) continue;
                const std::size_t r = *f.row;
                if (r == last) continue;
                last = r;
                ++rows;
                const std::string_view name = songs.Cell(r, SongName);
                strokes.emplace_back(r, std::to_string(StrokeCount(name)));
                words.emplace_back(r, std::to_string(StoredWordCount(WordCount(name))));
                long long songClass = 0;
                if (!ParseInteger(songs.Cell(r, SongClass), songClass)) songClass = 0;
                codes.emplace_back(r, SongNameCode(lib.intakeContext(), name,
                                                     static_cast<int>(songClass)));
            }
            if (StoreColumn(lib.store(), Strokes, strokes) && StoreColumn(lib.store(), NameWords, words) &&
                StoreColumn(lib.store(), PingYing, codes))
                done.push_back(T(Txt::DoctorRepairedDerivedPrefix) + std::to_string(rows) +
                               T(Txt::DoctorRepairedDerivedSuffix));
            else
                failed(kCatalogueName);
            listsStale = true;
        }
    }
    if (listsStale && report.catalogueRead) {
        const fs::path listDir = lib.ListDirectory();
        // The rebuild reads the catalogue as the check read it: a plain one stays plain.
        if ((DirExists(listDir) || CreateDirectories(listDir)) &&
            lib.store().ReadCatalogueAsItIs() && RebuildLists(lib.store())) {
            const auto autolist = ListPath(listDir, listfile::kAutolist);
            if (AutolistEmpty(lib.lists()) && FileExists(autolist)) RemoveFile(autolist);
            done.push_back(T(Txt::DoctorRepairedLists));
        } else {
            failed(PlaceText(root, listDir));
        }
    }
    if (Has(report, FindingKind::MenuMissing)) {
        if (WriteDefaultMenuFiles(lib.ListDirectory()))
            done.push_back(T(Txt::DoctorRepairedMenus));
        else
            failed(PlaceText(root, lib.ListDirectory()));
    }
    if (done.empty()) done.push_back(T(Txt::DoctorNothingRepaired));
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
