// The import menu items of the desktop program: which editions show them, and an import run
// from its menu item with the file the dialog gives.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>

#include "app/gui/main_window.h"
#include "app/gui/song_filter_model.h"
#include "list_fixture.h"
#include "test_support.h"
#include "text/codec.h"
#include "text/texts.h"

namespace songdisk::gui {
namespace {

namespace fs = std::filesystem;
using test::Song;

// Returns the text of every action in the menu at that index of the menu bar. A separator comes
// back as empty text.
QStringList MenuItems(MainWindow& window, int menu) {
    QStringList items;
    for (QAction* a : window.menuBar()->actions()[menu]->menu()->actions()) items << a->text();
    return items;
}

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

class ImportMenuTest : public ::testing::Test {
protected:
    std::unique_ptr<MainWindow> Window(Edition edition) {
        MainWindow::Config config;
        config.edition = edition;
        config.audioOutput = "null";
        config.embedVideo = false;
        config.closingQuestions = false;
        // Hands out the queued paths in order. An empty queue returns nullopt, which stands for a
        // cancelled dialog. The save flag is not used.
        config.chooseFile = [this](bool save) -> std::optional<fs::path> {
            if (chosen.empty()) return std::nullopt;
            fs::path f = chosen.front();
            chosen.erase(chosen.begin());
            (void)save;
            return f;
        };
        auto window = std::make_unique<MainWindow>(t.lib(), nullptr, config);
        window->RefreshGrid();
        return window;
    }
    // Returns nullptr when no action in that menu has exactly this caption.
    QAction* Item(MainWindow& window, int menu, const char* caption) {
        for (QAction* a : window.menuBar()->actions()[menu]->menu()->actions())
            if (a->text() == U(caption)) return a;
        return nullptr;
    }

    test::ListLibrary t;
    test::TempDir src;
    std::vector<fs::path> chosen;
};

TEST_F(ImportMenuTest, EachEditionShowsItsItems) {
    // Each case gives an edition, the file menu's items after its first three, and items its tools
    // menu must and must not have.
    const struct {
        Edition edition;
        QStringList file;
        QStringList toolsHave;
        QStringList toolsLack;
    } cases[] = {
        {Edition{false, false, true},
         {U("依範圍匯出歌曲"), U("關閉")},
         {},
         {U("songlist.txt 轉 song1.txt"), U("以目錄建立統一JETKTV檔")}},
        {Edition{false, true, true},
         {U("匯入歌曲"), U("匯出新歌"), U("匯入統一卡拉OK/JETKTV"), U("匯入QJ2(以字數排序)"),
          U("依範圍匯出歌曲"), U("關閉")},
         {U("以目錄建立統一JETKTV檔")},
         {U("songlist.txt 轉 song1.txt")}},
        {Edition{true, false, true},
         {U("匯入歌曲"), U("匯出新歌"), U("匯入統一卡拉OK/JETKTV"), U("匯入其他"), U("匯入QJ2"),
          U("匯入QJ2(以字數排序)"), U("依範圍匯出歌曲"), U("關閉")},
         {U("songlist.txt 轉 song1.txt"), U("以目錄建立統一JETKTV檔")},
         {}},
    };
    for (const auto& c : cases) {
        auto window = Window(c.edition);
        // After 開啟歌庫…, 最近開啟的歌庫 and a separator, which every edition has.
        EXPECT_EQ(MenuItems(*window, 0).mid(3), c.file) << window->windowTitle().toStdString();
        const QStringList tools = MenuItems(*window, 2);
        for (const QString& item : c.toolsHave) EXPECT_TRUE(tools.contains(item));
        for (const QString& item : c.toolsLack) EXPECT_FALSE(tools.contains(item));
    }
}

TEST_F(ImportMenuTest, ImportFromTheMenuAddsTheSongsToTheGrid) {
    t.Add(Song("00101", "Hello", "Adele", '2', '4'));
    auto window = Window(Edition{true, false, true});
    // The import file holds one line, numbered 00101, and its media sits in 001 below the import
    // file.
    test::WriteBytes(src / "song.qj2", test::PlainFile({test::PlainLine("00101", "Imported")}));
    fs::create_directories(src.path() / "001");
    test::WriteBytes(src.path() / "001" / "00101.mpg", "media");
    window->newOnlyBox().setChecked(true);  // would hide... the import shows every song again
    chosen.push_back(src / "song.qj2");
    Item(*window, 0, "匯入QJ2")->trigger();
    EXPECT_FALSE(window->newOnlyBox().isChecked());
    // Two rows after the import means the imported song was added beside the existing 00101 rather
    // than replacing it. Its display was not hidden, because the import cleared the "new only"
    // filter.
    EXPECT_EQ(window->model().rowCount(), 2);
    EXPECT_EQ(t.prompts().TextsOf(ScriptedPrompts::Kind::Info),
              std::vector<std::string>{Big5Literal("歌曲匯入完成")});
    // A cancelled dialog does nothing.
    Item(*window, 0, "匯入歌曲")->trigger();
    EXPECT_EQ(t.lib().allSong().size(), 2u);
}

}  // namespace
}  // namespace songdisk::gui
