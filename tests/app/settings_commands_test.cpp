// The settings dialog's commands: the basic page's checks and writes, the menu pages'
// messages, which buttons close the dialog, and the phonetic lists after a change of method.
#include "app/core/settings_commands.h"

#include <gtest/gtest.h>

#include "app/core/library.h"
#include "app/core/startup.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "test_support.h"
#include "text/codec.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using K = ScriptedPrompts::Kind;

// The library is never opened here, except in the phonetic test. Most tests only exercise the
// settings files under the temporary directory.
class SettingsCommands : public ::testing::Test {
protected:
    // Reads setting.ini's raw bytes, so the tests can check its exact "key=value\r\n" lines.
    std::string Ini() { return test::ReadBytes(dir / "setting.ini"); }

    test::TempDir dir;
    ManualClock clock;
    ScriptedPrompts prompts;
    Library lib{dir.path(), {clock, prompts}};
};

TEST_F(SettingsCommands, WrongCustomFormsAreRefusedWithTheirMessagesAndNothingWritten) {
    // The first four selfDefine entries are the folder form and the last four the file form. Each
    // form is checked only when its own item is chosen.
    struct Case {
        int formatItem;
        std::array<int, 8> selfDefine;
        const char* error;  // nothing when the form is accepted
    };
    const Case cases[] = {
        {kCustomFolderFormItem, {2, 2, 0, 1, -1, -1, -1, -1}, "自訂資料夾形式有誤, 請檢查!"},
        {kCustomFolderFormItem, {1, 2, 3, -1, -1, -1, -1, -1}, "自訂資料夾形式有誤, 請檢查!"},
        {kCustomFolderFormItem, {0, 0, -1, 4, -1, -1, -1, -1}, nullptr},  // (無) twice
        {kCustomFileFormItem, {-1, -1, -1, -1, 0, 0, -1, 0}, "自訂檔案形式有誤, 請檢查!"},
        {kCustomFileFormItem, {-1, -1, -1, -1, 4, 3, 4, 0}, "自訂檔案形式有誤, 請檢查!"},
        {kCustomFileFormItem, {-1, -1, -1, -1, 4, 0, 3, -1}, nullptr},
        {2, {2, 2, 2, -1, 4, 4, 4, 4}, nullptr},  // not a custom form: not checked
    };
    for (const Case& c : cases) {
        prompts.entries.clear();
        // Every case starts without setting.ini. That way, "nothing written" on a refusal is a
        // real check.
        fs::remove(dir / "setting.ini");
        BasicPage page;
        page.formatItem = c.formatItem;
        page.selfDefine = c.selfDefine;
        const Outcome outcome = ApplyBasicPage(lib, page);
        if (c.error) {
            EXPECT_EQ(outcome.status, Status::Refused);
            EXPECT_EQ(prompts.TextsOf(K::Error), std::vector<std::string>{Big5Literal(c.error)});
            EXPECT_FALSE(fs::exists(dir / "setting.ini"));
            // A refused page keeps the dialog open so the entries can be corrected.
            EXPECT_FALSE(SettingsPageCloses(outcome, false));
        } else {
            EXPECT_EQ(outcome.status, Status::Done);
            EXPECT_TRUE(prompts.entries.empty());
            // The stored format is a code derived from the item, not the item itself. For example,
            // item 1 is stored as 8.
            EXPECT_EQ(lib.settings().songNameFormat, CodeFromFormatItem(c.formatItem));
            EXPECT_EQ(LoadSettings(dir / "setting.ini").selfDefine, c.selfDefine);
            EXPECT_TRUE(SettingsPageCloses(outcome, false));
        }
    }
}

// Non-default values are written first, so the later defaults write can be seen to replace them.
TEST_F(SettingsCommands, DefaultsStoreTheFirstItemsAndKeepTheDialogOpen) {
    BasicPage page;
    page.language = 1;
    page.pingYing = 2;
    page.formatItem = 1;
    page.defaultSongVolumn = 5;
    page.sameNameIsSameSong = true;
    page.excludeWarningSongs = true;
    ASSERT_TRUE(ApplyBasicPage(lib, page));
    // Loading the page back gives the same values, so every field survives a round trip through
    // setting.ini.
    EXPECT_EQ(LoadBasicPage(lib), page);
    EXPECT_EQ(lib.settings().songNameFormat, 8);
    // excludeWarningSongs is stored inverted: true becomes IsBatchAddIncludeWarningSong=no.
    EXPECT_FALSE(lib.settings().isBatchAddIncludeWarningSong);
    EXPECT_NE(Ini().find("IsBatchAddIncludeWarningSong=no\r\n"), std::string::npos);

    const Outcome defaults = BasicPageDefaults(lib);
    EXPECT_TRUE(defaults);
    // The defaults button keeps the dialog open even though it succeeds.
    EXPECT_FALSE(SettingsPageCloses(defaults, true));
    EXPECT_EQ(LoadSettings(dir / "setting.ini"), Settings{});
    // In the file, the defaults appear as 0 for the choices, -1 for the volume and the SelfDefine
    // slots, "no" for same-name songs and "yes" for warning songs.
    for (const char* line :
         {"Language=0\r\n", "PingYing=0\r\n", "SongNameFormat=0\r\n", "DefaultSongVolumn=-1\r\n",
          "SelfDefine8=-1\r\n", "IsSameSongNameBeSameSong=no\r\n",
          "IsBatchAddIncludeWarningSong=yes\r\n"})
        EXPECT_NE(Ini().find(line), std::string::npos) << line;
}

// 000 exists but holds no menu lists. Each missing list gets its own error, and the page still
// closes after a failure.
TEST_F(SettingsCommands, MenuPageReportsEachMissingFileAndStillCloses) {
    fs::create_directories(dir / "000");
    const Outcome outcome = ApplyMenuPage(lib, LoadMenuPage(lib, menu::MenuPageId::Ver1));
    EXPECT_EQ(outcome.status, Status::Failed);
    EXPECT_EQ(
        prompts.TextsOf(K::Error),
        (std::vector<std::string>{
            Big5Literal("錯誤:") + PathText(dir / "000" / "mlist.txt") + Big5Literal("不存在"),
            Big5Literal("錯誤:") + PathText(dir / "000" / "mlist1.txt") + Big5Literal("不存在")}));
    EXPECT_TRUE(SettingsPageCloses(outcome, false));
    prompts.entries.clear();
    // The Ver3 defaults report their one missing file and create no menu.zrx.
    const Outcome defaults = MenuPageDefaults(lib, menu::MenuPageId::Ver3);
    EXPECT_EQ(prompts.TextsOf(K::Error).size(), 1u);
    EXPECT_FALSE(SettingsPageCloses(defaults, true));
    EXPECT_FALSE(fs::exists(dir / "000" / "menu.zrx"));
}

TEST_F(SettingsCommands, FilesThatCannotBeWrittenAreReported) {
    // A folder where the file should be: nothing can be read or written there.
    fs::create_directories(dir / "setting.ini");
    BasicPage page;
    page.pingYing = 2;
    const Outcome basic = ApplyBasicPage(lib, page);
    EXPECT_EQ(basic.status, Status::Failed);
    EXPECT_EQ(prompts.TextsOf(K::Error).size(), 1u);
    // The in-memory settings change only after the file is written, so a failed write leaves
    // pingYing at 0.
    EXPECT_EQ(lib.settings().pingYing, 0);  // memory unchanged too
    EXPECT_TRUE(SettingsPageCloses(basic, false));

    // A folder named as a menu file is no menu file: reported as missing, left as it is.
    prompts.entries.clear();
    // A directory named menu.zrx is reported as missing and is neither removed nor replaced.
    fs::create_directories(dir / "000" / "menu.zrx");
    const Outcome menu = MenuPageDefaults(lib, menu::MenuPageId::Ver3);
    EXPECT_EQ(menu.status, Status::Failed);
    EXPECT_EQ(prompts.TextsOf(K::Error),
              std::vector<std::string>{Big5Literal("錯誤:") + PathText(dir / "000" / "menu.zrx") +
                                       Big5Literal("不存在")});
    EXPECT_TRUE(fs::is_directory(dir / "000" / "menu.zrx"));
}

// Opening the library builds the phonetic lists. Removing M5.txt afterwards shows whether closing
// the dialog rebuilds them.
TEST_F(SettingsCommands, ChangedPhoneticMethodRebuildsThePhoneticLists) {
    test::WriteBytes(dir / "song.qj2", "");
    ASSERT_TRUE(OpenLibrary(lib));
    const fs::path m5 = dir / "000" / "M5.txt";
    fs::remove(m5);
    // The second argument is the method the dialog opened with. 0 against the current 0 means no
    // change, so no rebuild happens.
    EXPECT_EQ(SettingsDialogClosed(lib, 0).status, Status::Unchanged);
    EXPECT_FALSE(fs::exists(m5));
    lib.settings().pingYing = 2;
    // Going from 1 to 2 still rebuilds the lists, even though both methods use the same files.
    EXPECT_EQ(SettingsDialogClosed(lib, 1).status, Status::Done);  // 1 -> 2: the same files
    EXPECT_TRUE(fs::exists(m5));
}

}  // namespace
}  // namespace songdisk
