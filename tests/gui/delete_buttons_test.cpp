/*
 * Tests the delete confirmation dialog's layout and result, and the main window's deletion paths:
 * 刪除, the Delete key on a grid row, 選刪 for marked rows and 特刪 for special deletion. The fixture
 * builds three songs with media files whose contents are their own numbers, so the checks can tell
 * which file ended up where. The modal confirmation dialog is answered by a zero-delay timer set
 * before the click that opens it. The other questions are answered ahead of time through the
 * scripted prompts.
 */
#include "app/gui/delete_buttons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/core/library.h"
#include "app/gui/main_window.h"
#include "app/gui/song_filter_model.h"
#include "app/gui/song_grid.h"
#include "list_fixture.h"
#include "store/song_operations.h"
#include "text/codec.h"
#include "text/texts.h"

namespace songdisk::gui {
namespace {

namespace fs = std::filesystem;
using test::Song;

TEST(DeleteSongAskFormTest, OneLineAroundTheRedNameAndTheButtonsAroundTheCentre) {
    // The dialog takes the name as Big5 bytes and shows it decoded, as the UTF-8 comparison below
    // shows.
    DeleteSongAskForm form(Big5Literal("月亮代表我的心"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Confirm"));
    EXPECT_EQ(form.label1()->text(), QString::fromUtf8("注意:此動怍會永遠清除["));
    EXPECT_EQ(form.songNameLabel()->text(), QString::fromUtf8("月亮代表我的心"));
    EXPECT_EQ(form.label2()->text(), QString::fromUtf8("]這首歌. 確定要執行?"));
    EXPECT_TRUE(form.label1()->font().bold());
    EXPECT_NE(form.songNameLabel()->styleSheet().indexOf(QStringLiteral("red")), -1);
    // The second label starts 3 pixels right of the name, and the form is 30 pixels wider than the
    // second label's right edge.
    EXPECT_EQ(form.label2()->x(), form.songNameLabel()->x() + form.songNameLabel()->width() + 3);
    EXPECT_EQ(form.width(), form.label2()->x() + form.label2()->width() + 30);
    const int centre = form.width() / 2;
    // The buttons sit 4 pixels either side of the centre: a form 400 wide ends Yes at 196 and
    // starts No at 204.
    EXPECT_EQ(form.yesButton()->x() + form.yesButton()->width(), centre - 4);
    EXPECT_EQ(form.noButton()->x(), centre + 4);
    EXPECT_EQ(form.yesButton()->text(), QStringLiteral("Yes"));
    EXPECT_EQ(form.noButton()->text(), QStringLiteral("No"));
    // Clicks No once exec's loop is running, so exec returns Rejected.
    QTimer::singleShot(0, form.noButton(), &QPushButton::click);
    EXPECT_EQ(form.exec(), QDialog::Rejected);
}

class DeleteButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(t.root() / "001");
        for (const char* number : {"00101", "00102", "00103"}) {
            t.Add(Song(number, std::string("n") + number, "Adele", '2', '4'));
            // Each media file holds its own song number as content.
            test::WriteBytes(t.root() / "001" / (std::string(number) + ".mpg"), number);
        }
        MainWindow::Config config;
        config.audioOutput = "null";
        config.embedVideo = false;
        config.closingQuestions = false;
        window = std::make_unique<MainWindow>(t.lib(), nullptr, config);
        window->RefreshGrid();
    }
    QPushButton* Button(const char* utf8) {
        return window->findChild<QPushButton*>(QString::fromUtf8(utf8));
    }
    // Answers the ask dialog once it is open.
    static void ClickInDialog(const char* button) {
        QTimer::singleShot(0, [button] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<DeleteSongAskForm*>(w))
                    form->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
    }

    test::ListLibrary t;
    std::unique_ptr<MainWindow> window;
};

TEST_F(DeleteButtonsTest, DeleteAsksWithTheDialogAndTheGridLosesTheRow) {
    window->grid().setCurrentIndex(window->model().index(0, SongName));
    ClickInDialog("NoButton");
    Button("刪除")->click();
    // Answering No keeps all three songs.
    EXPECT_EQ(t.lib().allSong().size(), 3u);

    ClickInDialog("YesButton");
    Button("刪除")->click();
    ASSERT_EQ(t.lib().allSong().size(), 2u);
    // Deleting 00101 moves the last song into its place. Row 0 becomes n00103, and its media
    // becomes 00101.mpg, whose content is still "00103".
    EXPECT_EQ(t.lib().allSong().Cell(0, SongName), "n00103");
    EXPECT_EQ(window->model().rowCount(), 2);
    EXPECT_EQ(test::DirContents(t.root() / "001"),
              (std::map<std::string, std::string>{{"00101.mpg", "00103"}, {"00102.mpg", "00102"}}));
    EXPECT_EQ(t.prompts().TextsOf(ScriptedPrompts::Kind::Info).back(), T(Txt::DelDone));
}

TEST_F(DeleteButtonsTest, TheDeleteKeyOnARowIsTheDeleteButton) {
    window->grid().setCurrentIndex(window->model().index(1, SingerName));
    ClickInDialog("NoButton");
    // The Delete key on a grid row opens the same dialog as the button.
    QTest::keyClick(&window->grid(), Qt::Key_Delete);
    EXPECT_EQ(t.lib().allSong().size(), 3u);
    ClickInDialog("YesButton");
    QTest::keyClick(&window->grid(), Qt::Key_Delete);
    ASSERT_EQ(t.lib().allSong().size(), 2u);
    EXPECT_EQ(window->model().rowCount(), 2);
    EXPECT_EQ(t.prompts().TextsOf(ScriptedPrompts::Kind::Info).back(), T(Txt::DelDone));
}

TEST_F(DeleteButtonsTest, DeleteMarkedTakesTheMarkedRows) {
    // Marks row 1 for deletion. The confirmation for 選刪 comes from the scripted prompts, which
    // Answer(true) answers with yes.
    SetDeleteMark(t.lib().store(), 1, true);
    t.prompts().Answer(true);
    Button("選刪")->click();
    ASSERT_EQ(t.lib().allSong().size(), 2u);
    EXPECT_EQ(window->model().rowCount(), 2);
    EXPECT_EQ(t.prompts().TextsOf(ScriptedPrompts::Kind::Info).back(), T(Txt::DelAllDone));
}

TEST_F(DeleteButtonsTest, SpecialDeleteMarksTheCurrentRowAndTheGridShowsIt) {
    // The picture at 000/000.jpg is what special deletion puts in place of a song's media.
    test::WriteBytes(t.root() / "000" / "000.jpg", "picture");
    window->grid().setCurrentIndex(window->model().index(1, SongName));
    t.prompts().Answer(true);
    Button("特刪")->click();
    // The row keeps its place but gets an "X" mark, which the grid shows in front of the song's
    // name.
    EXPECT_EQ(t.lib().allSong().Cell(1, SpecialDelMark), "X");
    EXPECT_EQ(window->model().index(1, SongName).data().toString(), QStringLiteral("Xn00102"));
    EXPECT_EQ(test::ReadBytes(t.root() / "001" / "00102.jpg"), "picture");
    // The media file is removed, and the picture is copied under the song's number.
    EXPECT_FALSE(fs::exists(t.root() / "001" / "00102.mpg"));
}

}  // namespace
}  // namespace songdisk::gui
