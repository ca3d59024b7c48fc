// The ZR index of a full disk (79,920 songs, about 8,000 singers, every sixth a duet exported
// under each of its singers too), against writing the same files' bytes with plain buffered
// I/O: the ratio says what building the index and putting it in place whole cost on top of
// the writes themselves.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "app/core/library.h"
#include "app/core/startup.h"
#include "app/core/zr_commands.h"
#include "bench_support.h"
#include "intake/library_disk.h"
#include "lists/zr_export.h"
#include "lists/zr_files.h"
#include "lists/zr_menu.h"
#include "platform/clock.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using Seconds = std::chrono::duration<double>;

// The bytes of the index the export writes: its files and menu.zrx.
std::vector<zr::ZrFile> IndexFiles(Library& lib) {
    MediaFileIndex media(lib.Root());
    const zr::ZrSources sources{lib.allSong(),
                                lib.settings(),
                                lib.phoneticTable(),
                                lib.kana(),
                                lib.collator(),
                                lib.lists().autolist,
                                [](std::string_view) { return 0; },
                                [&](std::string_view n) { return media.Find(n); }};
    std::vector<zr::ZrFile> files = zr::BuildZrIndex(sources).files;
    files.push_back({std::string(zr::kMenu), zr::DefaultZrMenuText()});
    return files;
}

// The same bytes written with stdio into dir, each file opened, written and closed.
void WriteBuffered(const fs::path& dir, const std::vector<zr::ZrFile>& files) {
    for (const zr::ZrFile& f : files) {
        std::FILE* out = std::fopen((dir / f.path).c_str(), "wb");
        if (!out) std::abort();
        std::fwrite(f.data.data(), 1, f.data.size(), out);
        std::fclose(out);
    }
}

void BM_ZrExportFullDisk(benchmark::State& state) {
    const bench::GeneratedDisk& d = bench::FullDisk();
    bench::WriteMediaFiles(d.dir, d.records);
    ManualClock clock;
    bench::QuietPrompts prompts;
    Library lib(d.dir, {clock, prompts});
    if (!OpenLibrary(lib)) std::abort();

    const std::vector<zr::ZrFile> files = IndexFiles(lib);
    const fs::path plain = bench::FreshDir("zr-plain");
    for (zr::Split split : zr::kSplits) fs::create_directories(zr::SplitDir(plain, split));
    std::size_t bytes = 0;
    for (const zr::ZrFile& f : files) bytes += f.data.size();

    double exported = 0, buffered = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!ExportZrIndex(lib)) std::abort();
        const auto t1 = std::chrono::steady_clock::now();
        WriteBuffered(plain, files);
        const auto t2 = std::chrono::steady_clock::now();
        exported += Seconds(t1 - t0).count();
        buffered += Seconds(t2 - t1).count();
        state.SetIterationTime(Seconds(t1 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["buffered_ms"] = buffered / n * 1000;
    state.counters["ratio"] = exported / buffered;
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["errors"] = prompts.errors;
    fs::remove_all(plain);
}
BENCHMARK(BM_ZrExportFullDisk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The bytes of the index alone, in memory: the export without its file work.
void BM_ZrBuildFullDisk(benchmark::State& state) {
    const bench::GeneratedDisk& d = bench::FullDisk();
    bench::WriteMediaFiles(d.dir, d.records);
    ManualClock clock;
    bench::QuietPrompts prompts;
    Library lib(d.dir, {clock, prompts});
    if (!OpenLibrary(lib)) std::abort();
    for (auto _ : state) benchmark::DoNotOptimize(IndexFiles(lib));
}
BENCHMARK(BM_ZrBuildFullDisk)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace songdisk
