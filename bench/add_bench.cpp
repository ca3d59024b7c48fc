// Adding songs to a full library: a batch of 1,000 small files added to 78,000 songs, with the
// copies alone timed in the same run so that the work beyond copying shows; and the copy of
// one 1 GiB media file by StoreSong against cp of the same file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "app/core/add_batch.h"
#include "app/core/library.h"
#include "app/core/startup.h"
#include "bench_support.h"
#include "intake/add_form.h"
#include "intake/file_name_format.h"
#include "intake/library_disk.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "store/song_operations.h"
#include "test_support.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using Seconds = std::chrono::duration<double>;

constexpr std::size_t kSongs = 78000;
constexpr std::size_t kSingers = 8000;
constexpr std::size_t kNewSongs = 1000;
constexpr std::size_t kSmallFileBytes = 100 * 1024;
constexpr std::uint64_t kLargeFileBytes = 1ull << 30;

double Since(std::chrono::steady_clock::time_point start) {
    return Seconds(std::chrono::steady_clock::now() - start).count();
}

// A full library, and 1,000 new media files in the folder form 語言/性別/歌手/歌名.mpg
// (format 5), which needs no known singer.
struct BatchFixture {
    fs::path root = bench::FreshDir("add");
    fs::path library = root / "library";
    fs::path media = root / "media";
    fs::path scratch = root / "scratch";
    std::vector<fs::path> files;

    BatchFixture() {
        bench::WriteLibrary(library, bench::MakeRecords(kSongs, kSingers));
        const std::string bytes(kSmallFileBytes, 'm');
        for (std::size_t i = 0; i < kNewSongs; ++i) {
            const fs::path dir = media / "國語" / "男" / ("新歌手" + std::to_string(i % 50));
            fs::create_directories(dir);
            const fs::path file = dir / ("新歌" + std::to_string(10000 + i) + ".mpg");
            bench::Must(WriteFileAtomic(file, bytes));
            files.push_back(file);
        }
    }
    ~BatchFixture() { fs::remove_all(root); }
};

BatchFixture& Batch() {
    static BatchFixture f;
    return f;
}

// Per iteration: a fresh copy of the full library is opened (not timed), the 1,000 files are
// copied alone into a scratch directory on the same drive, then batch-added.
void BM_BatchAdd1000To78000(benchmark::State& state) {
    BatchFixture& f = Batch();
    SystemClock clock;
    bench::QuietPrompts prompts;
    RecordingSoundPlayer sound;
    double batchSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path lib = f.root / "run";
        fs::remove_all(lib);
        fs::remove_all(f.scratch);
        fs::copy(f.library, lib, fs::copy_options::recursive);
        fs::create_directories(f.scratch);
        Library library(lib, {clock, prompts, &sound});
        if (!OpenLibrary(library)) state.SkipWithError("cannot open the library");
        library.settings().songNameFormat = kFormatSingerFoldersFolder;
        // Argument 0 leaves out even the one ".bak" copy of the catalogue that the batch makes
        // before its first song, to show its share.
        StoreTestAccess::Flags(library.store()).backupSuspended = state.range(0) == 0;

        auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < f.files.size(); ++i)
            bench::Must(CopyFileReplacing(f.files[i], f.scratch / (std::to_string(i) + ".mpg")));
        copySeconds += Since(start);
        state.ResumeTiming();

        start = std::chrono::steady_clock::now();
        const BatchResult r = AddSongBatch(library, BatchSelection{{}, f.media});
        batchSeconds += Since(start);
        if (r.successes.size() != kNewSongs) state.SkipWithError("not every song was added");
    }
    const double songs = static_cast<double>(state.iterations() * kNewSongs);
    state.counters["us_per_song"] = batchSeconds / songs * 1e6;
    state.counters["us_copy_per_song"] = copySeconds / songs * 1e6;
    state.counters["us_beyond_copy_per_song"] = (batchSeconds - copySeconds) / songs * 1e6;
}
BENCHMARK(BM_BatchAdd1000To78000)
    ->ArgName("bak")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// One 1 GiB file of real (not sparse) data in the temporary directory, removed at the end.
struct LargeFixture {
    fs::path root = bench::FreshDir("large");
    fs::path source = root / "large.mpg";
    fs::path library = root / "library";

    LargeFixture() {
        std::ofstream out(source, std::ios::binary);
        std::string block(1 << 20, '\0');
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 131 + 7);
        for (std::uint64_t n = 0; n < kLargeFileBytes; n += block.size())
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        out.close();
        bench::WriteLibrary(library, {});
    }
    ~LargeFixture() { fs::remove_all(root); }
};

LargeFixture& Large() {
    static LargeFixture f;
    return f;
}

// Per iteration: the file stored as a song, then copied by cp beside it; each copy is removed
// before the next.
void BM_CopyOneGiB_StoreSongVsCp(benchmark::State& state) {
    LargeFixture& f = Large();
    SystemClock clock;
    bench::QuietPrompts prompts;
    RecordingSoundPlayer sound;
    Library library(f.library, {clock, prompts, &sound});
    if (!OpenLibrary(library)) state.SkipWithError("cannot open the library");
    const fs::path cpTarget = f.root / "cp-copy.mpg";
    const SongRecord record = NewSongRecord("big", "B", 1, "singer", 1, 4, "0");
    const std::string cp = "cp '" + f.source.string() + "' '" + cpTarget.string() + "'";
    // Every copy starts alike: nothing left to write back, and the source read once just
    // before, so that neither copy is the one that brings the source into the page cache
    // (whichever goes first otherwise pays for reading it from the disk).
    const std::string warm = "cat '" + f.source.string() + "' >/dev/null";
    auto settle = [&] {
        ::sync();
        if (std::system(warm.c_str()) != 0) state.SkipWithError("cannot read the source");
    };
    auto removeStored = [&] {
        const std::string number(library.allSong().Cell(library.allSong().size() - 1, SongNumber));
        fs::remove(SongDirectory(library.Root(), number) /
                   FindMediaFile(SongDirectory(library.Root(), number), number));
    };
    double storeSeconds = 0, cpSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        settle();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        if (StoreSong(library.store(), record, f.source) != CopyResult::Copied)
            state.SkipWithError("StoreSong failed");
        storeSeconds += Since(start);

        state.PauseTiming();
        removeStored();
        settle();
        start = std::chrono::steady_clock::now();
        if (std::system(cp.c_str()) != 0) state.SkipWithError("cp failed");
        cpSeconds += Since(start);
        fs::remove(cpTarget);
        state.ResumeTiming();
    }
    const double bytes = static_cast<double>(state.iterations()) * kLargeFileBytes;
    state.counters["StoreSong_MiB_per_s"] = bytes / storeSeconds / (1 << 20);
    state.counters["cp_MiB_per_s"] = bytes / cpSeconds / (1 << 20);
}
BENCHMARK(BM_CopyOneGiB_StoreSongVsCp)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace songdisk
