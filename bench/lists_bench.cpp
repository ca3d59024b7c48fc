// The jukebox list files of a full disk: the start-up rebuild (every song through the lists in
// memory, then every file saved whole) and single singer changes kept in step afterwards.
#include <benchmark/benchmark.h>

#include "app/core/library.h"
#include "bench_support.h"
#include "lists/list_ops.h"
#include "platform/clock.h"
#include "store/song_operations.h"
#include "test_support.h"
#include "text/codec.h"

namespace songdisk {
namespace {

// The start-up rebuild: AllSong filled with every list built in memory, every list file saved
// whole, 3M3.txt written.
void BM_ListsFullRebuild(benchmark::State& state) {
    const bench::GeneratedDisk& d = bench::FullDisk();
    ManualClock clock;
    bench::QuietPrompts prompts;
    std::size_t singers = 0;
    for (auto _ : state) {
        Library lib(d.dir, {clock, prompts});
        (void)RebuildLists(lib.store());
        singers = lib.lists().singers.size();
    }
    state.counters["singers"] = static_cast<double>(singers);
}
BENCHMARK(BM_ListsFullRebuild)->Unit(benchmark::kMillisecond)->Iterations(5);

// Filling AllSong with the lists built in memory alone is BM_FillAllSong.

// Saving every list file whole from memory.
void BM_SaveAllLists(benchmark::State& state) {
    const bench::GeneratedDisk& d = bench::FullDisk();
    ManualClock clock;
    bench::QuietPrompts prompts;
    Library lib(d.dir, {clock, prompts});
    (void)RebuildLists(lib.store());
    for (auto _ : state) {
        bench::Must(SaveAllLists(lib.listContext(), prompts));
        bench::Must(Rewrite3M3From(lib.listContext(), 0));
    }
}
BENCHMARK(BM_SaveAllLists)->Unit(benchmark::kMillisecond)->Iterations(10);

// An opened library for the single changes; its files change as the benchmark runs.
struct OpenDisk {
    bench::GeneratedDisk disk{"lists-changes", bench::kFullSongs, bench::kFullSingers};
    ManualClock clock;
    bench::QuietPrompts prompts;
    Library lib{disk.dir, {clock, prompts}};
    OpenDisk() { (void)RebuildLists(lib.store()); }
};

OpenDisk& Changes() {
    static OpenDisk d;
    return d;
}

// Singers of many songs (the first few singers sing most songs of the generated disk).
const std::string& BusySinger(std::size_t i) {
    return Changes().disk.records[i][SingerName];
}

constexpr const char* kChangedSong = "25001";  // a song in the middle of the catalogue

void ChangeToExisting(benchmark::State& state, bool backup) {
    OpenDisk& d = Changes();
    StoreTestAccess::Flags(d.lib.store()).backupSuspended = !backup;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& singer = BusySinger(1 + (i++ & 1));
        (void)UpdateInAllSong(d.lib.store(), kChangedSong, SingerName, singer);
    }
    StoreTestAccess::Flags(d.lib.store()).backupSuspended = false;
}

// A song moves between two singers that keep other songs.
void BM_SingerChangeToExisting(benchmark::State& state) {
    ChangeToExisting(state, false);
}
BENCHMARK(BM_SingerChangeToExisting)->Unit(benchmark::kMicrosecond);

// The same with the ".bak" copy of the catalogue that every record change makes first.
void BM_SingerChangeToExistingWithBak(benchmark::State& state) {
    ChangeToExisting(state, true);
}
BENCHMARK(BM_SingerChangeToExistingWithBak)->Unit(benchmark::kMicrosecond);

// A song moves to a singer never seen before: the previous new singer loses its only song, so
// each change removes one entry (re-coding the last one) and places a new one.
void BM_SingerChangeToNew(benchmark::State& state) {
    OpenDisk& d = Changes();
    StoreTestAccess::Flags(d.lib.store()).backupSuspended = true;
    const std::string prefix = Big5Literal("新人");
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string singer = prefix + std::to_string(i++ % 100000);
        (void)UpdateInAllSong(d.lib.store(), kChangedSong, SingerName, singer);
    }
    StoreTestAccess::Flags(d.lib.store()).backupSuspended = false;
    if (d.prompts.errors) state.SkipWithError("the lists reported an error");
}
BENCHMARK(BM_SingerChangeToNew)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace songdisk
