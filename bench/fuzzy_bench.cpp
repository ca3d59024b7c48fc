// The similar-name search over a catalogue of 79,920 songs, one search a run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench_support.h"
#include "catalogue/song_table.h"
#include "intake/fuzzy_find.h"

namespace songdisk {
namespace {

void BM_FuzzyFindSongs(benchmark::State& state) {
    SongTable songs;
    for (const SongRecord& record : bench::MakeRecords(79920, 5000)) {
        SongRow row;
        std::copy(record.begin(), record.end(), row.begin());
        songs.Append(std::move(row));
    }
    const std::string name(songs.Cell(40000, SongName));
    bench::QuietPrompts prompts;
    for (auto _ : state) benchmark::DoNotOptimize(FuzzyFindSongs(songs, name, prompts));
}
BENCHMARK(BM_FuzzyFindSongs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songdisk
