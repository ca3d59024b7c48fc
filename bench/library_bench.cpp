// Opening a full library: filling AllSong, the same-song look-up, and the whole start-up
// against the floor of merely reading the catalogue and writing as many list-file bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "app/core/grid_commands.h"
#include "app/core/library.h"
#include "app/core/startup.h"
#include "bench_support.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "store/song_operations.h"
#include "test_support.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/names.h"
#include "ui/core/grid_view.h"

namespace songdisk {
namespace {

using bench::FullDisk;
using bench::kFullSongs;

void BM_FillAllSong(benchmark::State& state) {
    const bench::GeneratedDisk& f = FullDisk();
    SystemClock clock;
    bench::QuietPrompts prompts;
    for (auto _ : state) {
        Library lib(f.dir, {clock, prompts});
        StoreTestAccess::Flags(lib.store()).writesSuspended = true;
        (void)LoadAllSong(lib.store());
        benchmark::DoNotOptimize(lib.allSong().size());
    }
}
BENCHMARK(BM_FillAllSong)->Unit(benchmark::kMillisecond);

// The shared library, filled.
struct Filled {
    SystemClock clock;
    bench::QuietPrompts prompts;
    Library lib{FullDisk().dir, {clock, prompts}};
    Filled() {
        StoreTestAccess::Flags(lib.store()).writesSuspended = true;
        (void)LoadAllSong(lib.store());
    }
};

// One look-up of a song that is not there, indexed: the common case of a batch add.
void BM_FindSameSong(benchmark::State& state) {
    const bench::GeneratedDisk& f = FullDisk();
    Filled filled;
    Library& lib = filled.lib;
    std::size_t i = 0;
    for (auto _ : state) {
        const SongRecord& r = f.records[(i += 7919) % kFullSongs];
        benchmark::DoNotOptimize(
            lib.allSong().FindSameSong(r[SongName], "nobody", "", r[SongClass]));
    }
}
BENCHMARK(BM_FindSameSong);

// The same look-up as one full scan that lower-cases every row.
void BM_FindSameSongFullScan(benchmark::State& state) {
    const bench::GeneratedDisk& f = FullDisk();
    Filled filled;
    const Library& lib = filled.lib;
    std::size_t i = 0;
    for (auto _ : state) {
        const SongRecord& r = f.records[(i += 7919) % kFullSongs];
        const std::string name = LowerBig5(r[SongName]);
        const std::string singer = LowerBig5("nobody");
        int found = -1;
        for (std::size_t row = 0; row < lib.allSong().size() && found < 0; ++row) {
            if (lib.allSong().Cell(row, SongClass) != r[SongClass]) continue;
            if (LowerBig5(lib.allSong().Cell(row, SongName)) != name) continue;
            if (LowerBig5(lib.allSong().Cell(row, SingerName)) == singer)
                found = static_cast<int>(row);
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindSameSongFullScan)->Unit(benchmark::kMillisecond);

void BM_Startup(benchmark::State& state) {
    const bench::GeneratedDisk& f = FullDisk();
    SystemClock clock;
    bench::QuietPrompts prompts;
    for (auto _ : state) {
        Library lib(f.dir, {clock, prompts});
        benchmark::DoNotOptimize(OpenLibrary(lib));
    }
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond);

// A writable copy of the full library, opened.
struct OpenCopy {
    SystemClock clock;
    bench::QuietPrompts prompts;
    std::filesystem::path dir = bench::FreshDir("write");
    std::unique_ptr<Library> lib;
    OpenCopy() {
        std::filesystem::copy(FullDisk().dir, dir,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        lib = std::make_unique<Library>(dir, Services{clock, prompts});
        if (!OpenLibrary(*lib)) std::fputs("cannot open the library copy\n", stderr);
    }
    ~OpenCopy() {
        lib.reset();
        std::filesystem::remove_all(dir);
    }
};

// One record write (a song's volume), its ".bak" copy brought up to date first.
void BM_RecordWrite(benchmark::State& state) {
    OpenCopy open;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t row = (i += 7919) % kFullSongs;
        const CellUpdate u =
            UpdateInAllSong(open.lib->store(), open.lib->allSong().Cell(row, SongNumber), Volume,
                            std::to_string(2 + i % 9));
        if (!u.written) state.SkipWithError("the record was not written");
    }
}
BENCHMARK(BM_RecordWrite)->Unit(benchmark::kMillisecond);

// What each record write cost while the ".bak" copy was a whole copy of the catalogue.
void BM_WholeBakCopy(benchmark::State& state) {
    OpenCopy open;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CopyFileReplacing(open.lib->catalogue().Path(), open.lib->catalogue().BakPath()));
}
BENCHMARK(BM_WholeBakCopy)->Unit(benchmark::kMillisecond);

// Editing a song's name in the grid (`set NUMBER 歌名 NAME`): the same-song check, the record
// with the name's strokes, word count and phonetic code, and the list lines it touches.
void BM_EditSongName(benchmark::State& state) {
    OpenCopy open;
    const std::string prefix = Big5Literal("新歌名");
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t row = (i += 7919) % kFullSongs;
        const std::string number(open.lib->allSong().Cell(row, SongNumber));
        const Outcome done = EditText(*open.lib, number, SongName, prefix + std::to_string(i));
        if (!done) state.SkipWithError("the name was not stored");
    }
}
BENCHMARK(BM_EditSongName)->Unit(benchmark::kMillisecond);

// A click on a song's 最愛 mark (`toggle NUMBER 最愛`).
void BM_ToggleFavourite(benchmark::State& state) {
    OpenCopy open;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t row = (i += 7919) % kFullSongs;
        const std::string number(open.lib->allSong().Cell(row, SongNumber));
        if (!ToggleMark(*open.lib, number, FavouriteMark)) state.SkipWithError("not toggled");
    }
}
BENCHMARK(BM_ToggleFavourite)->Unit(benchmark::kMillisecond);

// `list --sort singer:2`: every song shown, ordered by singer.
void BM_ListSortSinger(benchmark::State& state) {
    OpenCopy open;
    GridView grid;
    for (auto _ : state) {
        ApplyFilter(grid, open.lib->allSong(), {});
        SortVisibleRows(grid, open.lib->allSong(), open.lib->collator(), SortKey::Singer, 2);
        benchmark::DoNotOptimize(grid.visibleRows.data());
    }
}
BENCHMARK(BM_ListSortSinger)->Unit(benchmark::kMillisecond);

// `list --search X`: the search filter over number, name and singer of every song.
void BM_ListSearch(benchmark::State& state) {
    OpenCopy open;
    GridView grid;
    GridFilter filter;
    filter.searchText = Big5Literal("愛");
    for (auto _ : state) {
        ApplyFilter(grid, open.lib->allSong(), filter);
        benchmark::DoNotOptimize(grid.visibleRows.data());
    }
    state.counters["shown"] = static_cast<double>(grid.visibleRows.size());
}
BENCHMARK(BM_ListSearch)->Unit(benchmark::kMillisecond);

// The floor: read the catalogue, and write as many bytes as the start-up writes into the list
// directory, with plain buffered I/O.
void BM_StartupFloor(benchmark::State& state) {
    const bench::GeneratedDisk& f = FullDisk();
    std::uintmax_t listBytes = 0;
    {
        SystemClock clock;
        bench::QuietPrompts prompts;
        Library lib(f.dir, {clock, prompts});
        if (!OpenLibrary(lib)) state.SkipWithError("cannot open the library");
        for (const auto& e : std::filesystem::directory_iterator(f.dir / "000"))
            if (e.is_regular_file()) listBytes += e.file_size();
    }
    const std::string chunk(64 * 1024, 'x');
    const auto out = f.dir / "floor.bin";
    for (auto _ : state) {
        auto data = ReadFile(f.dir / "song.qj2");
        benchmark::DoNotOptimize(data->size());
        std::FILE* fp = std::fopen(out.c_str(), "wb");
        for (std::uintmax_t left = listBytes; left > 0;) {
            const std::size_t n =
                static_cast<std::size_t>(std::min<std::uintmax_t>(left, chunk.size()));
            std::fwrite(chunk.data(), 1, n, fp);
            left -= n;
        }
        std::fclose(fp);
    }
    state.counters["list_bytes"] = static_cast<double>(listBytes);
    std::filesystem::remove(out);
}
BENCHMARK(BM_StartupFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songdisk
