// Importing another library's catalogue: 10,000 songs with small media files merged into a
// library of 60,000, with the copies alone timed in the same run so that the work beyond
// copying shows per song.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/core/import_commands.h"
#include "app/core/library.h"
#include "app/core/startup.h"
#include "bench_support.h"
#include "intake/library_disk.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/sound.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using Seconds = std::chrono::duration<double>;

constexpr std::size_t kSongs = 60000;
constexpr std::size_t kSingers = 8000;
constexpr std::size_t kImported = 10000;
constexpr std::size_t kSmallFileBytes = 8 * 1024;

double Since(std::chrono::steady_clock::time_point start) {
    return Seconds(std::chrono::steady_clock::now() - start).count();
}

// The library of 60,000, and the other library: 10,000 songs of names the first does not
// hold, each with its media file in its numbered directory.
struct ImportFixture {
    fs::path root = bench::FreshDir("import");
    fs::path library = root / "library";
    fs::path other = root / "other";
    fs::path scratch = root / "scratch";
    std::vector<fs::path> files;

    ImportFixture() {
        bench::WriteLibrary(library, bench::MakeRecords(kSongs, kSingers));
        std::vector<SongRecord> records = bench::MakeRecords(kImported, kSingers / 4);
        for (std::size_t i = 0; i < records.size(); ++i)
            records[i][SongName] = "Imported " + std::to_string(i);
        bench::WriteLibrary(other, records);
        const std::string bytes(kSmallFileBytes, 'm');
        for (const SongRecord& r : records) {
            const fs::path file = SongDirectory(other, r[SongNumber]) / (r[SongNumber] + ".mpg");
            fs::create_directories(file.parent_path());
            bench::Must(WriteFileAtomic(file, bytes));
            files.push_back(file);
        }
    }
    ~ImportFixture() { fs::remove_all(root); }
};

ImportFixture& Fixture() {
    static ImportFixture f;
    return f;
}

// Per iteration: a fresh copy of the library is opened (not timed), the 10,000 media files
// are copied alone into a scratch directory on the same drive, then the catalogue imported
// (argument 1: in the word-count order).
void BM_Import10000Into60000(benchmark::State& state) {
    ImportFixture& f = Fixture();
    SystemClock clock;
    bench::QuietPrompts prompts;
    RecordingSoundPlayer sound;
    double importSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path lib = f.root / "run";
        fs::remove_all(lib);
        fs::remove_all(f.scratch);
        fs::copy(f.library, lib, fs::copy_options::recursive);
        fs::create_directories(f.scratch);
        Library library(lib, {clock, prompts, &sound});
        if (!OpenLibrary(library)) state.SkipWithError("cannot open the library");

        auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < f.files.size(); ++i)
            bench::Must(CopyFileReplacing(f.files[i], f.scratch / (std::to_string(i) + ".mpg")));
        copySeconds += Since(start);
        state.ResumeTiming();

        start = std::chrono::steady_clock::now();
        const Outcome r = state.range(0) ? ImportQj2File(library, f.other / "song.qj2", true)
                                         : ImportCatalogueFile(library, f.other / "song.qj2");
        importSeconds += Since(start);
        if (r.status != Status::Done || library.allSong().size() != kSongs + kImported)
            state.SkipWithError("not every song was imported");
    }
    const double songs = static_cast<double>(state.iterations() * kImported);
    state.counters["us_per_song"] = importSeconds / songs * 1e6;
    state.counters["us_copy_per_song"] = copySeconds / songs * 1e6;
    state.counters["us_beyond_copy_per_song"] = (importSeconds - copySeconds) / songs * 1e6;
}
BENCHMARK(BM_Import10000Into60000)
    ->ArgName("by_words")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
}  // namespace songdisk
