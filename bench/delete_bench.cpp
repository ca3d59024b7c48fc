// Deleting a song from the middle of the full library (79,920 songs, each with its media file)
// and reorganising the whole library disk. The delete's figure beside the move of one media
// file, which is the part the disk decides: BM_MoveOneMediaFile times that move alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/core/delete_commands.h"
#include "app/core/library.h"
#include "app/core/reorganise_commands.h"
#include "app/core/startup.h"
#include "bench_support.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

class QuietYes final : public Prompts {
public:
    void ShowError(const std::string&) override { ++errors; }
    void ShowWarning(const std::string&) override {}
    void ShowInfo(const std::string&) override {}
    bool AskYesNo(const std::string&) override { return true; }
    void ShowWaitWindow(const std::string&) override {}
    void CloseWaitWindow() override {}
    int errors = 0;
};

// A copy of the full library with an empty media file for every song, opened.
struct FullWithMedia {
    SystemClock clock;
    QuietYes prompts;
    fs::path dir;
    std::unique_ptr<Library> lib;

    explicit FullWithMedia(const std::string& name) : dir(bench::FreshDir(name)) {
        const bench::GeneratedDisk& full = bench::FullDisk();
        fs::create_directories(dir / "000");
        bench::Must(CopyFileReplacing(full.dir / "song.qj2", dir / "song.qj2"));
        bench::Must(CopyFileReplacing(full.dir / "singer.bin", dir / "singer.bin"));
        bench::WriteMediaFiles(dir, full.records);
        lib = std::make_unique<Library>(dir, Services{clock, prompts});
        if (!OpenLibrary(*lib)) std::abort();
    }
    ~FullWithMedia() { fs::remove_all(dir); }
};

void BM_DeleteMiddleSong(benchmark::State& state) {
    FullWithMedia disk("delete-middle");
    Library& lib = *disk.lib;
    // The first record change of a run copies the whole catalogue to ".bak"; later ones patch it.
    bench::Must(
        DeleteSong(lib, std::string(lib.allSong().Cell(lib.allSong().size() / 2, SongNumber))));
    for (auto _ : state) {
        const std::string number(lib.allSong().Cell(lib.allSong().size() / 2, SongNumber));
        if (!DeleteSong(lib, number)) state.SkipWithError("the delete failed");
    }
    if (disk.prompts.errors) state.SkipWithError("an error was shown");
}
BENCHMARK(BM_DeleteMiddleSong)->Unit(benchmark::kMillisecond)->Iterations(20);

// The one move every delete of a middle song makes: the last song's file into the deleted
// song's directory (and back, so that each iteration moves one file twice: halve the figure).
void BM_MoveOneMediaFile(benchmark::State& state) {
    const fs::path dir = bench::FreshDir("move-one");
    fs::create_directories(dir / "999");
    fs::create_directories(dir / "500");
    bench::Must(WriteFileAtomic(dir / "999" / "99980.mpg", ""));
    for (auto _ : state) {
        bench::Must(RenameFile(dir / "999" / "99980.mpg", dir / "500" / "50040.mpg"));
        bench::Must(RenameFile(dir / "500" / "50040.mpg", dir / "999" / "99980.mpg"));
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_MoveOneMediaFile)->Unit(benchmark::kMicrosecond);

// Items: the songs of the library.
void BM_ReorganiseWholeLibrary(benchmark::State& state) {
    FullWithMedia disk("reorganise");
    Library& lib = *disk.lib;
    for (auto _ : state) {
        if (!ReorganiseLibrary(lib)) state.SkipWithError("the reorganisation failed");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lib.allSong().size()));
}
BENCHMARK(BM_ReorganiseWholeLibrary)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace songdisk
