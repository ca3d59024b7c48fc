/*
 * Tests the settings module end to end: loading setting.ini into Settings, listing every key as
 * "Section/Key=value", which values each key takes, and writing one key back into the file. They
 * also cover the first start, which writes FirstTime=no and empties the two mode files under 000,
 * and the Basic page, which maps radio items to stored codes, checks the custom forms and applies
 * a page to both the file and the in-memory Settings. File tests write bytes into a TempDir, call
 * the function, then read the bytes back and compare them exactly, CRLF line ends included.
 */
#include "catalogue/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "test_files.h"
#include "text/codec.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// The line of one key in the listing.
std::string ListedLine(const Settings& settings, std::string_view sectionSlashKey) {
    // The "=" on the prefix stops a key from matching a longer key that starts with the same
    // letters.
    const std::string prefix = std::string(sectionSlashKey) + "=";
    for (const std::string& line : SettingsListing(settings))
        if (line.starts_with(prefix)) return line;
    // No listing line equals this text, so a key missing from the listing fails the comparison and
    // shows up in the message.
    return "<not listed>";
}

TEST(SettingsLoad, MissingFileListsEveryKeyWithItsDefaultInFileOrder) {
    TempDir dir;
    // A missing file loads as default Settings, and the listing then follows section order and
    // each key's place within its section, not the alphabet.
    const Settings settings = LoadSettings(dir / "setting.ini");
    EXPECT_EQ(settings, Settings{});
    const std::vector<std::string> expected = {
        "Basic Setting/Language=0",
        "Basic Setting/PingYing=0",
        "Basic Setting/SongNameFormat=0",
        "Basic Setting/DefaultSongVolumn=-1",
        "Basic Setting/SelfDefine1=-1",
        "Basic Setting/SelfDefine2=-1",
        "Basic Setting/SelfDefine3=-1",
        "Basic Setting/SelfDefine4=-1",
        "Basic Setting/SelfDefine5=-1",
        "Basic Setting/SelfDefine6=-1",
        "Basic Setting/SelfDefine7=-1",
        "Basic Setting/SelfDefine8=-1",
        "Basic Setting/IsSameSongNameBeSameSong=no",
        "Basic Setting/IsBatchAddIncludeWarningSong=yes",
        "Basic Setting/FirstTime=yes",
        "Report Rule/IsMainLanguageContinue=yes",
        "Report Rule/IsOtherReportContinue=yes",
        "Report Rule/IsOutputWithPingYing=no",
        "Report Rule/IsSingerReportContinue=yes",
        "Report Rule/IsSingerClassifiedByLanguage=no",
        "Report Rule/IsOutputSpecialDeleteSong=no",
        "Report Rule/SingerNameBackground=0",
        "Report Rule/SingerOutputRowStyle=0",
        "Report Rule/SongReportLeadFontSize=24",
        "Report Rule/SongReportNormalFontSize=20",
        "Report Rule/SongReportSongNumPerPage=50",
        "Report Rule/SingerReportLeadFontSize=18",
        "Report Rule/SingerReportNormalFontSize=14",
        "Report Rule/SingerMaleColor=0",
        "Report Rule/SingerFemaleColor=0",
        "Report Rule/SingerGroupColor=0",
        "Report Rule/SingerForeignColor=0",
        "Report Rule/SingerDoubleColor=0",
        "Report Rule/SingerOtherColor=0",
        "Zr Setting/ZrPinYinIncludeJpn=yes",
        "Zr Setting/ZrPinYinIncludeChi=yes",
        "Zr Setting/ZrPinYinIncludeEng=no",
        "Zr Setting/ZrSelectedSongPlayMode=REPLAY",
        "Cbook Setting/Enable=no",
        "Cbook Setting/Password=",
        "Cbook Setting/LastUpdate=0",
    };
    EXPECT_EQ(SettingsListing(settings), expected);
}

TEST(SettingsLoad, EachKeyAcceptsOnlyItsValues) {
    // The last double-byte character has the trail byte 0x5D, the ASCII code of ']', and the
    // Password case checks that it comes back byte for byte.
    const std::string password = Big5Literal("密碼") + "\xA4\x5D";  // a trail byte ']'
    struct Case {
        std::string section, key, stored, listed;
    };
    // A rejected value leaves the key at its default. SongReportLeadFontSize takes 28 but not 23;
    // "+16" is refused while "  16  " is trimmed and taken. IsBatchAddIncludeWarningSong reads yes
    // only for exactly "yes", so "Yes" and "" both give no, and FirstTime reads no only for
    // exactly "no". The play mode takes only upper-case words, PingYing takes 0..2 and
    // DefaultSongVolumn 15 but not 16. SelfDefine4 takes 4 where SelfDefine1 does not, and the
    // page count refuses 0 and a number too big for an int.
    const Case cases[] = {
        {"Report Rule", "SongReportLeadFontSize", "23", "24"},
        {"Report Rule", "SongReportLeadFontSize", "28", "28"},
        {"Report Rule", "SingerReportNormalFontSize", "+16", "14"},
        {"Report Rule", "SingerReportNormalFontSize", "12", "14"},
        {"Report Rule", "SongReportNormalFontSize", "  16  ", "16"},
        {"Basic Setting", "IsSameSongNameBeSameSong", "yes", "yes"},
        {"Basic Setting", "IsSameSongNameBeSameSong", "Yes", "no"},
        {"Basic Setting", "IsBatchAddIncludeWarningSong", "Yes", "no"},
        {"Basic Setting", "IsBatchAddIncludeWarningSong", "no", "no"},
        {"Basic Setting", "IsBatchAddIncludeWarningSong", "", "no"},
        {"Basic Setting", "FirstTime", "no", "no"},
        {"Basic Setting", "FirstTime", "No", "yes"},
        {"Zr Setting", "ZrSelectedSongPlayMode", "replay", "REPLAY"},
        {"Zr Setting", "ZrSelectedSongPlayMode", "random", "REPLAY"},
        {"Zr Setting", "ZrSelectedSongPlayMode", "LIST", "LIST"},
        {"Zr Setting", "ZrSelectedSongPlayMode", "RANDOM", "RANDOM"},
        {"Basic Setting", "PingYing", "abc", "0"},
        {"Basic Setting", "PingYing", "2", "2"},
        {"Basic Setting", "PingYing", "3", "0"},
        {"Basic Setting", "SongNameFormat", "8", "8"},
        {"Basic Setting", "SongNameFormat", "1.5", "0"},
        {"Basic Setting", "DefaultSongVolumn", "15", "15"},
        {"Basic Setting", "DefaultSongVolumn", "16", "-1"},
        {"Basic Setting", "SelfDefine1", "4", "-1"},
        {"Basic Setting", "SelfDefine4", "4", "4"},
        {"Report Rule", "SongReportSongNumPerPage", "54", "54"},
        {"Report Rule", "SongReportSongNumPerPage", "0", "50"},
        {"Report Rule", "SongReportSongNumPerPage", "99999999999", "50"},
        {"Report Rule", "SingerMaleColor", "-2147483643", "-2147483643"},
        {"Cbook Setting", "LastUpdate", "4294967295", "4294967295"},
        {"Cbook Setting", "LastUpdate", "x1", "0"},
        {"Cbook Setting", "Password", password, password},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + "=" + c.stored);
        // Each case is a file of one section and one key, so every other key keeps its default.
        const std::string ini = "[" + c.section + "]\r\n" + c.key + "=" + c.stored + "\r\n";
        EXPECT_EQ(ListedLine(ParseSettings(ini), c.section + "/" + c.key),
                  c.section + "/" + c.key + "=" + c.listed);
    }
}

TEST(SettingsLoad, SectionsAndKeysIgnoreLetterCase) {
    // Section and key names match in any letter case, and spaces around "=" are trimmed. A key
    // counts only under its own section, so Enable under [Zr Setting] leaves cbookEnable false.
    const Settings s = ParseSettings(
        "[basic setting]\r\n"
        "pingying=2\r\n"
        "[REPORT RULE]\r\n"
        "SONGREPORTLEADFONTSIZE = 16\r\n"
        "[Zr Setting]\r\n"
        "zrselectedsongplaymode=LIST\r\n"
        // A key of another section is not taken.
        "Enable=yes\r\n");
    EXPECT_EQ(s.pingYing, 2);
    EXPECT_EQ(s.songReportLeadFontSize, 16);
    EXPECT_EQ(s.zrSelectedSongPlayMode, "LIST");
    EXPECT_FALSE(s.cbookEnable);
}

TEST(SettingsLoad, ANulByteSpoilsOnlyItsOwnLine) {
    using namespace std::string_literals;
    // The s suffix makes std::string literals that keep their embedded NUL bytes, which a plain
    // char literal would end at. The three lines put a NUL in an unknown key's value, alone on a
    // line, and inside PingYing's own value.
    for (const std::string& nulLine : {"Note=a\0b\r\n"s, "\0\r\n"s, "PingYing=\0"s + "1\r\n"}) {
        const Settings s = ParseSettings("[Basic Setting]\r\n"s + nulLine +
                                         "PingYing=2\r\n"
                                         "[Report Rule]\r\n"
                                         "SongReportLeadFontSize=16\r\n");
        // The spoiled line does not stop the parse: the next PingYing line and a later section are
        // still read.
        EXPECT_EQ(s.pingYing, 2);
        EXPECT_EQ(s.songReportLeadFontSize, 16);
    }
}

// A file as an operator might have left it: comments, blank lines, spaces around "=", a
// line that is not a key, an unknown key holding Big5 text, a key in small letters.
// clang-format off
const std::string kHandEdited =
    "; settings of the jukebox disk\r\n"
    "[Basic Setting]\r\n"
    "Language = 1\r\n"
    "pingying=1\r\n"
    "not a key line\r\n"
    "Note=" + Big5Literal("備註") + "\xA4\x5D\r\n"
    "\r\n"
    "# report rules\r\n"
    "[Report Rule]\r\n"
    "SingerMaleColor=255\r\n";
// clang-format on

TEST(SettingsWrite, ChangesOnlyTheKeysLineAndKeepsEveryOtherByte) {
    // This is the same text as the Note line of kHandEdited, used to build the expected bytes.
    const std::string note = Big5Literal("備註") + "\xA4\x5D";
    // before is written to the file first, and after is the exact content the file must hold once
    // the one key has been written.
    struct Case {
        const char* what;
        std::string before;
        std::string section, key, value;
        std::string after;
    };
    // clang-format off
    const Case cases[] = {
        {"existing key, other letter case",
         kHandEdited, "Basic Setting", "PingYing", "2",
         "; settings of the jukebox disk\r\n"
         "[Basic Setting]\r\n"
         "Language = 1\r\n"
         "PingYing=2\r\n"
         "not a key line\r\n"
         "Note=" + note + "\r\n"
         "\r\n"
         "# report rules\r\n"
         "[Report Rule]\r\n"
         "SingerMaleColor=255\r\n"},
        {"missing key goes after the section's last key",
         kHandEdited, "basic setting", "FirstTime", "no",
         "; settings of the jukebox disk\r\n"
         "[Basic Setting]\r\n"
         "Language = 1\r\n"
         "pingying=1\r\n"
         "not a key line\r\n"
         "Note=" + note + "\r\n"
         "FirstTime=no\r\n"
         "\r\n"
         "# report rules\r\n"
         "[Report Rule]\r\n"
         "SingerMaleColor=255\r\n"},
        {"missing section goes at the end",
         kHandEdited, "Cbook Setting", "Password", note,
         kHandEdited + "[Cbook Setting]\r\nPassword=" + note + "\r\n"},
        {"last line without a line end",
         "[Zr Setting]\r\nZrPinYinIncludeEng=no", "Zr Setting", "ZrPinYinIncludeJpn", "no",
         "[Zr Setting]\r\nZrPinYinIncludeEng=no\r\nZrPinYinIncludeJpn=no\r\n"},
        {"a key before any section is not the section's",
         "FirstTime=yes\r\n", "Basic Setting", "FirstTime", "no",
         "FirstTime=yes\r\n[Basic Setting]\r\nFirstTime=no\r\n"},
    };
    // clang-format on
    TempDir dir;
    const fs::path ini = dir / "setting.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One file is rewritten for every case, so each case starts from its own before bytes
        // only.
        WriteBytes(ini, c.before);
        // A key found in its section, in any letter case, has its whole line replaced with the key
        // spelled as the caller gave it. A missing key goes right after the section's last key
        // line, ahead of blank and comment lines. A missing section is appended at the end, and a
        // last line without a line end gets CRLF before the new line.
        ASSERT_TRUE(WriteSetting(ini, c.section, c.key, c.value));
        EXPECT_EQ(ReadBytes(ini), c.after);
    }
}

TEST(SettingsWrite, CreatesAMissingFileAndRefusesValuesThatCannotBeStored) {
    TempDir dir;
    const fs::path ini = dir / "setting.ini";
    // With no file there, one is created holding only the section header and the key, each ending
    // in CRLF.
    ASSERT_TRUE(WriteSetting(ini, "Basic Setting", "FirstTime", "no"));
    EXPECT_EQ(ReadBytes(ini), "[Basic Setting]\r\nFirstTime=no\r\n");

    // A value holding CR LF would add a line of its own, here an Enable key, so the write is
    // refused.
    EXPECT_FALSE(WriteSetting(ini, "Cbook Setting", "Password", "ab\r\nEnable=yes"));
    // A key holding "=" would read back as a different key with a different value, so it is
    // refused.
    EXPECT_FALSE(WriteSetting(ini, "Cbook Setting", "Pass=word", "x"));
    // A "]" in a section name, or an empty name, cannot make a header that reads back as that
    // section, so both are refused.
    EXPECT_FALSE(WriteSetting(ini, "Cbook]", "Password", "x"));
    EXPECT_FALSE(WriteSetting(ini, "", "Password", "x"));
    // None of the refused writes changed a byte of the file.
    EXPECT_EQ(ReadBytes(ini), "[Basic Setting]\r\nFirstTime=no\r\n");
}

// Builds a folder holding 000/OKMODE.zrx and 000/RandPlay.zrx, each containing "1", so that
// emptying them can be seen.
class FirstStart : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(dir.path() / "000");
        WriteBytes(okMode, "1");
        WriteBytes(randPlay, "1");
    }

    // dir is declared before the paths, so it is built before their initializers use it: members
    // are initialized in declaration order.
    TempDir dir;
    fs::path ini = dir / "setting.ini";
    fs::path okMode = dir.path() / "000" / "OKMODE.zrx";
    fs::path randPlay = dir.path() / "000" / "RandPlay.zrx";
};

TEST_F(FirstStart, WritesFirstTimeNoAndEmptiesTheModeFilesOnce) {
    WriteBytes(ini, "[Basic Setting]\r\nPingYing=1\r\n");
    Settings settings = LoadSettings(ini);
    ASSERT_TRUE(MarkFirstStart(dir.path(), settings));
    // MarkFirstStart updates the passed Settings as well as the file, so a caller needs no reload.
    EXPECT_FALSE(settings.firstTime);
    EXPECT_EQ(ReadBytes(ini), "[Basic Setting]\r\nPingYing=1\r\nFirstTime=no\r\n");
    EXPECT_EQ(ReadBytes(okMode), "");
    EXPECT_EQ(ReadBytes(randPlay), "");

    // The next start finds FirstTime=no and leaves the files alone.
    WriteBytes(okMode, "1");
    WriteBytes(randPlay, "1");
    // Reloading picks up FirstTime=no from the file, and the marking then neither writes nor
    // empties anything.
    settings = LoadSettings(ini);
    ASSERT_TRUE(MarkFirstStart(dir.path(), settings));
    EXPECT_EQ(ReadBytes(ini), "[Basic Setting]\r\nPingYing=1\r\nFirstTime=no\r\n");
    EXPECT_EQ(ReadBytes(okMode), "1");
    EXPECT_EQ(ReadBytes(randPlay), "1");

    // With the key deleted the start is a first start again.
    WriteBytes(ini, "[Basic Setting]\r\nPingYing=1\r\n");
    settings = LoadSettings(ini);
    ASSERT_TRUE(MarkFirstStart(dir.path(), settings));
    EXPECT_EQ(ReadBytes(okMode), "");
    EXPECT_EQ(ReadBytes(randPlay), "");
}

TEST_F(FirstStart, WithoutSettingsFileCreatesIt) {
    // With no setting.ini and RandPlay.zrx removed, the marking must still succeed and create the
    // settings file.
    fs::remove(randPlay);
    Settings settings = LoadSettings(ini);
    ASSERT_TRUE(MarkFirstStart(dir.path(), settings));
    EXPECT_EQ(ReadBytes(ini), "[Basic Setting]\r\nFirstTime=no\r\n");
    EXPECT_EQ(ReadBytes(randPlay), "");
}

TEST(BasicPage, FormatItemsAndStoredCodesMapBothWays) {
    // Position in the radio group -> stored code.
    const int codes[] = {0, 8, 1, 2, 3, 4, 5, 6, 7};
    for (int item = 0; item < 9; ++item) {
        EXPECT_EQ(CodeFromFormatItem(item), codes[item]) << item;
        EXPECT_EQ(FormatItemFromCode(codes[item]), item) << item;
    }
    // Items or codes outside the group give -1 in both directions.
    EXPECT_EQ(CodeFromFormatItem(9), -1);
    EXPECT_EQ(CodeFromFormatItem(-1), -1);
    EXPECT_EQ(FormatItemFromCode(9), -1);
}

TEST(BasicPage, CustomFormsAreChecked) {
    struct Case {
        int formatItem;
        std::array<int, 8> selfDefine;
        std::optional<Txt> error;
    };
    const std::optional<Txt> ok;
    const Txt folder = Txt::CustomFolderFormWrong;
    const Txt file = Txt::CustomFileFormWrong;
    // Item 7 checks only the four folder levels, selfDefine[0..3]. There an empty level counts as
    // 0 and 0 may repeat, but a repeated nonzero value or an empty fourth level is an error. Item
    // 8 checks only selfDefine[4..7], which needs at least one part other than 0 and no value
    // given twice. Other items are not checked at all.
    const Case cases[] = {
        {7, {1, 2, 3, 0, -1, -1, -1, -1}, ok},
        {7, {0, 0, 2, 4, -1, -1, -1, -1}, ok},       // "(無)" twice
        {7, {-1, -1, 1, 0, -1, -1, -1, -1}, ok},     // empty levels count as "(無)"
        {7, {2, 1, 2, 0, -1, -1, -1, -1}, folder},   // "歌手種類" twice
        {7, {1, 2, 3, -1, -1, -1, -1, -1}, folder},  // no file name
        {7, {1, 2, 3, 0, 3, 3, 3, 3}, ok},           // the file form is not looked at
        {8, {-1, -1, -1, -1, 0, 0, 4, -1}, ok},
        {8, {-1, -1, -1, -1, 0, -1, 0, -1}, file},  // no part at all
        {8, {-1, -1, -1, -1, 4, 3, 2, 4}, file},    // "歌名" twice
        {8, {2, 2, 2, -1, 1, 2, 3, 4}, ok},
        {6, {2, 2, 2, -1, 4, 4, 4, 4}, ok},  // not a custom form
    };
    for (const Case& c : cases) {
        BasicPage page;
        page.formatItem = c.formatItem;
        page.selfDefine = c.selfDefine;
        SCOPED_TRACE(testing::PrintToString(c.selfDefine));
        EXPECT_EQ(CustomFormError(page), c.error);
    }
    // The error texts are fixed Big5 strings.
    EXPECT_EQ(T(folder), Big5Literal("自訂資料夾形式有誤, 請檢查!"));
    EXPECT_EQ(T(file), Big5Literal("自訂檔案形式有誤, 請檢查!"));
}

TEST(BasicPage, DefaultsAreWrittenInOneBlockKeepingTheRest) {
    TempDir dir;
    const fs::path ini = dir / "setting.ini";
    WriteBytes(ini,
               "[Basic Setting]\r\n"
               "FirstTime=no\r\n"
               "SongNameFormat=8\r\n"
               "[Zr Setting]\r\n"
               "ZrPinYinIncludeEng=yes\r\n");
    Settings settings = LoadSettings(ini);
    // A default page rewrites SongNameFormat in place (8 becomes 0). The Basic keys the file lacks
    // are added in one block after the section's last key, in listing order. FirstTime and the
    // other sections stay as they were.
    ASSERT_TRUE(ApplyBasicPage(ini, BasicPage{}, settings));
    EXPECT_EQ(ReadBytes(ini),
              "[Basic Setting]\r\n"
              "FirstTime=no\r\n"
              "SongNameFormat=0\r\n"
              "Language=0\r\n"
              "PingYing=0\r\n"
              "DefaultSongVolumn=-1\r\n"
              "SelfDefine1=-1\r\n"
              "SelfDefine2=-1\r\n"
              "SelfDefine3=-1\r\n"
              "SelfDefine4=-1\r\n"
              "SelfDefine5=-1\r\n"
              "SelfDefine6=-1\r\n"
              "SelfDefine7=-1\r\n"
              "SelfDefine8=-1\r\n"
              "IsSameSongNameBeSameSong=no\r\n"
              "IsBatchAddIncludeWarningSong=yes\r\n"
              "[Zr Setting]\r\n"
              "ZrPinYinIncludeEng=yes\r\n");
    // Only these two fields differ from the defaults, because the page replaced the stored
    // SongNameFormat of 8 with the default.
    Settings expected;
    expected.firstTime = false;
    expected.zrPinYinIncludeEng = true;
    EXPECT_EQ(settings, expected);
}

TEST(BasicPage, ApplyingTheLoadedPageStoresTheSameCodes) {
    TempDir dir;
    const fs::path ini = dir / "setting.ini";
    WriteBytes(ini, "[Basic Setting]\r\nSongNameFormat=8\r\nIsBatchAddIncludeWarningSong=yes\r\n");
    Settings settings = LoadSettings(ini);
    // Code 8 loads as radio item 1, and excludeWarningSongs is the inverse of
    // isBatchAddIncludeWarningSong.
    BasicPage page = BasicPageFrom(settings);
    EXPECT_EQ(page.formatItem, 1);
    EXPECT_FALSE(page.excludeWarningSongs);

    page.excludeWarningSongs = true;
    page.selfDefine[4] = 4;
    ASSERT_TRUE(ApplyBasicPage(ini, page, settings));
    const Settings reread = LoadSettings(ini);
    // The file read back must equal the Settings that ApplyBasicPage updated in place, and code 8
    // must be stored again unchanged.
    EXPECT_EQ(reread, settings);
    EXPECT_EQ(reread.songNameFormat, 8);
    EXPECT_FALSE(reread.isBatchAddIncludeWarningSong);
    EXPECT_EQ(reread.selfDefine[4], 4);
}

TEST(BasicPage, OutOfRangeControlValuesWriteNothing) {
    TempDir dir;
    const fs::path ini = dir / "setting.ini";
    WriteBytes(ini, "[Basic Setting]\r\nPingYing=1\r\n");
    Settings settings = LoadSettings(ini);
    BasicPage page = BasicPageFrom(settings);
    page.selfDefine[0] = 4;  // the level choosers have items 0..3
    // A control value out of range makes the apply fail, and both the file and the in-memory
    // Settings keep their old values.
    EXPECT_FALSE(ApplyBasicPage(ini, page, settings));
    EXPECT_EQ(ReadBytes(ini), "[Basic Setting]\r\nPingYing=1\r\n");
    EXPECT_EQ(settings.pingYing, 1);
    EXPECT_EQ(settings.selfDefine[0], -1);
}

}  // namespace
}  // namespace songdisk
