// The start window (no library given) and the prompts of the desktop program: a message
// never hides behind the wait window, and a long command runs off the window's thread with
// its progress and a stop button.
#include "app/gui/start_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>

#include "app/gui/qt_prompts.h"
#include "scripted_prompts.h"
#include "test_support.h"
#include "text/codec.h"
#include "text/texts.h"

namespace songdisk::gui {
namespace {

namespace fs = std::filesystem;

QString U(const fs::path& p) {
    return QString::fromStdString(p.string());
}

TEST(StartWindow, OpensOnlyALibraryAndMakesANewOneWhereChosen) {
    test::TempDir dir;
    const fs::path empty = dir.path() / "empty";
    fs::create_directories(empty);
    ScriptedPrompts prompts;
    StartWindow window(prompts);
    QString chosen;
    window.chooseFolder = [&](const QString&) { return chosen; };

    // A folder without a catalogue is refused, and nothing is made in it.
    chosen = U(empty);
    window.OpenFolder();
    EXPECT_EQ(prompts.TextsOf(ScriptedPrompts::Kind::Error),
              std::vector<std::string>{T(Txt::StartNoCatalogue) + empty.string()});
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(fs::is_empty(empty));
    window.OpenFolder();  // the operator cancelled the folder dialog: nothing happens
    chosen.clear();
    window.OpenFolder();
    EXPECT_EQ(prompts.TextsOf(ScriptedPrompts::Kind::Error).size(), 2u);

    // A new library is what songdisk-cli init makes.
    chosen = U(empty);
    window.NewLibrary();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.chosen(), empty);
    EXPECT_TRUE(fs::exists(empty / "song.qj2"));
    EXPECT_TRUE(fs::is_directory(empty / "000"));
    EXPECT_TRUE(fs::exists(empty / "singer.bin"));

    // A folder that holds one already is opened, not made again.
    StartWindow again(prompts);
    again.chooseFolder = [&](const QString&) { return U(empty); };
    again.NewLibrary();
    EXPECT_EQ(prompts.TextsOf(ScriptedPrompts::Kind::Error).back(),
              T(Txt::StartHasCatalogue) + empty.string());
    again.OpenFolder();
    EXPECT_EQ(again.result(), QDialog::Accepted);
}

TEST(StartWindow, RemembersTheLastFiveLibrariesNewestFirst) {
    test::TempDir dir;
    std::vector<fs::path> libraries;
    for (int i = 0; i < 7; ++i) {
        libraries.push_back(dir.path() / ("lib" + std::to_string(i)));
        fs::create_directories(libraries.back());
        test::WriteBytes(libraries.back() / "song.qj2", "");
        RememberLibrary(libraries.back());
    }
    RememberLibrary(libraries[3]);  // opened again: first
    fs::remove_all(libraries[5]);   // gone: left out
    EXPECT_EQ(RecentLibraries(),
              (QStringList{U(libraries[3]), U(libraries[6]), U(libraries[4]), U(libraries[2])}));
    ScriptedPrompts prompts;
    StartWindow window(prompts);
    ASSERT_EQ(window.recentList().count(), 4);
    window.recentList().setCurrentRow(2);
    window.OpenRecent();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.chosen(), libraries[4]);
}

// Answers the next modal box: its title, whether the wait window was gone, its text.
struct BoxWatch {
    QString title, text;
    bool waitGone = false;
    QString button;  // the object name of the button to press; empty for OK

    void Arm(QtPrompts& prompts) {
        QTimer::singleShot(50, qApp, [this, &prompts] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            title = box->windowTitle();
            text = box->text();
            waitGone = prompts.waitWindow() == nullptr;
            QAbstractButton* press = button.isEmpty() ? box->button(QMessageBox::Ok)
                                                      : box->findChild<QPushButton*>(button);
            if (press) press->click();
        });
    }
};

TEST(QtPromptsTest, AMessageClosesTheWaitWindowAndCarriesTheWindowsTitle) {
    QWidget window;
    window.setWindowTitle(QString::fromUtf8("歌曲管理程式4.3(單機版)"));
    QtPrompts prompts;
    prompts.SetWindow(&window, nullptr);
    prompts.ShowWaitWindow(T(Txt::OpeningWait));
    ASSERT_NE(prompts.waitWindow(), nullptr);
    BoxWatch watch;
    watch.Arm(prompts);
    prompts.ShowError(Big5Literal("無法開啟"));
    EXPECT_EQ(watch.title, window.windowTitle());
    EXPECT_EQ(watch.text, QString::fromUtf8("無法開啟"));
    EXPECT_TRUE(watch.waitGone);

    // A written file is named, with a button that opens it.
    std::vector<fs::path> opened;
    prompts.openFile = [&](const fs::path& file) { opened.push_back(file); };
    watch.button = QStringLiteral("openFile");
    watch.Arm(prompts);
    prompts.ShowFileDone(T(Txt::BookDone), "/disk/總歌簿.xls");
    EXPECT_EQ(watch.text, QString::fromUtf8("歌簿產生完成\n/disk/總歌簿.xls"));
    EXPECT_EQ(opened, std::vector<fs::path>{"/disk/總歌簿.xls"});
}

// A command in the background: the locked widgets are disabled, its prompts are shown by the
// window's thread, its progress moves in the wait window, and the stop button stops it.
TEST(QtPromptsTest, ABackgroundCommandShowsItsProgressAndStops) {
    QWidget window, grid(&window);
    QtPrompts prompts;
    prompts.SetWindow(&window, nullptr);
    std::atomic<int> steps{0};
    bool gridLocked = false, stopShown = false;
    int shownProgress = -1;
    QTimer::singleShot(300, [&] {
        gridLocked = !grid.isEnabled();
        WaitWindow* wait = prompts.waitWindow();
        if (!wait || !wait->stopButton()) return;
        stopShown = true;
        shownProgress = wait->progress()->value();
        wait->stopButton()->click();
    });
    BoxWatch watch;
    std::thread::id worker;
    prompts.RunInBackground(
        [&] {
            worker = std::this_thread::get_id();
            prompts.ShowWaitWindow(T(Txt::BookOutputWait));
            for (int i = 0; i < 1000 && !prompts.CancelRequested(); ++i) {
                prompts.SetProgress(std::min(i, 100));
                ++steps;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            watch.Arm(prompts);
            prompts.ShowInfo(T(Txt::BookStopped));
        },
        {&grid}, true);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_TRUE(gridLocked);
    EXPECT_TRUE(stopShown);
    EXPECT_GT(shownProgress, 0);
    EXPECT_LT(steps.load(), 1000);  // stopped
    EXPECT_TRUE(watch.waitGone);
    EXPECT_EQ(watch.text, QString::fromUtf8("歌簿輸出已停止, 沒有寫入檔案"));
    EXPECT_TRUE(grid.isEnabled());
    EXPECT_FALSE(prompts.busy());
    EXPECT_FALSE(prompts.CancelRequested());
}

}  // namespace
}  // namespace songdisk::gui
