// One step of the search filter in the desktop program over the full library: the visible rows
// rebuilt from the search text, the model reset and the grid's rows on screen painted again.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <clocale>
#include <memory>

#include "app/core/library.h"
#include "app/core/startup.h"
#include "app/gui/song_filter_model.h"
#include "app/gui/song_grid.h"
#include "app/gui/song_model.h"
#include "bench_support.h"
#include "platform/clock.h"
#include "text/codec.h"

namespace songdisk::gui {
namespace {

struct OpenGrid {
    SystemClock clock;
    bench::QuietPrompts prompts;
    std::unique_ptr<Library> lib;
    GridView view;
    std::unique_ptr<SongModel> songs;
    std::unique_ptr<SongFilterModel> model;
    std::unique_ptr<SongGrid> grid;

    OpenGrid() {
        lib = std::make_unique<Library>(bench::FullDisk().dir, Services{clock, prompts});
        if (!OpenLibrary(*lib)) std::abort();
        songs = std::make_unique<SongModel>(*lib);
        model = std::make_unique<SongFilterModel>(*lib, view, *songs);
        grid = std::make_unique<SongGrid>(*lib, *model);
        grid->resize(980, 520);
        grid->show();
        model->SetFilter({});
        QApplication::processEvents();
    }
};

OpenGrid& Grid() {
    static OpenGrid g;
    return g;
}

// The search texts alternate, as a keystroke adds or removes a character.
void Search(benchmark::State& state, std::string a, std::string b) {
    OpenGrid& g = Grid();
    GridFilter filter;
    bool first = true;
    for (auto _ : state) {
        filter.searchText = first ? a : b;
        first = !first;
        g.model->SetFilter(filter);
        g.grid->viewport()->repaint();
        benchmark::DoNotOptimize(g.model->rowCount());
    }
}

void BM_SearchKeystrokeLatin(benchmark::State& state) {
    Search(state, "a", "ab");
}
BENCHMARK(BM_SearchKeystrokeLatin)->Unit(benchmark::kMillisecond);

void BM_SearchKeystrokeChinese(benchmark::State& state) {
    Search(state, Big5Literal("愛"), Big5Literal("我愛"));
}
BENCHMARK(BM_SearchKeystrokeChinese)->Unit(benchmark::kMillisecond);

void BM_SearchKeystrokeNumber(benchmark::State& state) {
    Search(state, "012", "0123");
}
BENCHMARK(BM_SearchKeystrokeNumber)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace songdisk::gui

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
