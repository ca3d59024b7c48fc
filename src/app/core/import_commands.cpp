#include "app/core/import_commands.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "app/core/add_batch.h"
#include "app/core/library.h"
#include "app/core/output_guard.h"
#include "exchange/song_lists.h"
#include "intake/file_name_format.h"
#include "intake/library_disk.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "songbook/orders.h"
#include "store/song_operations.h"
#include "text/big5.h"
#include "text/counts.h"
#include "text/lines.h"
#include "text/phonetic.h"
#include "text/texts.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

// What a look-up of a song's media file found: the file to take, or the file of that name
// that may not be taken in (with its fault), or nothing at all.
struct MediaLookup {
    std::optional<fs::path> media;
    std::optional<fs::path> refused;
    MediaFault fault = MediaFault::Missing;
};

// The entries of the folders an import reads its media from, each folder listed once and its
// names kept sorted: a list of ten thousand songs in one folder is looked up ten thousand
// times. Only a file that MediaFileFault accepts is taken.
class MediaFolders {
public:
    // The first name, in byte order, that begins with the prefix and may be taken in: the
    // numbered directories of a library, where a song's file is its number and more.
    MediaLookup ByPrefix(const fs::path& dir, const std::string& prefix) {
        return Look(dir, prefix,
                    [&](const std::string& n) { return n.compare(0, prefix.size(), prefix) == 0; });
    }
    // The file of exactly that name, or, for a name without a media extension, that name with
    // one ("00108" finds "00108.mpg", never "00108.txt" or "001080.mpg").
    MediaLookup ByName(const fs::path& dir, const std::string& name) {
        return Look(dir, name, [&](const std::string& n) { return NamesMediaFile(n, name); });
    }

private:
    template <typename Matches>
    MediaLookup Look(const fs::path& dir, const std::string& prefix, Matches matches) {
        MediaLookup found;
        if (prefix.empty()) return found;  // would take any file of the folder
        auto [it, added] = names_.try_emplace(dir);
        if (added) {
            std::error_code ec;
            for (fs::directory_iterator d(dir, ec), end; !ec && d != end; d.increment(ec))
                it->second.push_back(d->path().filename().string());
            std::sort(it->second.begin(), it->second.end());
        }
        const std::vector<std::string>& names = it->second;
        for (auto n = std::lower_bound(names.begin(), names.end(), prefix);
             n != names.end() && n->compare(0, prefix.size(), prefix) == 0; ++n) {
            if (!matches(*n)) continue;
            const auto fault = MediaFileFault(dir / *n);
            if (!fault) {
                found.media = dir / *n;
                return found;
            }
            if (!found.refused) {
                found.refused = dir / *n;
                found.fault = *fault;
            }
        }
        return found;
    }

    std::map<fs::path, std::vector<std::string>> names_;
};

bool AnyControlCharacter(const SongRecord& record) {
    return std::any_of(record.begin(), record.end(),
                       [](const std::string& f) { return HasControlCharacter(f); });
}

// One import run: the adding state, the progress, the counts and how it ended.
class ImportRun {
public:
    ImportRun(Library& lib, std::size_t lines)
        : lib_(lib),
          prompts_(lib.prompts()),
          lines_(lines),
          adding_(lib.events(), BatchKind::Adding) {
        prompts_.SetProgress(0);
        // One ".bak" copy keeps the catalogue as it was before the import.
        backup_.emplace(lib.store());
        if (!backup_->ok()) failed_ = true;
    }
    ImportRun(const ImportRun&) = delete;
    ImportRun& operator=(const ImportRun&) = delete;

    // Before line `index` (counted from 0, `done` lines so far): false once the import stopped.
    bool Next(std::size_t done) {
        if (stopped_) return false;
        if (prompts_.CancelRequested()) {
            Stop(done, Txt::ReasonOperatorStopped);
            return false;
        }
        prompts_.SetProgress(static_cast<int>((done + 1) * 100 / std::max<std::size_t>(lines_, 1)));
        return true;
    }

    // A line that could not be taken (reported, or silently skipped as the list wants).
    void Failed(const std::string& message) {
        if (!message.empty()) prompts_.ShowError(message);
        failed_ = true;
    }

    bool Present(const SongRecord& r) const {
        const SongTable& songs = lib_.allSong();
        if (lib_.settings().isSameSongNameBeSameSong) return songs.FindSongByName(r[SongName]) >= 0;
        return songs.FindSameSong(r[SongName], r[SingerName], "", r[SongClass]) >= 0;
    }

    // Takes one song whose media file was found: unless the library holds it, stores it.
    void Take(std::size_t lineIndex, SongRecord record, const fs::path& media) {
        if (AnyControlCharacter(record)) {
            Failed(T(Txt::ImportControlPrefix) + std::to_string(lineIndex + 1) +
                   T(Txt::ImportControlSuffix));
            return;
        }
        if (Present(record)) return;
        const CopyResult stored = StoreSong(lib_.store(), std::move(record), media);
        if (stored == CopyResult::Copied)
            ++imported_;
        else
            Stop(lineIndex, CopyFailureReason(stored));
    }

    Outcome Finish() {
        prompts_.SetProgress(0);
        if (stopped_) {
            prompts_.ShowError(stopMessage_);
            return imported_ > 0 ? Outcome::Partial(stopMessage_) : Outcome::Failed(stopMessage_);
        }
        const std::string done = T(Txt::SongsImported);
        prompts_.ShowInfo(done);
        if (!failed_) return Outcome::Done(done);
        return imported_ > 0 ? Outcome::Partial(done) : Outcome::Failed(done);
    }

private:
    void Stop(std::size_t lineIndex, Txt reason) {
        stopped_ = true;
        stopMessage_ = T(Txt::ImportStoppedPrefix) + std::to_string(lineIndex + 1) +
                       T(Txt::ImportStoppedMid) + T(reason) + T(Txt::ImportStoppedCount) +
                       std::to_string(imported_) + T(Txt::ImportStoppedCountSuffix);
    }

    Library& lib_;
    Prompts& prompts_;
    std::size_t lines_;
    BatchScope adding_;
    std::optional<Store::OneBackup> backup_;
    std::size_t imported_ = 0;
    bool failed_ = false;
    bool stopped_ = false;
    std::string stopMessage_;
};

// The lines of an import file; nothing, after the error, when it cannot be read.
std::optional<std::vector<std::string>> ReadLines(Prompts& prompts, const fs::path& file) {
    const std::optional<std::string> data = ReadFile(file);
    if (!data) {
        prompts.ShowError(T(Txt::CannotReadFile) + PathText(file));
        return std::nullopt;
    }
    return SplitLines(*data);
}

Outcome RefusedWith(Prompts& prompts, const std::string& error) {
    prompts.ShowError(error);
    return Outcome::Refused(error);
}

// "第3行: 歌曲影音檔格式不支援: /x/00103.txt": a line whose file may not be taken in.
std::string RefusedLineMessage(std::size_t lineIndex, const MediaLookup& found) {
    return T(Txt::ImportLinePrefix) + std::to_string(lineIndex + 1) + T(Txt::ImportLineSuffix) +
           MediaFaultMessage(found.fault, *found.refused);
}

// The import proper of a checked catalogue (lines unscrambled).
Outcome ImportCatalogueLines(Library& lib, const fs::path& file, std::vector<std::string> lines,
                             CatalogueLayout layout, bool byWords) {
    if (byWords) SortByCatalogueLineOrder(lines, lib.collator());
    const fs::path sourceRoot = file.parent_path();
    MediaFolders folders;
    ImportRun run(lib, lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (!run.Next(k)) break;
        SongRecord record = ImportedRecord(lines[k], layout);
        if (record[SongNumber].empty()) continue;
        record[NewMark] = "*";
        const std::string dirName = record[SongNumber].substr(0, 3);
        const MediaLookup found = folders.ByPrefix(sourceRoot / dirName, record[SongNumber]);
        if (!found.media) {
            run.Failed(found.refused
                           ? RefusedLineMessage(k, found)
                           : T(Txt::NotFoundPrefix) +
                                 PathText(sourceRoot / dirName / record[SongNumber]) + ".*");
            continue;
        }
        // Sorted lines no longer carry their line numbers: a stop names the count instead.
        run.Take(k, std::move(record), *found.media);
    }
    return run.Finish();
}

// The record of a song of a foreign list: the counts and the phonetic code worked out from
// its name (the phonetic code also for Japanese songs).
SongRecord ForeignRecord(const Library& lib, const ForeignSong& song) {
    SongRecord r{};
    r[SongName] = StoredField(SongName, song.name);
    r[PingYing] = StoredField(
        PingYing, PhoneticCode(song.name, lib.settings().pingYing, lib.phoneticTable()));
    r[NameWords] = std::to_string(StoredWordCount(WordCount(song.name)));
    r[SingerName] = StoredField(SingerName, song.singer);
    r[SingerClass] = std::to_string(song.singerClass);
    r[SongClass] = std::to_string(song.songClass);
    r[Strokes] = StoredField(Strokes, std::to_string(StrokeCount(song.name)));
    r[NewMark] = "*";
    return r;
}

}  // namespace

Outcome ImportCatalogueFile(Library& lib, const fs::path& file) {
    Prompts& prompts = lib.prompts();
    auto lines = ReadLines(prompts, file);
    if (!lines) return Outcome::Refused();
    if (!CatalogueLayoutProblem(*lines, CatalogueLayout::Qj))
        return ImportCatalogueLines(lib, file, std::move(*lines), CatalogueLayout::Qj, false);
    UnscrambleImported(*lines);
    if (const auto problem = CatalogueLayoutProblem(*lines, CatalogueLayout::Qj2)) {
        prompts.ShowError(*problem);
        return RefusedWith(prompts, T(Txt::ImportNotQjOrQj2));
    }
    return ImportCatalogueLines(lib, file, std::move(*lines), CatalogueLayout::Qj2, false);
}

Outcome ImportQj2File(Library& lib, const fs::path& file, bool byWords) {
    Prompts& prompts = lib.prompts();
    auto lines = ReadLines(prompts, file);
    if (!lines) return Outcome::Refused();
    UnscrambleImported(*lines);
    if (const auto problem = CatalogueLayoutProblem(*lines, CatalogueLayout::Qj2))
        return RefusedWith(prompts, *problem);
    return ImportCatalogueLines(lib, file, std::move(*lines), CatalogueLayout::Qj2, byWords);
}

namespace {

// A line of a foreign list: its song, where its media file was looked for, and what to say
// when none was found (nothing: passed over without a word).
struct ForeignLine {
    ForeignSong song;
    MediaLookup found;
    std::string missing;
};

// The songs of a foreign list taken in, line by line; read gives a line's song, or nothing for
// a line without a song name.
template <class Problem, class Read>
Outcome ImportForeignList(Library& lib, const fs::path& file, Problem problemOf, Read read) {
    Prompts& prompts = lib.prompts();
    const auto lines = ReadLines(prompts, file);
    if (!lines) return Outcome::Refused();
    if (const auto problem = problemOf(*lines)) return RefusedWith(prompts, *problem);
    MediaFolders folders;
    ImportRun run(lib, lines->size());
    for (std::size_t k = 0; k < lines->size(); ++k) {
        if (!run.Next(k)) break;
        if ((*lines)[k].empty()) continue;
        const std::optional<ForeignLine> line = read((*lines)[k], file.parent_path(), folders);
        if (!line) continue;
        if (!line->found.media) {
            run.Failed(line->found.refused ? RefusedLineMessage(k, line->found) : line->missing);
            continue;
        }
        run.Take(k, ForeignRecord(lib, line->song), *line->found.media);
    }
    return run.Finish();
}

}  // namespace

Outcome ImportJetKtvFile(Library& lib, const fs::path& file) {
    return ImportForeignList(
        lib, file, JetKtvListProblem,
        [](const std::string& text, const fs::path& listFolder,
           MediaFolders& folders) -> std::optional<ForeignLine> {
            JetKtvSong line = ReadJetKtvLine(text);
            if (line.song.name.empty()) return std::nullopt;
            const std::optional<fs::path> path = JetKtvMediaPath(listFolder, line.mediaPath);
            return ForeignLine{std::move(line.song),
                               path ? folders.ByName(path->parent_path(), path->filename().string())
                                    : MediaLookup{},
                               T(Txt::NotFoundPrefix) + ShownText(line.mediaPath)};
        });
}

Outcome ImportOtherFile(Library& lib, const fs::path& file) {
    return ImportForeignList(
        lib, file, OtherListProblem,
        [](const std::string& text, const fs::path& listFolder,
           MediaFolders& folders) -> std::optional<ForeignLine> {
            OtherSong line = ReadOtherLine(text);
            if (line.song.name.empty()) return std::nullopt;
            const std::optional<fs::path> name = OtherMediaName(line.mediaNumber);
            // This list's missing files are passed over without a word; a file that may not be
            // taken in is named.
            return ForeignLine{std::move(line.song),
                               name ? folders.ByName(listFolder, name->string()) : MediaLookup{},
                               {}};
        });
}

Outcome ConvertSonglist(Prompts& prompts, const fs::path& in,
                        const std::function<std::optional<fs::path>()>& chooseOut,
                        const fs::path& libraryRoot) {
    const auto lines = ReadLines(prompts, in);
    if (!lines) return Outcome::Refused();
    const std::vector<std::string> converted = ConvertSonglistLines(*lines);
    const std::optional<fs::path> out = chooseOut();
    if (!out) return Outcome::Unchanged();
    if (const auto problem = OutputIntoLibraryProblem(libraryRoot, *out))
        return RefusedWith(prompts, *problem);
    if (!WriteFileAtomic(*out, JoinLinesCrLf(converted))) {
        const std::string error = CannotWriteMessage(*out);
        prompts.ShowError(error);
        return Outcome::Failed(error);
    }
    prompts.ShowInfo(T(Txt::SonglistConverted));
    return Outcome::Done(T(Txt::SonglistConverted));
}

Outcome JetKtvFromFolder(const Library& lib) {
    Prompts& prompts = lib.prompts();
    const std::optional<fs::path> folder =
        prompts.ChooseFolder(T(Txt::ChooseDirectory), lib.Root());
    if (!folder) return Outcome::Unchanged();
    if (!prompts.AskYesNo(T(Txt::JetKtvFolderQuestionPrefix) + PathText(*folder) +
                          T(Txt::JetKtvFolderQuestionSuffix)))
        return Outcome::Unchanged();
    std::vector<std::string> lines;
    for (const fs::path& file : FilesUnder(*folder)) {
        if (!IsMediaExtension(file.extension().string())) continue;
        const std::optional<std::string> path = WindowsFormOfPath(file, prompts);
        if (!path) continue;  // reported: Big5 cannot hold the path
        const ParsedFileName parsed = ParseMediaFileName(*path, lib.settings(), lib.singerPicker(),
                                                         lib.singerDatabase(), prompts);
        JetKtvEntry entry;
        entry.name = parsed.name;
        entry.wordCount = WordCount(parsed.name);
        entry.singer = parsed.singer;
        entry.singerClassName = T(static_cast<Txt>(static_cast<int>(Txt::SingerClass1) +
                                                   std::clamp(parsed.singerClass, 1, 6) - 1));
        entry.songClassName = T(static_cast<Txt>(static_cast<int>(Txt::SongClass1) +
                                                 std::clamp(parsed.songClass, 1, 9) - 1));
        std::tie(entry.drive, entry.path) = SplitDrive(*path);
        lines.push_back(JetKtvLine(lines.size(), entry));
    }
    if (lines.empty()) {
        prompts.ShowWarning(T(Txt::NoMediaFilesFound));
        return Outcome::Refused(T(Txt::NoMediaFilesFound));
    }
    const fs::path out = lib.Root() / "JETKTV.txt";
    if (const auto problem = OutputIntoLibraryProblem(lib.Root(), out))
        return RefusedWith(prompts, *problem);
    if (!WriteFileAtomic(out, JoinLinesCrLf(lines))) {
        const std::string error = CannotWriteMessage(out);
        prompts.ShowError(error);
        return Outcome::Failed(error);
    }
    const std::string done = PathText(out) + T(Txt::JetKtvWrittenSuffix);
    prompts.ShowInfo(done);
    return Outcome::Done(done);
}

}  // namespace songdisk
