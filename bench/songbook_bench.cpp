// The song books of a full disk (79,920 songs, about 8,000 singers), end to end as the menu
// command makes them: the whole-library language book 總歌簿.xls and the singer book
// 歌手歌簿.xls. The language book must be done within 30 s, the singer book within 60 s. The
// converter's share is measured apart: the same book is built in memory and written out as
// flat text (the program's part), then converted by soffice alone (the converter's part).
// Beside the times on the clock, the processor time of the whole (program and converter) and of
// the converter alone: on a machine that others share, those tell what the clock cannot.
// Skipped when soffice is not installed.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "app/core/library.h"
#include "app/core/songbook_commands.h"
#include "app/core/startup.h"
#include "bench_support.h"
#include "catalogue/settings.h"
#include "platform/clock.h"
#include "platform/data_dir.h"
#include "platform/files.h"
#include "platform/office.h"
#include "songbook/book.h"
#include "songbook/orders.h"
#include "text/codec.h"
#include "text/texts.h"
#include "ui/core/grid_view.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Processor seconds (user and system) of this process, or of its ended children.
double CpuSeconds(int who) {
    rusage u{};
    ::getrusage(who, &u);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}
double AllCpuSeconds() {
    return CpuSeconds(RUSAGE_SELF) + CpuSeconds(RUSAGE_CHILDREN);
}

void BookOfFullDisk(benchmark::State& state, BookKind kind) {
    const auto office = FindOffice();
    if (!office) {
        state.SkipWithError("soffice is not installed");
        return;
    }
    // The full disk without selected songs, so that the singer book holds the whole library
    // (with songs selected it holds those alone).
    static const fs::path dir = [] {
        std::vector<SongRecord> records =
            bench::MakeRecords(bench::kFullSongs, bench::kFullSingers);
        for (SongRecord& r : records) r[SelectMark].clear();
        const fs::path d = bench::FreshDir("songbook-full");
        bench::WriteLibrary(d, records);
        return d;
    }();
    ManualClock clock;
    bench::QuietPrompts prompts;
    Library lib(dir, {clock, prompts});
    if (!OpenLibrary(lib)) std::abort();
    BookTools tools;
    tools.office = office;
    const bool singer = kind == BookKind::Singer;
    const std::string fileName = BookFileName(kind);

    double total = 0, program = 0, converter = 0, totalCpu = 0, converterCpu = 0;
    std::size_t pages = 0;
    for (auto _ : state) {
        // End to end, as the menu command runs.
        const auto start = Clock::now();
        const double startCpu = AllCpuSeconds();
        if (!MakeBook(lib, tools, {kind, {}, {}, false})) std::abort();
        total = Since(start);
        totalCpu = AllCpuSeconds() - startCpu;
        state.SetIterationTime(total);

        // The program's part alone: the template, the rows, the book and its flat text.
        const auto mine = Clock::now();
        std::string reason;
        const fs::path templatePath =
            ShippedDataDir() /
            fs::path(Utf8FromBig5(T(singer ? Txt::BookSingerTemplate : Txt::BookSongTemplate)));
        const auto text = FlatTextOf({*office}, templatePath, reason);
        auto book =
            BindBookSheets(*Workbook::Parse(*text),
                           singer ? BookTemplate::Singers : BookTemplate::Songs, lib.settings());
        GridView view;
        GridFilter filter;
        filter.hideSpecialDeleted = true;
        ApplyFilter(view, lib.allSong(), filter);
        const OrderContext ctx{lib.allSong(), lib.collator(), lib.kana()};
        const BookContext bookCtx{lib.allSong(), lib.settings(), lib.kana(), prompts};
        if (singer) {
            SortBySingerBookOrder(ctx, view.visibleRows);
            GenerateSingerBook(*book, bookCtx, view.visibleRows, true,
                               BuildSurnameList(lib.lists().singers, lib.collator()));
        } else {
            SortBySongBookOrder(ctx, view.visibleRows);
            GenerateSongBook(*book, bookCtx, view.visibleRows, {});
        }
        pages = book->pages.size();
        ScratchDirectory scratch;
        const fs::path flat = scratch.path() / "book.fods";
        if (!WriteFileAtomic(flat, book->workbook.Serialize())) std::abort();
        program = Since(mine);

        // The converter's part alone.
        const auto theirs = Clock::now();
        const double theirsCpu = CpuSeconds(RUSAGE_CHILDREN);
        if (ConvertDocument({*office}, flat, scratch.path() / "book.xls", OfficeFormat::Xls))
            std::abort();
        converter = Since(theirs);
        converterCpu = CpuSeconds(RUSAGE_CHILDREN) - theirsCpu;
    }
    state.counters["total_s"] = total;
    state.counters["program_s"] = program;
    state.counters["soffice_s"] = converter;
    state.counters["soffice_share"] = converter / total;
    state.counters["total_cpu_s"] = totalCpu;
    state.counters["soffice_cpu_s"] = converterCpu;
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["songs"] = static_cast<double>(lib.allSong().size());
}

void BM_LanguageBookFullDisk(benchmark::State& state) {
    BookOfFullDisk(state, BookKind::All);
}
void BM_SingerBookFullDisk(benchmark::State& state) {
    BookOfFullDisk(state, BookKind::Singer);
}

BENCHMARK(BM_LanguageBookFullDisk)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_SingerBookFullDisk)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace songdisk
