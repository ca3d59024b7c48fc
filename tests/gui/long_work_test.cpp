// The long commands of the menus (a reorganisation, an import, the health check with its repair,
// a bulk command) run off the window's thread: the window goes on handling events, the grid and
// menus stay locked until the command ends, the command's messages are shown as before by the
// window's thread, and the grid shows what the command changed afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "app/core/library.h"
#include "app/gui/doctor_dialog.h"
#include "app/gui/gui_text.h"
#include "app/gui/main_window.h"
#include "app/gui/qt_prompts.h"
#include "app/gui/song_filter_model.h"
#include "app/gui/song_grid.h"
#include "catalogue/song_events.h"
#include "catalogue/song_table.h"
#include "list_fixture.h"
#include "platform/clock.h"
#include "store/song_operations.h"
#include "test_support.h"
#include "text/big5.h"
#include "text/texts.h"
#include "ui/core/grid_view.h"

namespace songdisk::gui {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::Song;

std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

// Holds the command's thread in its first change of the songs until the window's thread has
// handled a few timer events: a window frozen by the command would never get there.
class SlowObserver final : public SongTableObserver {
public:
    explicit SlowObserver(const std::atomic<int>& ticks) : ticks_(ticks) {}
    void SongsAppended(std::size_t, std::size_t) override { Wait(); }
    void CellChanged(std::size_t, int) override { Wait(); }
    void CatalogueReset() override { Wait(); }

    bool offThread = false;  // a change came from another thread than the window's
    bool windowRan = false;  // and the window's timer fired while it was held there

private:
    void Wait() {
        if (offThread || QThread::currentThread() == qApp->thread()) return;
        offThread = true;
        const int before = ticks_;
        for (int i = 0; i < 300 && ticks_ < before + 3; ++i) std::this_thread::sleep_for(10ms);
        windowRan = ticks_ >= before + 3;
    }
    const std::atomic<int>& ticks_;
};

struct Shown {
    QMessageBox::Icon icon;
    QString text;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << static_cast<int>(s.icon) << ": " << s.text.toStdString();
}

// An Other list line: number, name and singer in their columns.
std::string OtherLine(const std::string& number, const std::string& name,
                      const std::string& singer) {
    auto pad = [](std::string s, std::size_t n) {
        s.resize(std::max(n, s.size()), ' ');
        return s;
    };
    return pad(number, 6) + "F " + pad(name, 31) + "  " + pad(singer, 20) + " T   ";
}

class LongWorkTest : public ::testing::TestWithParam<int> {
public:
    void SetUp() override {
        test::WriteBytes(dir / "song.qj2", "");
        fs::create_directory(dir / "000");
        lib = test::OpenListLibrary<Library>(dir.path(), clock, prompts, 0);
        fs::create_directories(dir / "001");
        for (const auto& [number, name] :
             {std::pair{"00101", "Hello"}, {"00102", "Moon"}, {"00103", "Other"}}) {
            EXPECT_TRUE(AddSong(lib->store(), Song(number, name, "Adele", '2', '4')));
            test::WriteBytes(dir / "001" / (std::string(number) + ".mpg"), "media");
        }
        lib->events().Add(slow);

        MainWindow::Config config;
        config.edition = Edition{true, false, true};  // every menu item
        config.audioOutput = "null";
        config.embedVideo = false;
        config.closingQuestions = false;
        config.chooseFile = [this](bool) -> std::optional<fs::path> { return chosen; };
        window = std::make_unique<MainWindow>(*lib, &prompts, config);
        window->RefreshGrid();
        window->show();
        for (QProgressBar* bar : window->findChildren<QProgressBar*>())
            QObject::connect(bar, &QProgressBar::valueChanged, [this](int value) {
                if (value <= 0 || !prompts.busy()) return;
                progressMoved = true;
                if (WaitWindow* wait = prompts.waitWindow()) {
                    waitShown = true;
                    stopOffered = stopOffered || wait->stopButton() != nullptr;
                }
            });
        operatorTimer.setInterval(5);
        QObject::connect(&operatorTimer, &QTimer::timeout, [this] { Operator(); });
        operatorTimer.start();
    }
    void TearDown() override {
        operatorTimer.stop();
        window.reset();
        lib->events().Remove(slow);
    }

    // What the operator does at each tick of the timer: answers the command's boxes (Yes, OK),
    // takes the folder the chooser starts in, repairs in the report and closes it; and what the
    // window looks like while the command runs.
    void Operator() {
        ++ticks;
        if (prompts.busy()) {
            ++busyTicks;
            if (window->grid().isEnabled() || window->menuBar()->isEnabled()) unlocked = true;
            const SongFilterModel& model = window->model();
            if (model.rowCount() > 0 && model.index(0, SongNumber).data().toString().isEmpty())
                blankWhileBusy = true;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            shown.push_back({box->icon(), box->text()});
            volumeAtBox = Cell(0, Volume);  // what the grid shows behind the box
            if (!prompts.busy()) shownOnWindowThreadCommand = true;
            QAbstractButton* press = box->button(QMessageBox::Yes);
            if (!press) press = box->button(QMessageBox::Ok);
            press->click();
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            static_cast<QDialog*>(files)
                ->accept();  // the library's folder, where the chooser starts
        } else if (auto* doctor = qobject_cast<DoctorDialog*>(modal)) {
            if (!doctor->isEnabled()) return;
            if (!repairClicked) {
                repairClicked = true;
                // Clicked from a timer of its own: this one goes on ticking during the repair.
                QTimer::singleShot(0, doctor->repairButton(), &QPushButton::click);
                return;
            }
            report = doctor->text()->toPlainText();
            doctor->accept();
        }
    }

    QAction* Item(Txt item) { return window->findChild<QAction*>(QString::fromUtf8(TUtf8(item))); }
    QString Cell(int row, int column) {
        return window->model().index(row, column).data().toString();
    }

    test::TempDir dir, src;
    ManualClock clock;
    QtPrompts prompts;
    std::unique_ptr<Library> lib;
    std::atomic<int> ticks{0};
    SlowObserver slow{ticks};
    std::unique_ptr<MainWindow> window;
    std::optional<fs::path> chosen;
    QTimer operatorTimer;

    int busyTicks = 0;
    bool unlocked = false, blankWhileBusy = false, progressMoved = false, waitShown = false,
         stopOffered = false, shownOnWindowThreadCommand = false, repairClicked = false;
    std::vector<Shown> shown;
    QString report, volumeAtBox;
};

struct Case {
    const char* name;
    Txt item;
    std::function<void(LongWorkTest&)> prepare;
    std::vector<Shown> messages;
    bool stoppable;     // the wait window offers to stop it
    bool changesSongs;  // its changes of the songs come from the command's thread
    std::function<void(LongWorkTest&)> check;
};

const QMessageBox::Icon kQuestion = QMessageBox::Question, kInfo = QMessageBox::Information;

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"ReorganiseWholeDisk",
         Txt::MenuReorganise,
         [](LongWorkTest&) {},
         {{kQuestion, Q(T(Txt::ReorgWarning1) + "\n\r" + T(Txt::ReorgWarning2) + "\n\r" +
                        T(Txt::ReorgWarning3) + "\n\r" + T(Txt::ReorgWarning4))},
          {kInfo, Q(Txt::ReorgDone)}},
         false,
         false,
         [](LongWorkTest& t) {
             EXPECT_TRUE(fs::is_directory(t.dir / "500"));  // made afresh, in order
             EXPECT_FALSE(fs::exists(t.dir / "qj_tmp"));
             EXPECT_TRUE(fs::exists(t.dir / "001" / "00102.mpg"));
             EXPECT_EQ(t.window->model().rowCount(), 3);
         }},
        {"ImportOtherList",
         Txt::MenuImportOther,
         [](LongWorkTest& t) {
             test::WriteBytes(t.src / "123457.mpg", "media 6");
             test::WriteBytes(t.src / "54321.dat", "media 5");
             test::WriteBytes(t.src / "list.txt",
                              test::PlainFile({OtherLine("123457", B("小城故事"), B("甲&乙")),
                                               OtherLine("54321", "five", "s")}));
             t.chosen = t.src / "list.txt";
         },
         {{kInfo, Q(Txt::SongsImported)}},
         true,
         true,
         [](LongWorkTest& t) {
             ASSERT_EQ(t.window->model().rowCount(), 5);
             EXPECT_EQ(t.Cell(3, SongName), QString::fromUtf8("小城故事"));
             EXPECT_EQ(t.Cell(4, SongName), QStringLiteral("five"));
             EXPECT_TRUE(fs::exists(t.dir / "001" / "00104.mpg"));
         }},
        {"HealthCheckAndRepair",
         Txt::DoctorMenuItem,
         [](LongWorkTest& t) {
             test::WriteBytes(t.dir / "001" / ".songdisk-tmp.1", "half");
             test::WriteBytes(t.dir / "000" / "M1.txt", "stale");
         },
         {},
         false,
         true,
         [](LongWorkTest& t) {
             EXPECT_TRUE(
                 t.report.startsWith(QString::fromUtf8("已刪除暫存檔: 001/.songdisk-tmp.1\n") +
                                     Q(Txt::DoctorRepairedLists)))
                 << t.report.toStdString();
             EXPECT_FALSE(fs::exists(t.dir / "001" / ".songdisk-tmp.1"));
             EXPECT_EQ(t.window->model().rowCount(), 3);
             EXPECT_EQ(t.Cell(1, SongName), QStringLiteral("Moon"));
         }},
        {"ResetAllVolumes",
         Txt::MenuResetVolumes,
         [](LongWorkTest& t) {
             t.lib->settings().defaultSongVolumn = 12;
             // Shown only in part: the grid filters again by itself afterwards.
             t.window->searchEdit().setText(QStringLiteral("Moon"));
             t.window->RefreshGrid();
         },
         {{kQuestion, Q(Txt::ResetVolumesQuestion)}, {kInfo, Q(Txt::VolumesReset)}},
         false,
         true,
         [](LongWorkTest& t) {
             ASSERT_EQ(t.window->model().rowCount(), 1);
             EXPECT_EQ(t.Cell(0, SongName), QStringLiteral("Moon"));
             const QString reset = Q(TrimRightBlanks(DisplayCellText("C", Volume)));
             EXPECT_EQ(t.Cell(0, Volume), reset);
             EXPECT_EQ(t.volumeAtBox, reset);  // already behind "歌曲音量重設完成!"
             EXPECT_TRUE(fs::exists(t.dir / "001" / "00102C0.mpg"));
         }},
    };
    return cases;
}

TEST_P(LongWorkTest, RunsOffTheWindowsThreadWithTheGridLocked) {
    const Case& c = Cases()[static_cast<std::size_t>(GetParam())];
    c.prepare(*this);
    QAction* item = Item(c.item);
    ASSERT_NE(item, nullptr);
    item->trigger();

    EXPECT_FALSE(prompts.busy());
    EXPECT_GT(busyTicks, 0);
    EXPECT_FALSE(unlocked);
    EXPECT_FALSE(blankWhileBusy);  // the grid shows its cells while the command runs
    EXPECT_FALSE(shownOnWindowThreadCommand);
    EXPECT_EQ(shown, c.messages);
    EXPECT_TRUE(progressMoved);
    EXPECT_TRUE(waitShown);
    EXPECT_EQ(stopOffered, c.stoppable);
    if (c.changesSongs) {
        EXPECT_TRUE(slow.offThread);
        EXPECT_TRUE(slow.windowRan);
    }
    EXPECT_EQ(prompts.waitWindow(), nullptr);
    EXPECT_TRUE(window->grid().isEnabled());
    EXPECT_TRUE(window->menuBar()->isEnabled());
    c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LongWorkTest, ::testing::Range(0, static_cast<int>(Cases().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(Cases()[static_cast<std::size_t>(info.param)].name);
                         });

}  // namespace
}  // namespace songdisk::gui
