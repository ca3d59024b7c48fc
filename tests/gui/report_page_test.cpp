// The settings page "輸出歌簿規則(Report Rule)" offscreen, and the menu 歌簿 of the main window.
#include "app/gui/report_page.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QRadioButton>
#include <cstdlib>

#include "app/core/library.h"
#include "app/gui/book_menu.h"
#include "app/gui/main_window.h"
#include "catalogue/settings.h"
#include "list_fixture.h"
#include "text/codec.h"

namespace songdisk::gui {
namespace {

// Prompt expectations are converted through Big5Literal so they can be written as UTF-8 literals.
std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

// The ini sets only some [Report Rule] keys. This test checks the keys that are read, defaults for
// the keys that are absent, and that Apply and Defaults write both the file and the library's
// settings.
TEST(ReportSettingsPage, LoadsAppliesAndRestores) {
    test::ListLibrary t;
    test::WriteBytes(
        t.root() / "setting.ini",
        "[Report Rule]\r\nIsMainLanguageContinue=no\r\nIsOutputSpecialDeleteSong=yes\r\n"
        "SingerOutputRowStyle=1\r\nSongReportLeadFontSize=27\r\nSongReportSongNumPerPage=54\r\n"
        "SingerFemaleColor=255\r\n");
    ReportSettingsPage page(t.lib());
    EXPECT_EQ(page.Title(), QString::fromUtf8("輸出歌簿規則(Report Rule)"));
    page.Load();
    EXPECT_FALSE(page.box(0).isChecked());
    EXPECT_TRUE(page.box(1).isChecked());   // a missing key shows its default
    EXPECT_FALSE(page.box(5).isChecked());  // 輸出時不包含特刪歌曲: the key reads yes
    // SingerOutputRowStyle=1 selects button id 1. No background key is present, so id 0 is chosen.
    EXPECT_EQ(page.rowsGroup().checkedId(), 1);
    EXPECT_EQ(page.backgroundGroup().checkedId(), 0);
    EXPECT_EQ(page.combo(0).currentText(), QStringLiteral("24"));  // 27 is no item
    EXPECT_EQ(page.combo(2).currentText(), QStringLiteral("54"));
    // colours[1] holds the female singer colour from SingerFemaleColor. The male colour is
    // colours[0], the panel clicked below.
    EXPECT_EQ(page.Controls().colours[1], 255);

    // A typed size is written as typed; the one in use is the default.
    page.combo(1).setCurrentText(QStringLiteral("25"));
    page.box(2).setChecked(true);
    // chooseColour replaces the colour dialog. Blue 255 is stored in the third byte, so 255 ×
    // 65536 gives the 16711680 checked after Apply.
    page.chooseColour = [](const QColor&) -> std::optional<QColor> { return QColor(0, 0, 255); };
    page.colourPanel(0).click();
    // Apply returns true and rewrites setting.ini.
    EXPECT_TRUE(page.Apply());
    const std::string ini = test::ReadBytes(t.root() / "setting.ini");
    EXPECT_NE(ini.find("SongReportNormalFontSize=25\r\n"), std::string::npos);
    EXPECT_NE(ini.find("SingerMaleColor=16711680\r\n"), std::string::npos);
    EXPECT_NE(ini.find("IsOutputWithPingYing=yes\r\n"), std::string::npos);
    const Settings& s = t.lib().settings();
    // The typed 25 is not an offered size, so the settings in use keep 20 and the combo shows 20
    // again after Apply, even though the file holds 25.
    EXPECT_EQ(s.songReportNormalFontSize, 20);
    EXPECT_EQ(s.songReportSongNumPerPage, 54);
    EXPECT_EQ(s.singerMaleColor, 16711680);
    EXPECT_TRUE(s.isOutputWithPingYing);
    // This flag stays true because box 5 was left as loaded from the "yes" key.
    EXPECT_TRUE(s.isOutputSpecialDeleteSong);
    EXPECT_EQ(page.combo(1).currentText(), QStringLiteral("20"));

    // A cancelled chooser keeps the colour.
    page.chooseColour = [](const QColor&) -> std::optional<QColor> { return std::nullopt; };
    page.colourPanel(0).click();
    EXPECT_EQ(page.Controls().colours[0], 16711680);

    // Defaults returns false, resets every control to a default ReportPage, and writes the
    // defaults to both settings and file.
    EXPECT_FALSE(page.Defaults());
    EXPECT_EQ(page.Controls(), ReportPage{});
    EXPECT_EQ(t.lib().settings().singerMaleColor, 0);
    EXPECT_FALSE(t.lib().settings().isOutputSpecialDeleteSong);
    EXPECT_NE(test::ReadBytes(t.root() / "setting.ini").find("SongReportNormalFontSize=20\r\n"),
              std::string::npos);
}

// Each 歌簿 menu caption maps to its BookKind. A caption from another menu yields no kind.
TEST(BookMenu, EveryItemRunsItsBook) {
    EXPECT_EQ(BookKindOfMenuItem(Txt::MenuBookAll), BookKind::All);
    EXPECT_EQ(BookKindOfMenuItem(Txt::MenuBookBySingerNew), BookKind::SingerNew);
    EXPECT_EQ(BookKindOfMenuItem(Txt::MenuBookRange), BookKind::Range);
    EXPECT_FALSE(BookKindOfMenuItem(Txt::MenuAbout));

    // Without the converter the item says what to install.
    const char* before = std::getenv("SONGDISK_SOFFICE");
    const std::string saved = before ? before : "";
    ::setenv("SONGDISK_SOFFICE", "", 1);
    test::ListLibrary t;
    MainWindow::Config config;
    config.audioOutput = "null";
    config.embedVideo = false;
    config.closingQuestions = false;
    MainWindow window(t.lib(), nullptr, config);
    if (before)
        ::setenv("SONGDISK_SOFFICE", saved.c_str(), 1);
    else
        ::unsetenv("SONGDISK_SOFFICE");
    QAction* item = window.findChild<QAction*>(QString::fromUtf8("輸出總歌簿"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(t.prompts().TextsOf(ScriptedPrompts::Kind::Error),
              std::vector<std::string>{
                  B("您必須先安裝LibreOffice(套件 libreoffice-calc-nogui)才能輸出歌簿.")});
}

}  // namespace
}  // namespace songdisk::gui
