// The window during a whole-library song book made from the menu: the book runs off the
// window's thread, so the window keeps being painted. Measured: the longest gap between two
// paints of a widget asking to be painted every 5 ms, from the menu item to the last message.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <chrono>

#include "app/core/library.h"
#include "app/core/startup.h"
#include "app/gui/book_menu.h"
#include "app/gui/qt_prompts.h"
#include "bench_support.h"
#include "platform/clock.h"
#include "platform/office.h"

namespace songdisk::gui {
namespace {

using Clock = std::chrono::steady_clock;

// Counts its paints and the longest time between two of them.
class PaintProbe final : public QWidget {
public:
    double longestGapMs = 0;
    int paints = 0;
    void Reset() {
        last_ = {};
        longestGapMs = 0;
        paints = 0;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const auto now = Clock::now();
        if (last_ != Clock::time_point{})
            longestGapMs = std::max(longestGapMs,
                                    std::chrono::duration<double, std::milli>(now - last_).count());
        last_ = now;
        ++paints;
    }

private:
    Clock::time_point last_{};
};

void BM_SongBookRepaintGap(benchmark::State& state) {
    const auto office = FindOffice();
    if (!office) {
        state.SkipWithError("no LibreOffice");
        return;
    }
    SystemClock clock;
    QtPrompts prompts;
    Library lib(bench::FullDisk().dir, {clock, prompts});
    if (!OpenLibrary(lib)) std::abort();
    PaintProbe window;
    window.resize(400, 300);
    window.show();
    prompts.SetWindow(&window, nullptr);
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &window, [&] { window.update(); });
    repaint.start(5);
    // The closing message ("歌簿產生完成" and the file) is answered at once.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    answer.start(20);
    BookTools tools;
    tools.office = office;
    double seconds = 0;
    for (auto _ : state) {
        QApplication::processEvents();
        window.Reset();
        const auto start = Clock::now();
        const Outcome made = RunBookMenuItem(
            &window, lib, tools, BookKind::All,
            [&](const std::function<void()>& work) { prompts.RunInBackground(work, {}, true); });
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!made) std::abort();
        state.SetIterationTime(seconds);
    }
    state.counters["longest_gap_ms"] = window.longestGapMs;
    state.counters["paints"] = window.paints;
    state.counters["songs"] = static_cast<double>(lib.allSong().size());
}
BENCHMARK(BM_SongBookRepaintGap)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace songdisk::gui
