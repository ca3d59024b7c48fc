// The add area and the settings dialog in the main window: "新增" shows the new song however
// the filters were set, and the format labels follow the settings dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "app/core/library.h"
#include "app/gui/add_area.h"
#include "app/gui/basic_settings_page.h"
#include "app/gui/main_window.h"
#include "app/gui/settings_dialog.h"
#include "app/gui/song_filter_model.h"
#include "list_fixture.h"
#include "text/codec.h"
#include "text/texts.h"

namespace songdisk::gui {
namespace {

namespace fs = std::filesystem;
using test::Song;

// Widgets hold QString, so widget text is compared against this.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

class AddWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both songs are by the same singer with the same class pair, so the filters set in the
        // first test can hide them together.
        t.Add(Song("00101", "Hello", "Adele", '2', '4'));
        t.Add(Song("00102", "Other", "Adele", '2', '4'));
        // Writes a singer.bin into the library root before the window opens.
        test::WriteBytes(t.root() / "singer.bin", std::string(33, '#') + "\r\n");
        MainWindow::Config config;
        // A null audio output, no embedded video and no closing questions let the window run in
        // tests without a player or prompts on exit.
        config.audioOutput = "null";
        config.embedVideo = false;
        config.closingQuestions = false;
        window = std::make_unique<MainWindow>(t.lib(), nullptr, config);
        // Fills the grid's model from the library before any row counts are read.
        window->RefreshGrid();
    }
    template <class T>
    T* Named(const char* utf8Name) {
        for (T* w : window->findChildren<T*>())
            if (w->objectName() == U(utf8Name)) return w;
        return nullptr;
    }

    test::ListLibrary t;
    test::TempDir src;
    std::unique_ptr<MainWindow> window;
};

TEST_F(AddWindowTest, AddedSongIsShownWhateverTheFilters) {
    test::WriteBytes(src / "a.mpg", "media");
    window->showOnlyCombo().setCurrentIndex(4);  // English songs only
    window->specialDeletedOnlyBox().setChecked(true);
    // The two filters together leave no rows visible.
    EXPECT_EQ(window->model().rowCount(), 0);

    AddArea& area = window->addArea();
    area.SetDirectory(QString::fromStdString(src.path().string()));
    area.fileList().item(0)->setSelected(true);
    area.nameEdit().setText(U("甜蜜蜜"));
    area.singerEdit().setText(U("鄧麗君"));
    // The class radio buttons are checked directly. Strokes and word part come from the name,
    // which recomputes them on setText.
    area.singerClassGroup().button(2)->setChecked(true);
    area.songClassGroup().button(1)->setChecked(true);
    QPushButton* add = Named<QPushButton>("新增");
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);

    ASSERT_EQ(t.lib().allSong().size(), 3u);
    // After the add, both filters are reset, so all three songs are shown, the new one included.
    EXPECT_FALSE(window->specialDeletedOnlyBox().isChecked());
    EXPECT_EQ(window->showOnlyCombo().currentIndex(), 0);
    EXPECT_EQ(window->model().rowCount(), 3);
    EXPECT_EQ(area.statusLine().text(), U("訊息:[甜蜜蜜] 新增完成"));
}

TEST_F(AddWindowTest, FormatLabelsFollowTheSettingsDialog) {
    AddArea& area = window->addArea();
    // Sets the label from the current settings so that it can be compared after the dialog runs.
    area.RefreshFormatLabels();
    const QString before = area.formatLabel().text();
    QAction* settings = Named<QAction>("設定");
    ASSERT_NE(settings, nullptr);
    bool seen = false;
    // The settings dialog blocks inside trigger. A zero-delay timer runs inside the dialog's event
    // loop, finds the visible settings dialog, picks another format and applies it.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<TSetupForm*>(w); dialog && dialog->isVisible()) {
                seen = true;
                auto* basic = static_cast<BasicSettingsPage*>(dialog->pages().front());
                basic->formatGroup().button(2)->setChecked(true);  // code 1
                QTest::mouseClick(&dialog->applyButton(), Qt::LeftButton);
                return;
            }
    });
    settings->trigger();
    // seen shows that the timer found the dialog and did not run without acting.
    EXPECT_TRUE(seen);
    EXPECT_EQ(t.lib().settings().songNameFormat, 1);
    EXPECT_NE(area.formatLabel().text(), before);
    // In a Qt label, "&&" shows one literal ampersand.
    EXPECT_EQ(area.formatLabel().text(), U("歌名_歌手名稱&&歌手名稱_性別_語言.xxx"));
}

}  // namespace
}  // namespace songdisk::gui
