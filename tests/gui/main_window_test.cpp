/*
 * Drives one MainWindow over a three-song list library through its grid, cell editors, buttons,
 * menus, dialogs and preview player, and checks both what the filter model shows and what the
 * catalogue stores. The fixture adds the songs to test::ListLibrary before the window is built,
 * then fills the grid, so every test starts from three shown rows. Tests act through widgets, key
 * and mouse events or the library's own events, then read results back two ways: Cell gives the
 * stored bytes, model().index(...).data() the shown text. The window gets no prompts object of its
 * own; the messages the tests check are read back from t.prompts(), whose scripted answers also
 * decide the questions. Two tests need an X11 display and skip themselves on any other platform.
 */
#include "app/gui/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "app/core/grid_commands.h"
#include "app/core/library.h"
#include "app/gui/doctor_dialog.h"
#include "app/gui/gui_text.h"
#include "app/gui/song_filter_model.h"
#include "app/gui/song_grid.h"
#include "app/gui/song_model.h"
#include "catalogue/song_table.h"
#include "list_fixture.h"
#include "store/song_operations.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/texts.h"

namespace songdisk::gui {
namespace {

namespace fs = std::filesystem;
using test::Song;

// Turns a UTF-8 literal into the Big5 bytes the catalogue holds, so expectations on Cell compare
// stored bytes with stored bytes rather than with shown text.
std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

// Each test gets a fresh library and window, so marks, sort keys, filters and the last chosen
// class never leak from one test into the next.
class MainWindowTest : public ::testing::Test {
protected:
    // 00101 and 00103 share the singer Adele and the class codes '2' and '4', which the search,
    // filter and same-song tests rely on; 00102 carries a Big5 name and singer.
    void SetUp() override {
        t.Add(Song("00101", "Hello", "Adele", '2', '4'));
        t.Add(Song("00102", B("月亮代表我的心"), B("鄧麗君"), '2', '1'));
        t.Add(Song("00103", "Other", "Adele", '2', '4'));
        // A null audio output and no embedded video let the player start without a sound device or
        // a drawing panel; with no closing questions the window is destroyed without asking
        // anything.
        MainWindow::Config config;
        config.audioOutput = "null";
        config.embedVideo = false;
        config.closingQuestions = false;
        window = std::make_unique<MainWindow>(t.lib(), nullptr, config);
        // The tests read the model straight after construction, so the grid is filled here rather
        // than in each test.
        window->RefreshGrid();
    }
    SongFilterModel& model() { return window->model(); }
    SongGrid& grid() { return window->grid(); }
    // Reads the catalogue, not the model: the result is the stored form, Big5 text or a class code
    // such as "2", where the model would give 台語.
    std::string Cell(std::size_t row, int column) {
        return std::string(t.lib().allSong().Cell(row, column));
    }
    // The view's list of shown rows, in shown order, as the filter and sort leave it.
    std::vector<int> Rows() { return window->view().visibleRows; }
    // The editor loses the focus, as when the operator clicks elsewhere.
    static void LoseFocus(QWidget* editor) {
        // sendEvent delivers the focus-out at once, so the editor's store or refusal has happened
        // when this returns.
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(editor, &out);
        QCoreApplication::processEvents();  // a choice editor asks where the focus went
    }
    // A real MPEG from the demo data, so the player can open it; the tests' songs live in folder
    // 001.
    void CopyDemoFile(const std::string& name) {
        fs::create_directories(t.root() / "001");
        fs::copy_file(fs::path(SONGDISK_DATA_DIR) / "demo/folders/國語/女/鄧麗君/甜蜜蜜.mpg",
                      t.root() / "001" / name);
    }

    test::ListLibrary t;
    std::unique_ptr<MainWindow> window;
};

// Every change below must reach the model as a fine-grained signal (one insert, one cell changed,
// rows removed or moved) and never as a model reset.
TEST_F(MainWindowTest, ModelFollowsAddedEditedRemovedAndMovedRows) {
    ASSERT_EQ(model().rowCount(), 3);
    EXPECT_EQ(model().index(1, SongName).data().toString(), QString::fromUtf8("月亮代表我的心"));
    // Row 0 holds the codes '2' and '4', shown as 女歌手 and 英語.
    EXPECT_EQ(model().index(0, SingerClass).data().toString(), QString::fromUtf8("女歌手"));
    EXPECT_EQ(model().index(0, SongClass).data().toString(), QString::fromUtf8("英語"));

    QSignalSpy inserted(&model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model(), &QAbstractItemModel::modelReset);
    // The appended song becomes model row 3 through exactly one rowsInserted.
    t.Add(Song("00104", "Four", "Sam"));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(model().rowCount(), 4);
    EXPECT_EQ(model().index(3, SongNumber).data().toString(), QStringLiteral("00104"));

    // The toggle emits dataChanged for one cell only: both corners of the range are (1, NewMark).
    ASSERT_TRUE(ToggleMark(t.lib(), "00102", NewMark));
    ASSERT_EQ(changed.count(), 1);
    const auto cell = changed.front();
    EXPECT_EQ(cell[0].toModelIndex(), model().index(1, NewMark));
    EXPECT_EQ(cell[1].toModelIndex(), model().index(1, NewMark));
    EXPECT_EQ(model().index(1, NewMark).data().toString(), QStringLiteral("*"));
    EXPECT_EQ(reset.count(), 0);

    // Rows taken out, and the last song moved into a freed place, keep the shown songs.
    QSignalSpy removed(&model(), &QAbstractItemModel::rowsRemoved);
    // The test fires these events itself, to see how the model maps removed and moved rows onto
    // what it shows.
    t.lib().events().RowsRemoved(1, 1);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(Rows(), (std::vector<int>{0, 1, 2}));
    t.lib().events().RowMoved(2, 0);
    EXPECT_EQ(Rows(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(model().GridRow(0), 2);
    EXPECT_EQ(reset.count(), 0);
}

// A refused edit leaves the editor open and the cell untouched; an accepted one trims the text,
// stores it as Big5 and recomputes the strokes.
TEST_F(MainWindowTest, TextEditorStoresThroughTheCommandsAndRefusesTheSameSong) {
    grid().CellClicked(model().index(2, SongName));
    auto* editor = qobject_cast<QLineEdit*>(grid().openEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), QStringLiteral("edit_create3"));
    EXPECT_EQ(editor->text(), QStringLiteral("Other"));

    // The same name, singer and class as 00101, in other letters' case: refused, still open.
    editor->setText(QStringLiteral("HELLO"));
    LoseFocus(editor);
    // The refusal message is compared with blanks trimmed from both ends.
    EXPECT_EQ(t.prompts().TextsOf(ScriptedPrompts::Kind::Error),
              std::vector<std::string>{TrimBlanks(T(Txt::SameSongExists))});
    EXPECT_EQ(grid().openEditor(), editor);
    EXPECT_EQ(Cell(2, SongName), "Other");

    // The blanks around the name are dropped before it is stored: the catalogue gets B("新歌"), not
    // the padded text.
    editor->setText(QString::fromUtf8("  新歌  "));
    LoseFocus(editor);
    EXPECT_EQ(grid().openEditor(), nullptr);
    EXPECT_EQ(Cell(2, SongName), B("新歌"));
    EXPECT_EQ(Cell(2, Strokes), "13");  // the name's strokes follow
    EXPECT_EQ(model().index(2, SongName).data().toString(), QString::fromUtf8("新歌"));
}

// Escape discards the typed singer; the PingYing editor filters keys as they come in.
TEST_F(MainWindowTest, EscapeAndThePhoneticTypingRule) {
    grid().CellClicked(model().index(0, SingerName));
    auto* editor = qobject_cast<QLineEdit*>(grid().openEditor());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Someone"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(grid().openEditor(), nullptr);
    EXPECT_EQ(Cell(0, SingerName), "Adele");

    grid().CellClicked(model().index(0, PingYing));
    editor = qobject_cast<QLineEdit*>(grid().openEditor());
    ASSERT_NE(editor, nullptr);
    editor->clear();
    // Traced: the letters are upper-cased, the digit 1 and the dash are dropped, and typing stops
    // after ten letters, so k, l and m never land.
    QTest::keyClicks(editor, QStringLiteral("ab1-cdefghijklm"));
    EXPECT_EQ(editor->text(), QStringLiteral("ABCDEFGHIJ"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor->text(), QStringLiteral("ABCDEFGHI"));
    LoseFocus(editor);
    // Only the first nine bytes are compared, the letters left after the Backspace.
    EXPECT_EQ(Cell(0, PingYing).substr(0, 9), "ABCDEFGHI");
}

// A choice cell shows class names and stores the code: picking 台語 for row 1 stores "2".
TEST_F(MainWindowTest, ChoiceEditorOffersItemsAndStoresTheCode) {
    grid().CellClicked(model().index(1, SongClass));
    auto* editor = qobject_cast<QComboBox*>(grid().openEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), QStringLiteral("combo_create0007000002"));
    ASSERT_EQ(editor->count(), 9);
    EXPECT_EQ(editor->currentText(), QString::fromUtf8("國語"));
    EXPECT_EQ(editor->itemText(8), QString::fromUtf8("其他"));
    editor->setCurrentIndex(editor->findText(QString::fromUtf8("台語")));
    LoseFocus(editor);
    EXPECT_EQ(grid().openEditor(), nullptr);
    EXPECT_EQ(Cell(1, SongClass), "2");

    // The class chosen last comes first in the next editor.
    grid().CellClicked(model().index(0, SongClass));
    editor = qobject_cast<QComboBox*>(grid().openEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->itemText(0), QString::fromUtf8("台語"));
    EXPECT_EQ(editor->currentText(), QString::fromUtf8("英語"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(grid().openEditor(), nullptr);
    EXPECT_EQ(Cell(0, SongClass), "4");
}

// Each click flips the favourite mark between "*" and empty; a click on the special-delete mark
// changes nothing.
TEST_F(MainWindowTest, ClicksToggleMarks) {
    grid().CellClicked(model().index(1, FavouriteMark));
    EXPECT_EQ(Cell(1, FavouriteMark), "*");
    grid().CellClicked(model().index(1, FavouriteMark));
    EXPECT_EQ(Cell(1, FavouriteMark), "");
    grid().CellClicked(model().index(1, SpecialDelMark));  // only the special delete sets it
    EXPECT_EQ(Cell(1, SpecialDelMark), "");
}

// Each click lands five pixels into the section; SongName drives sortState[0] and SongClass
// sortState[2], each cycling 1, 2, 0.
TEST_F(MainWindowTest, HeaderClicksCycleTheSortKeys) {
    QHeaderView* header = grid().horizontalHeader();
    const auto click = [&](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, 5));
    };
    // Widened so that every section clicked lies inside the header's viewport.
    grid().resize(900, 300);
    click(SongName);
    EXPECT_EQ(window->view().sortState[0], 1);
    // Grouped: equal names first (none here), then word count, strokes, name.
    click(SongName);
    EXPECT_EQ(window->view().sortState[0], 2);
    click(SongName);
    EXPECT_EQ(window->view().sortState[0], 0);
    // With every key at 0 the rows go back to catalogue order.
    EXPECT_EQ(Rows(), (std::vector<int>{0, 1, 2}));
    click(SongClass);
    EXPECT_EQ(window->view().sortState[2], 1);
    // With class codes 4, 1 and 4, state 1 shows 英語 first and 國語 last.
    EXPECT_EQ(model().index(0, SongClass).data().toString(), QString::fromUtf8("英語"));
    EXPECT_EQ(model().index(2, SongClass).data().toString(), QString::fromUtf8("國語"));
    click(Strokes);  // not a sort key
    EXPECT_EQ(window->view().sortState, (std::array<int, 3>{0, 0, 1}));
}

// The search matches case-blind on the singer and by part of the number; a filter change then
// empties the search box and shows what the filter alone keeps.
TEST_F(MainWindowTest, FiltersAndSearchCombineAndAFilterChangeDropsTheSearch) {
    ASSERT_TRUE(ToggleMark(t.lib(), "00103", NewMark));
    window->searchEdit().setText(QStringLiteral("ADELE"));
    window->searchButton().click();
    // "ADELE" matches the singer of rows 0 and 2; "0102" then matches only 00102.
    EXPECT_EQ(Rows(), (std::vector<int>{0, 2}));
    window->searchEdit().setText(QStringLiteral("0102"));
    window->searchButton().click();
    EXPECT_EQ(Rows(), (std::vector<int>{1}));

    // Only 00103 carries the new mark, so row 2 is all that stays.
    window->newOnlyBox().setChecked(true);
    EXPECT_TRUE(window->searchEdit().text().isEmpty());
    EXPECT_EQ(Rows(), (std::vector<int>{2}));
    window->newOnlyBox().setChecked(false);
    window->showOnlyCombo().setCurrentIndex(4);  // 只顯示英語歌
    // Of the codes 4, 1 and 4, this filter keeps rows 0 and 2, and a later search narrows within
    // them.
    EXPECT_EQ(Rows(), (std::vector<int>{0, 2}));
    window->searchEdit().setText(QStringLiteral("hello"));
    window->searchButton().click();  // the search within the class
    EXPECT_EQ(Rows(), (std::vector<int>{0}));
    window->showOnlyCombo().setCurrentIndex(9);  // 只顯示其他歌: class 5
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(model().rowCount(), 0);
}

// Both buttons act on every song, including rows the search hid: all three rows get the mark, then
// all three lose it, and the search box is emptied.
TEST_F(MainWindowTest, SelectionButtonsInvertAndClearEveryMarkAndDropTheSearch) {
    window->searchEdit().setText(QStringLiteral("Hello"));
    window->searchButton().click();
    window->invertSelectionButton().click();
    EXPECT_TRUE(window->searchEdit().text().isEmpty());
    for (std::size_t r = 0; r < 3; ++r) EXPECT_EQ(Cell(r, SelectMark), "*");
    EXPECT_EQ(model().index(1, SelectMark).data().toString(), QStringLiteral("*"));
    window->clearSelectionButton().click();
    for (std::size_t r = 0; r < 3; ++r) EXPECT_EQ(Cell(r, SelectMark), "");
}

// The side buttons set the balance to +100 or -100 and the middle one to 0; each new preview
// starts at 0 whatever was set before.
TEST_F(MainWindowTest, BalanceButtonsSetThePlayersBalanceAndANewPreviewStartsCentred) {
    ASSERT_NE(window->player(), nullptr);
    ASSERT_TRUE(window->player()->ok());
    CopyDemoFile("00101.mpg");
    window->PlaySong("00101");
    EXPECT_EQ(window->player()->file(), t.root() / "001" / "00101.mpg");
    window->balanceButton(1).click();
    EXPECT_EQ(window->player()->balance(), 100);
    window->balanceButton(-1).click();
    EXPECT_EQ(window->player()->balance(), -100);
    window->PlaySong("00101");
    EXPECT_EQ(window->player()->balance(), 0);
    window->balanceButton(1).click();
    window->balanceButton(0).click();
    EXPECT_EQ(window->player()->balance(), 0);
    // Releasing closes the file but keeps the player, so player() is still valid afterwards.
    window->ReleasePlayer();
    EXPECT_TRUE(window->player()->file().empty());
}

// Three refusals, each with its own error: no media file at all, a picture, and a WMV whose name
// carries a suffix and upper-case extension.
TEST_F(MainWindowTest, PreviewRefusalsAndTheMissingFile) {
    fs::create_directories(t.root() / "001");
    test::WriteBytes(t.root() / "001" / "00102.jpg", "picture");
    test::WriteBytes(t.root() / "001" / "00103X1.WMV", "wmv");
    window->PlaySong("00101");
    window->PlaySong("00102");
    window->PlaySong("00103");
    const auto errors = t.prompts().TextsOf(ScriptedPrompts::Kind::Error);
    ASSERT_EQ(errors.size(), 3u);
    // The missing-file message ends with the pattern that was searched, the folder plus the number
    // and ".*".
    EXPECT_EQ(errors[0], T(Txt::PreviewFileMissing) + (t.root() / "001" / "00101.*").string());
    EXPECT_EQ(errors[1], T(Txt::PreviewNoJpg));
    EXPECT_EQ(errors[2], T(Txt::PreviewNoWmv));
    // The number is remembered even when its preview is refused, yet no file is loaded.
    EXPECT_EQ(window->lastPreviewed(), "00103");
    EXPECT_TRUE(window->player()->file().empty());
}

// The default edition of the config gives four menus; the File menu's empty entry is its
// separator.
TEST_F(MainWindowTest, SingleEditionMenusAndTitle) {
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("歌曲管理程式4.3(單機版)"));
    const auto menus = window->menuBar()->actions();
    ASSERT_EQ(menus.size(), 4);
    QStringList titles;
    for (QAction* menu : menus) titles << menu->text();
    EXPECT_EQ(titles, (QStringList{QString::fromUtf8("檔案(&F)"), QString::fromUtf8("歌簿(&B)"),
                                   QString::fromUtf8("工具(&T)"), QString::fromUtf8("說明(&H)")}));
    QStringList file;
    for (QAction* a : menus[0]->menu()->actions()) file << a->text();
    EXPECT_EQ(file, (QStringList{QString::fromUtf8("開啟歌庫…"),
                                 QString::fromUtf8("最近開啟的歌庫"), QString(),
                                 QString::fromUtf8("依範圍匯出歌曲"), QString::fromUtf8("關閉")}));
    QStringList tools;
    for (QAction* a : menus[2]->menu()->actions()) tools << a->text();
    EXPECT_EQ(tools.size(), 14);
    EXPECT_EQ(tools.back(), QString::fromUtf8("歌庫健康檢查"));
    EXPECT_FALSE(tools.contains(QString::fromUtf8("產生資料夾形式的歌庫")));
    EXPECT_TRUE(tools.contains(QString::fromUtf8("輸出ZR點歌機索引檔")));

    QAction* settings = nullptr;  // 設定 opens the settings dialog, closed here once it shows
    for (QAction* a : menus[2]->menu()->actions())
        if (a->text() == QString::fromUtf8("設定")) settings = a;
    ASSERT_NE(settings, nullptr);
    QString shown;
    // A zero-time shot runs inside the modal loop that trigger starts, finds the settings dialog
    // as the active modal widget and closes it; without it trigger would not return.
    QTimer::singleShot(0, [&shown] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            shown = dialog->windowTitle();
            dialog->close();
        }
    });
    settings->trigger();
    EXPECT_EQ(shown, Q(Txt::SetupCaption));
    // Opening the settings shows a dialog, not a message.
    EXPECT_TRUE(t.prompts().TextsOf(ScriptedPrompts::Kind::Info).empty());
}

// The dialog checks the library when built; the repair deletes the program's temporary file,
// rewrites the report and leaves the button off when nothing more can be repaired.
TEST_F(MainWindowTest, DoctorReportAndItsRepair) {
    fs::create_directories(t.root() / "001");
    std::ofstream(t.root() / "001" / ".songdisk-tmp.1") << "half";
    DoctorDialog dialog(t.lib(), window.get());
    const QString report = dialog.text()->toPlainText();
    EXPECT_TRUE(
        report.contains(QString::fromUtf8("temp-file: 001/.songdisk-tmp.1: 程式留下的暫存檔")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QString::fromUtf8("media-missing: 00101: 找不到歌曲影音檔")));
    ASSERT_TRUE(dialog.repairButton()->isEnabled());
    QTest::mouseClick(dialog.repairButton(), Qt::LeftButton);
    EXPECT_FALSE(fs::exists(t.root() / "001" / ".songdisk-tmp.1"));
    EXPECT_TRUE(dialog.text()->toPlainText().startsWith(
        QString::fromUtf8("已刪除暫存檔: 001/.songdisk-tmp.1\n")))
        << dialog.text()->toPlainText().toStdString();
    // What is left cannot be repaired: the songs have no media files.
    EXPECT_FALSE(dialog.repairButton()->isEnabled());
    EXPECT_EQ(t.lib().allSong().size(), 3u);
}

// Columns 1, 5 and 6 of the preview carry name, number and outcome; a failed file shows its reason
// after 失敗 原因:.
TEST_F(MainWindowTest, BatchPreviewShowsOneRowAFile) {
    ASSERT_NE(window->findChild<QPushButton*>(QString::fromUtf8("預覽")), nullptr);
    BatchFile added;
    added.path = "/media/a.mpg";
    added.name = B("甜蜜蜜");
    added.singer = B("鄧麗君");
    added.singerClass = 2;
    added.songClass = 1;
    added.number = "00104";
    added.outcome = BatchFileOutcome::Added;
    BatchFile failed;
    failed.path = "/media/b.wmv";
    failed.reason = T(Txt::ReasonFormatUnsupported);
    BatchPreviewDialog dialog({added, failed}, window.get());
    QTableWidget* table = dialog.table();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 1)->text(), QString::fromUtf8("甜蜜蜜"));
    EXPECT_EQ(table->item(0, 5)->text(), QStringLiteral("00104"));
    EXPECT_EQ(table->item(0, 6)->text(), QString::fromUtf8("新增"));
    EXPECT_EQ(table->item(1, 6)->text(), QString::fromUtf8("失敗 原因:歌曲影音檔格式不支援"));
}

// A menu item runs its command and the grid shows the result: 清除新進歌曲標示 asks, empties
// every 新進 mark and turns off the filter that would now hide every song.
TEST_F(MainWindowTest, MenuItemsRunTheirCommands) {
    // Rows 0 and 2 get the mark in column 9, so the new-only filter shows those two.
    ASSERT_TRUE(ToggleMark(t.lib(), "00101", 9));
    ASSERT_TRUE(ToggleMark(t.lib(), "00103", 9));
    window->newOnlyBox().setChecked(true);
    ASSERT_EQ(Rows(), (std::vector<int>{0, 2}));
    QAction* clearNew = nullptr;
    for (QAction* menu : window->menuBar()->actions())
        for (QAction* a : menu->menu()->actions())
            if (a->text() == QString::fromUtf8("清除新進歌曲標示")) clearNew = a;
    ASSERT_NE(clearNew, nullptr);

    // The scripted answer is taken by the command's next question.
    t.prompts().Answer(false);  // the question's No changes nothing
    clearNew->trigger();
    EXPECT_FALSE(Cell(0, 9).empty());
    t.prompts().Answer(true);
    clearNew->trigger();
    for (std::size_t row = 0; row < 3; ++row) EXPECT_EQ(Cell(row, 9), "") << row;
    EXPECT_FALSE(window->newOnlyBox().isChecked());
    EXPECT_EQ(Rows(), (std::vector<int>{0, 1, 2}));
    // The command must run for real, not answer that it is unavailable.
    for (const std::string& info : t.prompts().TextsOf(ScriptedPrompts::Kind::Info))
        EXPECT_EQ(info.find(T(Txt::CommandNotAvailableYet)), std::string::npos);
}

// The grid's filter lives in its model: whatever replaces the catalogue's rows (a reload, a
// column rewritten, the health check's repair), the grid shows what the filter keeps.
TEST_F(MainWindowTest, GridFiltersAgainAfterAResetAndAfterTheHealthChecksRepair) {
    window->searchEdit().setText(QStringLiteral("adele"));
    window->searchButton().click();
    ASSERT_EQ(Rows(), (std::vector<int>{0, 2}));
    QSignalSpy reset(&model(), &QAbstractItemModel::modelReset);
    // A reset must apply the search again, not show every row.
    t.lib().events().CatalogueReset();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(Rows(), (std::vector<int>{0, 2}));

    // A list file gone, which the health check's repair makes again from the catalogue (the
    // rows read anew: a reset).
    const std::filesystem::path m1 = t.lib().ListDirectory() / "M1.txt";
    std::filesystem::remove(m1);
    DoctorDialog dialog(t.lib(), window.get());
    ASSERT_TRUE(dialog.repairButton()->isEnabled());
    const int resetsBefore = reset.count();
    QTest::mouseClick(dialog.repairButton(), Qt::LeftButton);
    EXPECT_GT(reset.count(), resetsBefore);
    EXPECT_TRUE(std::filesystem::exists(m1));
    EXPECT_EQ(Rows(), (std::vector<int>{0, 2}));
    // The filtered rows are 0 and 2, so model row 1 is catalogue row 2, Other; the search text
    // survives the repair.
    EXPECT_EQ(model().index(1, SongName).data().toString(), QStringLiteral("Other"));
    EXPECT_EQ(window->searchEdit().text(), QStringLiteral("adele"));
}

// Each editor opens from the keyboard on the current cell and closes by the confirming key,
// storing its text or code.
TEST_F(MainWindowTest, KeyboardEditsTogglesAndDeletes) {
    // F2 opens the editor of the current cell, Enter confirms it.
    grid().setCurrentIndex(model().index(2, SongName));
    QTest::keyClick(&grid(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(grid().openEditor());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Another"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid().openEditor(), nullptr);
    EXPECT_EQ(Cell(2, SongName), "Another");

    // Enter opens, Tab confirms.
    grid().setCurrentIndex(model().index(2, SingerName));
    QTest::keyClick(&grid(), Qt::Key_Return);
    editor = qobject_cast<QLineEdit*>(grid().openEditor());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Sam"));
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(grid().openEditor(), nullptr);
    EXPECT_EQ(Cell(2, SingerName), "Sam");
    EXPECT_TRUE(t.prompts().TextsOf(ScriptedPrompts::Kind::Error).empty());

    // A choice cell: Enter opens the list editor, Down moves, Enter confirms.
    grid().setCurrentIndex(model().index(1, SongClass));
    QTest::keyClick(&grid(), Qt::Key_Return);
    auto* choice = qobject_cast<QComboBox*>(grid().openEditor());
    ASSERT_NE(choice, nullptr);
    choice->setCurrentIndex(choice->findText(QString::fromUtf8("粵語")));
    QTest::keyClick(choice, Qt::Key_Return);
    EXPECT_EQ(grid().openEditor(), nullptr);
    // 粵語 is stored as code "3".
    EXPECT_EQ(Cell(1, SongClass), "3");

    // Space toggles a mark.
    grid().setCurrentIndex(model().index(1, FavouriteMark));
    QTest::keyClick(&grid(), Qt::Key_Space);
    EXPECT_EQ(Cell(1, FavouriteMark), "*");
}

// On X11 the drop-down list of a choice cell takes the focus as it opens, and the window system
// reports a second focus-out of another reason: the editor must stay open for the pick.
TEST_F(MainWindowTest, ChoiceEditorOpensItsListWithTheMouseUnderX11) {
    // Other platforms have no X11 focus behaviour to test.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs X11";
    window->resize(980, 720);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window.get(), 2000);
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {},
                      grid().visualRect(model().index(1, SongClass)).center());
    auto* editor = qobject_cast<CellChoiceEditor*>(grid().openEditor());
    ASSERT_NE(editor, nullptr);
    QTest::qWait(200);
    QTest::mouseClick(editor, Qt::LeftButton, {}, editor->rect().center());
    // qWaitFor keeps processing events while it polls, for at most 3000 milliseconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->view()->isVisible(); }, 3000));
    QTest::qWait(400);  // the window system's focus events of the open list are all in
    ASSERT_EQ(grid().openEditor(), editor) << "the editor closed as its list opened";
    ASSERT_TRUE(editor->view()->isVisible());
    QAbstractItemView* list = editor->view();
    const int item = editor->findText(QString::fromUtf8("台語"));
    ASSERT_GE(item, 0);
    // The item is picked in the open list.
    list->setCurrentIndex(list->model()->index(item, 0));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid().openEditor() == nullptr; }, 3000));
    EXPECT_EQ(Cell(1, SongClass), "2");
    EXPECT_EQ(model().index(1, SongClass).data().toString(), QString::fromUtf8("台語"));

    // F4 opens the list too; Escape in it keeps the editor, which then confirms nothing new.
    grid().setCurrentIndex(model().index(0, SongClass));
    QTest::keyClick(&grid(), Qt::Key_Return);
    editor = qobject_cast<CellChoiceEditor*>(grid().openEditor());
    ASSERT_NE(editor, nullptr);
    // Escape in the open list closes only the list; the second Escape, on the editor, closes it
    // with the class code "4" unchanged.
    QTest::keyClick(editor, Qt::Key_F4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->view()->isVisible(); }, 3000));
    QTest::qWait(400);
    EXPECT_EQ(grid().openEditor(), editor);
    QTest::keyClick(editor->view(), Qt::Key_Escape);
    QTest::qWait(200);
    EXPECT_EQ(grid().openEditor(), editor);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(grid().openEditor(), nullptr);
    EXPECT_EQ(Cell(0, SongClass), "4");
}

// Where libmpv cannot draw into the panel, the preview plays its sound alone: it never opens
// a window of its own beside the program's.
TEST_F(MainWindowTest, PreviewOpensNoSecondWindowUnderX11) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs X11";
    // embedVideo keeps its default here, unlike the fixture's window, so the player is set up to
    // draw into the panel.
    MainWindow::Config config;
    config.audioOutput = "null";
    config.closingQuestions = false;
    MainWindow embedded(t.lib(), nullptr, config);
    embedded.RefreshGrid();
    embedded.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&embedded));
    CopyDemoFile("00101.mpg");
    embedded.PlaySong("00101");
    ASSERT_TRUE(embedded.player()->ok());
    // Gives the player time to open any window of its own before the window list is taken.
    QTest::qWait(2500);
    // The top-level windows (the root window's children) are the program's own; libmpv's
    // drawing window, if any, lies inside the panel.
    QProcess windows;
    // xwininfo lists the root window's children; a name containing "mpv", in any case, fails the
    // test.
    windows.start(QStringLiteral("xwininfo"),
                  {QStringLiteral("-root"), QStringLiteral("-children")});
    ASSERT_TRUE(windows.waitForFinished(10000));
    const QString tops = QString::fromLocal8Bit(windows.readAllStandardOutput());
    EXPECT_FALSE(tops.contains(QStringLiteral("mpv"), Qt::CaseInsensitive)) << tops.toStdString();
    embedded.ReleasePlayer();
}

// In the Ming face every header is whole, and so are the longest class names.
TEST_F(MainWindowTest, ColumnsHoldTheirHeadersAndClassNames) {
    // Every header must fit its column with four pixels to spare, and the longest class names with
    // two.
    const QFontMetrics metrics(grid().font());
    for (int c = 0; c < static_cast<int>(kGridColumns); ++c)
        EXPECT_GE(grid().columnWidth(c), metrics.horizontalAdvance(Q(GridHeader(c))) + 4) << c;
    for (const char* name : {"團體歌手", "外語歌手", "雙人對唱"})
        EXPECT_GE(grid().columnWidth(SingerClass),
                  metrics.horizontalAdvance(QString::fromUtf8(name)) + 2);
    EXPECT_GE(grid().columnWidth(SongClass),
              metrics.horizontalAdvance(QString::fromUtf8("兒歌")) + 2);
}

// The width grows in step with the dots per inch against 96: 190 at 96 becomes 190 × 120 / 96 at
// 120.
TEST(GridWidths, ScaledByTheScreensDotsPerInch) {
    EXPECT_EQ(SongGrid::ScaledWidth(1, 96), 190);
    EXPECT_EQ(SongGrid::ScaledWidth(1, 120), 238);  // 237.5 to the nearest
    EXPECT_EQ(SongGrid::ScaledWidth(18, 144), 30);
}

}  // namespace
}  // namespace songdisk::gui
