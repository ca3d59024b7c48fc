// The bulk commands of the tools menu on the full library (79,920 songs), beyond the start-up:
// each iteration opens a fresh copy of the library with the timer stopped, then runs the
// command once. Resetting the volumes renames every song's media file: its figure is per file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/core/library.h"
#include "app/core/maintenance_commands.h"
#include "app/core/startup.h"
#include "bench_support.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "ui/core/grid_view.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

// Prompts that answer yes.
class YesPrompts final : public Prompts {
public:
    void ShowError(const std::string&) override { ++errors; }
    void ShowWarning(const std::string&) override {}
    void ShowInfo(const std::string&) override {}
    bool AskYesNo(const std::string&) override { return true; }
    void ShowWaitWindow(const std::string&) override {}
    void CloseWaitWindow() override {}
    int errors = 0;
};

// A copy of the full library, opened as the program opens it.
struct OpenCopy {
    SystemClock clock;
    YesPrompts prompts;
    fs::path dir;
    std::unique_ptr<Library> lib;

    explicit OpenCopy(const fs::path& d) : dir(d) {
        const bench::GeneratedDisk& full = bench::FullDisk();
        fs::create_directories(dir / "000");
        bench::Must(CopyFileReplacing(full.dir / "song.qj2", dir / "song.qj2"));
        bench::Must(CopyFileReplacing(full.dir / "singer.bin", dir / "singer.bin"));
        fs::remove(dir / "song.qj2.bak");
        lib = std::make_unique<Library>(dir, Services{clock, prompts});
        if (!OpenLibrary(*lib)) std::abort();
    }
};

template <class Command>
void RunBulk(benchmark::State& state, const std::string& name, Command command) {
    const fs::path dir = bench::FreshDir("bulk-" + name);
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<OpenCopy>(dir);
        state.ResumeTiming();
        const Outcome r = command(*copy->lib);
        benchmark::DoNotOptimize(r.status);
        state.PauseTiming();
        if (!r || copy->prompts.errors) state.SkipWithError("the command failed");
        copy.reset();
        state.ResumeTiming();
    }
    fs::remove_all(dir);
}

void BM_ClearNewMarks(benchmark::State& state) {
    RunBulk(state, "new", [](Library& lib) {
        GridFilter filter;
        return ClearNewSongMarks(lib, filter);
    });
}
void BM_ClearPriorities(benchmark::State& state) {
    RunBulk(state, "priority", ClearSingerPriorities);
}
void BM_RegeneratePhonetic(benchmark::State& state) {
    RunBulk(state, "phonetic", [](Library& lib) {
        lib.settings().pingYing = 1;  // the generated library holds method-0 codes
        return RegeneratePhonetic(lib);
    });
}
void BM_RegenerateStrokes(benchmark::State& state) {
    RunBulk(state, "strokes", RegenerateStrokes);
}
void BM_RejudgeDuets(benchmark::State& state) {
    RunBulk(state, "duets", RejudgeDuets);
}
void BM_ResetVolumesNoMediaFiles(benchmark::State& state) {
    RunBulk(state, "volume", [](Library& lib) {
        lib.settings().defaultSongVolumn = 12;
        return ResetAllVolumes(lib);
    });
}
BENCHMARK(BM_ClearNewMarks)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ClearPriorities)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RegeneratePhonetic)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RegenerateStrokes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RejudgeDuets)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ResetVolumesNoMediaFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every song has a media file; each iteration gives a new default volume, so every file is
// renamed. Items are the files renamed.
void BM_ResetVolumesPerRenamedFile(benchmark::State& state) {
    const fs::path dir = bench::FreshDir("bulk-rename");
    OpenCopy copy(dir);
    Library& lib = *copy.lib;
    for (std::size_t r = 0; r < lib.allSong().size(); ++r) {
        const std::string number(lib.allSong().Cell(r, SongNumber));
        fs::create_directories(dir / number.substr(0, 3));
        bench::Must(WriteFileAtomic(dir / number.substr(0, 3) / (number + ".mpg"), ""));
    }
    int level = 1;
    for (auto _ : state) {
        lib.settings().defaultSongVolumn = level = level % 15 + 1;
        benchmark::DoNotOptimize(ResetAllVolumes(lib).status);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lib.allSong().size()));
    fs::remove_all(dir);
}
BENCHMARK(BM_ResetVolumesPerRenamedFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace songdisk
