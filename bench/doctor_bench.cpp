// The health check of the full library (79,920 songs, an empty media file each, its lists and
// menus as the start-up writes them): every check, read afresh from the disk each time, as
// songdisk-cli doctor runs it. Healthy: the phonetic codes made again by the program, nothing
// to find; as generated: every song's phonetic code is not its name's, 79,920 findings.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/core/doctor_command.h"
#include "app/core/library.h"
#include "app/core/maintenance_commands.h"
#include "app/core/startup.h"
#include "bench_support.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

// A copy of the full disk with its media files, opened once so that its list files are there.
struct HealthyDisk {
    fs::path dir = bench::FreshDir("doctor");
    explicit HealthyDisk(bool healthy) {
        const bench::GeneratedDisk& full = bench::FullDisk();
        fs::create_directories(dir / "000");
        bench::Must(CopyFileReplacing(full.dir / "song.qj2", dir / "song.qj2"));
        bench::Must(CopyFileReplacing(full.dir / "singer.bin", dir / "singer.bin"));
        bench::WriteMediaFiles(dir, full.records);
        SystemClock clock;
        bench::QuietPrompts prompts;
        Library lib(dir, {clock, prompts});
        if (!OpenLibrary(lib)) std::abort();
        if (healthy && !RegeneratePhonetic(lib)) std::abort();
    }
    ~HealthyDisk() { fs::remove_all(dir); }
};

void Check(benchmark::State& state, bool healthy) {
    const HealthyDisk disk(healthy);
    SystemClock clock;
    bench::QuietPrompts prompts;
    std::size_t findings = 0;
    for (auto _ : state) {
        Library lib(disk.dir, {clock, prompts});
        const DoctorReport report = CheckLibraryHealth(lib, true);
        findings = report.findings.size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["songs"] = static_cast<double>(bench::kFullSongs);
    state.counters["findings"] = static_cast<double>(findings);
}
void BM_DoctorFullLibrary(benchmark::State& state) {
    Check(state, true);
}
BENCHMARK(BM_DoctorFullLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DoctorFullLibraryAsGenerated(benchmark::State& state) {
    Check(state, false);
}
BENCHMARK(BM_DoctorFullLibraryAsGenerated)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace songdisk
