// The screen-menu pages of the settings dialog: what they load from the menu files, the bytes
// their "套用" writes, their defaults and the files they cannot write.
#include "lists/menu_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/menu_defaults.h"
#include "platform/files.h"
#include "test_files.h"
#include "text/codec.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using menu::MenuPage;
using menu::MenuPageId;

// Expected values are written here in UTF-8, but the menu files and the page texts hold Big5
// bytes. Every literal that is compared with them or stored into a page therefore goes through
// this conversion first.
std::string B(const std::string& utf8) {
    return Big5Literal(utf8);
}

// Lines, each followed by CR LF.
std::string Crlf(const std::vector<std::string>& utf8Lines) {
    // Each line is converted to Big5 before its CR LF is added, so the result has the exact bytes
    // of a menu file. An empty list gives an empty string.
    std::string out;
    for (const std::string& l : utf8Lines) out += B(l) + "\r\n";
    return out;
}

// Ten asterisks close each block of the mlist files. This is as wide as an item line: a digit, a
// blank and eight bytes of Big5 text, such as "1 歌星點歌", also make ten bytes.
const std::string kStars = "**********";
// In the file written from the Ver2 page's defaults, ten blanks take the place of the asterisks.
const std::string kBlank10(10, ' ');

// The default files as the jukebox reads them, byte for byte.
std::string DefaultMlist() {
    // The file is a 48-byte heading, then the five main-menu lines, then three five-line blocks,
    // with kStars after the main lines and after each block, and a last line holding only a
    // semicolon. Offset 50, just past the heading and its CR LF, is where the first item line
    // starts.
    return Crlf({"QJTONE   Karaoke Player                        ;",
                 "1 歌星點歌",
                 "2 語言點歌",
                 "3 字數點歌",
                 "4 編號點歌",
                 "5 QJ拼音法",
                 kStars,
                 "1 國語男星",
                 "2 國語女星",
                 "3 台語男星",
                 "4 台語女星",
                 "5 其他歌星",
                 kStars,
                 "1 國語歌曲",
                 "2 台語歌曲",
                 "3 粵語歌曲",
                 "4 英語歌曲",
                 "5 其他歌曲",
                 kStars,
                 "1 三字以下",
                 "2 四字歌曲",
                 "3 五字歌曲",
                 "4 六字歌曲",
                 "5 七字以上",
                 kStars,
                 ";"});
}

// Forty-two lines numbered [00] to [41]. Heading lines have no item number after the bracket,
// while item lines have a digit and a dot. The texts after that prefix differ in width, for
// example ten bytes on [04] and eight on [08].
std::string DefaultMenuZrx() {
    return Crlf({"[00]◎主要選單◎",   "[01]1.歌星點歌", "[02]2.語言點歌", "[03]3.收藏歌曲",
                 "[04]4.點播排行榜", "[05]5.拼音點歌", "[06]6.注音點歌", "[07]◎歌星點歌◎",
                 "[08]1.男歌星  ",   "[09]2.女歌星  ", "[10]3.團體歌星", "[11]4.外語歌星",
                 "[12]5.雙人對唱",   "[13]6.其他歌星", "[14]◎語言點歌◎", "[15]1.國語歌曲",
                 "[16]2.台語歌曲",   "[17]3.粵語歌曲", "[18]4.英文歌曲", "[19]5.日韓歌曲",
                 "[20]6.其他語言",   "[21]◎收藏歌曲◎", "[22]1.新進歌曲", "[23]2.流行歌曲",
                 "[24]3.我的最愛",   "[25]4.懷舊歌曲", "[26]5.經典歌曲", "[27]6.所有歌曲",
                 "[28]歌手姓氏筆劃", "[29]1. 3劃以下", "[30]2. 3到 7劃", "[31]3. 8到10劃",
                 "[32]4.11到13劃",   "[33]5.13劃以上", "[34]6.最愛歌手", "[35]◎歌曲字數◎",
                 "[36]1.一到二字",   "[37]2.三字歌曲", "[38]3.四字歌曲", "[39]4.五字歌曲",
                 "[40]5.六字歌曲",   "[41]6.七字以上"});
}

// Each test works in its own temporary directory, dir, and writes there only the files it needs.
// The helpers address page fields by their names rather than by their positions in page.texts.
class MenuPages : public ::testing::Test {
protected:
    // The three mlist files come from WriteDefaultMenu, while menu.zrx is written from
    // DefaultMenuZrx. The Ver3 tests therefore compare against bytes spelled out in this file.
    void WriteDefaults() {
        for (MenuFile f : {MenuFile::Mlist, MenuFile::Mlist1, MenuFile::Mlist3})
            ASSERT_TRUE(WriteDefaultMenu(dir.path(), f));
        test::WriteBytes(dir / "menu.zrx", DefaultMenuZrx());
    }
    // FieldIndex maps a field name to its slot in page.texts for that page's id. The optional is
    // dereferenced directly, so the name must be one of that page's fields.
    std::string Text(const MenuPage& page, std::string_view field) {
        return page.texts[*menu::FieldIndex(page.id, field)];
    }
    // Stores Big5 bytes, the same form in which texts are loaded from the files and written back
    // to them.
    void Set(MenuPage& page, std::string_view field, const std::string& utf8) {
        page.texts[*menu::FieldIndex(page.id, field)] = B(utf8);
    }
    // The message ApplyMenuPage returns for a file it cannot find: Big5 text placed before and
    // after the path as PathText renders it.
    std::string Missing(const char* name) {
        return B("錯誤:") + PathText(dir / name) + B("不存在");
    }

    test::TempDir dir;
};

// Applying each page exactly as it was loaded must leave every file as it was. Ver1 covers
// mlist.txt and mlist1.txt, Ver2 covers 3Mlist.txt and Ver3 covers menu.zrx. An empty result means
// the apply returned no messages.
TEST_F(MenuPages, UnchangedApplyLeavesTheDefaultFilesByteForByte) {
    WriteDefaults();
    // WriteDefaultMenu must produce exactly the bytes spelled out in DefaultMlist, because the
    // later tests build their expected files by editing those bytes.
    ASSERT_EQ(test::ReadBytes(dir / "mlist.txt"), DefaultMlist());
    const std::string names[] = {"mlist.txt", "mlist1.txt", "3Mlist.txt", "menu.zrx"};
    std::vector<std::string> before;
    // All four files are read before any apply, so a page that changed another page's file would
    // also be caught.
    for (const auto& n : names) before.push_back(test::ReadBytes(dir / n));
    for (MenuPageId id : {MenuPageId::Ver1, MenuPageId::Ver2, MenuPageId::Ver3})
        EXPECT_TRUE(menu::ApplyMenuPage(dir.path(), menu::LoadMenuPage(dir.path(), id)).empty());
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(test::ReadBytes(dir / names[i]), before[i]) << names[i];
}

TEST_F(MenuPages, LoadTakesTheTextAfterThePrefixAndTheCaptionsWithoutAFile) {
    WriteDefaults();
    // Ver1 reads two files. The main and sub-menu texts come from mlist.txt. Edit4 and the Edit_4x
    // fields come from mlist1.txt, which is where 收藏歌曲 and 經典歌曲 are found.
    const MenuPage one = menu::LoadMenuPage(dir.path(), MenuPageId::Ver1);
    // Each text is its line minus the leading digit and blank; for example, "1 歌星點歌" gives 歌星點歌.
    EXPECT_EQ(Text(one, "Edit1"), B("歌星點歌"));
    EXPECT_EQ(Text(one, "Edit6"), B("QJ拼音法"));
    EXPECT_EQ(Text(one, "Edit4"), B("收藏歌曲"));
    EXPECT_EQ(Text(one, "Edit_11"), B("國語男星"));
    EXPECT_EQ(Text(one, "Edit_45"), B("經典歌曲"));
    const MenuPage three = menu::LoadMenuPage(dir.path(), MenuPageId::Ver3);
    // In menu.zrx the prefix is the bracketed number plus the item digit and dot. The rest of the
    // line is kept with its blanks, so Edit3_11 keeps two trailing blanks and Edit3_42 keeps its
    // leading one.
    EXPECT_EQ(Text(three, "Edit3_6"), B("點播排行榜"));
    EXPECT_EQ(Text(three, "Edit3_11"), B("男歌星  "));
    EXPECT_EQ(Text(three, "Edit3_42"), B(" 3到 7劃"));

    // 3Mlist.txt missing: the labels' captions, which differ from its default file.
    fs::remove(dir / "3Mlist.txt");
    // With 3Mlist.txt gone, loading still succeeds and the page equals DefaultMenuPage(Ver2). Its
    // Edit2_42 lacks the trailing blank that the written line "2 (8--10) " carries.
    const MenuPage two = menu::LoadMenuPage(dir.path(), MenuPageId::Ver2);
    EXPECT_EQ(two, menu::DefaultMenuPage(MenuPageId::Ver2));
    EXPECT_EQ(Text(two, "Edit2_6"), B("編號點歌"));
    EXPECT_EQ(Text(two, "Edit2_42"), B("(8--10)"));
    // A sub-menu field's prefix is the page's own, whatever the file's line begins with.
    test::WriteBytes(dir / "mlist.txt",
                     Crlf({"h", "1 x", "2 y", "3 z", "4 w", "5 v", kStars, "9 Changed", "short"}));
    const MenuPage odd = menu::LoadMenuPage(dir.path(), MenuPageId::Ver1);
    EXPECT_EQ(Text(odd, "Edit_11"), "Changed");
    EXPECT_EQ(Text(odd, "Edit_12"), "ort");
    EXPECT_EQ(Text(odd, "Edit_13"), "");  // past the file's last line
}

// Item lines stay ten bytes wide: a two-byte prefix and eight bytes of text, padded with blanks or
// cut to fit. 找歌星 is six Big5 bytes, so two blanks follow it, and ABCDEFGHIJ keeps only ABCDEFGH.
TEST_F(MenuPages, ApplyWritesFittedTextsIntoTheirLines) {
    WriteDefaults();
    MenuPage one = menu::LoadMenuPage(dir.path(), MenuPageId::Ver1);
    Set(one, "Edit1", "找歌星");
    Set(one, "Edit2", "");              // cleared: the kept prefix and eight blanks
    Set(one, "Edit_12", "");            // cleared: the digit, a blank and eight blanks
    Set(one, "Edit_31", "ABCDEFGHIJ");  // longer than the field: cut
    Set(one, "Edit4", "收藏");
    Set(one, "Edit_41", "新歌");
    // The apply returns no messages because both files of the page exist. mlist.txt gets only four
    // replacements, so Edit4 and Edit_41 leave it untouched.
    EXPECT_TRUE(menu::ApplyMenuPage(dir.path(), one).empty());
    std::string expected = DefaultMlist();
    // Replaces only the first occurrence; each chosen line appears once in the file.
    auto replace = [&](std::string& text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(B(from));
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, B(from).size(), B(to));
    };
    replace(expected, "1 歌星點歌", "1 找歌星  ");
    replace(expected, "2 語言點歌", "2         ");
    replace(expected, "2 國語女星", "2         ");
    replace(expected, "1 三字以下", "1 ABCDEFGH");
    EXPECT_EQ(test::ReadBytes(dir / "mlist.txt"), expected);

    // mlist1.txt: the shared fields, Edit4 on line 6, the collections; the number block stays.
    std::string expected1 = Crlf({"QJTONE   Karaoke Player                        ;",
                                  "1 找歌星  ",
                                  "2         ",
                                  "3 字數點歌",
                                  "4 編號點歌",
                                  "5 收藏    ",
                                  kStars,
                                  "1 國語男星",
                                  "2         ",
                                  "3 台語男星",
                                  "4 台語女星",
                                  "5 其他歌星",
                                  kStars,
                                  "1 國語歌曲",
                                  "2 台語歌曲",
                                  "3 粵語歌曲",
                                  "4 英語歌曲",
                                  "5 其他歌曲",
                                  kStars,
                                  "1 ABCDEFGH",
                                  "2 四字歌曲",
                                  "3 五字歌曲",
                                  "4 六字歌曲",
                                  "5 七字以上",
                                  kStars,
                                  "1         ",
                                  "2         ",
                                  "3         ",
                                  "4         ",
                                  "5         ",
                                  kStars,
                                  "1 新歌    ",
                                  "2 流行歌曲",
                                  "3 我的最愛",
                                  "4 懷舊歌曲",
                                  "5 經典歌曲",
                                  kStars,
                                  ";"});
    // The shared edits land in mlist1.txt exactly as in mlist.txt. Edit_41 goes to the first line
    // of the last block, after the five numbered lines whose texts are all blank.
    EXPECT_EQ(test::ReadBytes(dir / "mlist1.txt"), expected1);
}

TEST_F(MenuPages, Ver3KeepsTheNumbersAndBlockHeads) {
    WriteDefaults();
    // Ver3 edits only menu.zrx. Each text is fitted to the width of the text it replaces, not to a
    // fixed eight bytes: [04] keeps ten bytes, while [08] and [41] keep eight.
    MenuPage three = menu::LoadMenuPage(dir.path(), MenuPageId::Ver3);
    Set(three, "Edit3_6", "排行");
    // An empty text turns everything after the kept prefix [08]1. into blanks.
    Set(three, "Edit3_11", "");
    Set(three, "Edit3_56", "長歌");
    EXPECT_TRUE(menu::ApplyMenuPage(dir.path(), three).empty());
    std::string expected = DefaultMenuZrx();
    auto replace = [&](const std::string& from, const std::string& to) {
        const std::size_t at = expected.find(B(from));
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, B(from).size(), B(to));
    };
    replace("[04]4.點播排行榜", "[04]4.排行      ");
    replace("[08]1.男歌星  ", "[08]1.        ");
    replace("[41]6.七字以上", "[41]6.長歌    ");
    EXPECT_EQ(test::ReadBytes(dir / "menu.zrx"), expected);
}

TEST_F(MenuPages, DefaultsOfVer2WriteTheLabelsNotTheStartUpFile) {
    WriteDefaults();
    // The Ver2 defaults differ from the file WriteDefaultMenu made, so applying them rewrites
    // 3Mlist.txt into these bytes. The result has a heading spaced unlike mlist.txt's, blank lines
    // instead of asterisks, and five blocks after the main lines. Short texts such as (8--10) are
    // padded to eight bytes.
    EXPECT_TRUE(menu::ApplyMenuPage(dir.path(), menu::DefaultMenuPage(MenuPageId::Ver2)).empty());
    const std::string expected = Crlf({"QJTONE Karaoke Player                          ;",
                                       "1 歌星點歌",
                                       "2 語言點歌",
                                       "3 收藏歌曲",
                                       "4 編號點歌",
                                       "5 QJ拼音法",
                                       kBlank10,
                                       "1 男歌手  ",
                                       "2 女歌手  ",
                                       "3 團體樂團",
                                       "4 外語歌手",
                                       "5 其他歌手",
                                       kBlank10,
                                       "1 國語歌曲",
                                       "2 台語歌曲",
                                       "3 粵語歌曲",
                                       "4 英語歌曲",
                                       "5 其他歌曲",
                                       kBlank10,
                                       "1 新進歌曲",
                                       "2 流行歌曲",
                                       "3 我的最愛",
                                       "4 懷舊歌曲",
                                       "5 經典歌曲",
                                       kBlank10,
                                       "1 筆劃<8劃",
                                       "2 (8--10) ",
                                       "3 (11--13)",
                                       "4 筆劃>13 ",
                                       "5 最愛歌手",
                                       kBlank10,
                                       "1 三字以下",
                                       "2 四字歌曲",
                                       "3 五字歌曲",
                                       "4 六字歌曲",
                                       "5 七字以上",
                                       kBlank10,
                                       ";"});
    EXPECT_EQ(test::ReadBytes(dir / "3Mlist.txt"), expected);
    // Pages 1.0 and 3.0 write exactly the start-up defaults.
    test::WriteBytes(dir / "mlist.txt",
                     "x\r\n" + DefaultMlist().substr(DefaultMlist().find('\n') + 1));
    const std::string zrx = test::ReadBytes(dir / "menu.zrx");
    // Every Ver3 text is first overwritten with zz, so the defaults apply must restore each field
    // rather than find it already equal.
    MenuPage scribbled = menu::LoadMenuPage(dir.path(), MenuPageId::Ver3);
    for (auto& t : scribbled.texts) t = "zz";
    ASSERT_TRUE(menu::ApplyMenuPage(dir.path(), scribbled).empty());
    // Applying the Ver3 defaults returns menu.zrx to the bytes saved before the scribble, so those
    // defaults match DefaultMenuZrx field for field.
    EXPECT_TRUE(menu::ApplyMenuPage(dir.path(), menu::DefaultMenuPage(MenuPageId::Ver3)).empty());
    EXPECT_EQ(test::ReadBytes(dir / "menu.zrx"), zrx);
    EXPECT_TRUE(menu::ApplyMenuPage(dir.path(), menu::DefaultMenuPage(MenuPageId::Ver1)).empty());
    EXPECT_EQ(test::ReadBytes(dir / "mlist.txt"),
              "x\r\n" + DefaultMlist().substr(DefaultMlist().find('\n') + 1));
}

TEST_F(MenuPages, MissingAndShortFilesAreReportedAndLeftAlone) {
    // Only mlist.txt is written, so every other page file is missing.
    ASSERT_TRUE(WriteDefaultMenu(dir.path(), MenuFile::Mlist));
    MenuPage one = menu::LoadMenuPage(dir.path(), MenuPageId::Ver1);
    Set(one, "Edit1", "A");
    // mlist.txt is written, mlist1.txt is missing and stays so.
    EXPECT_EQ(menu::ApplyMenuPage(dir.path(), one),
              std::vector<std::string>{Missing("mlist1.txt")});
    // Offset 50 skips the 48-byte heading and its CR LF. The one-letter text is padded with blanks
    // to eight bytes.
    EXPECT_EQ(test::ReadBytes(dir / "mlist.txt").substr(50, 10), "1 A       ");
    EXPECT_FALSE(fs::exists(dir / "mlist1.txt"));
    // Each page reports only its own missing file, with one message per file.
    EXPECT_EQ(menu::ApplyMenuPage(dir.path(), menu::DefaultMenuPage(MenuPageId::Ver2)),
              std::vector<std::string>{Missing("3Mlist.txt")});
    EXPECT_EQ(menu::ApplyMenuPage(dir.path(), menu::DefaultMenuPage(MenuPageId::Ver3)),
              std::vector<std::string>{Missing("menu.zrx")});
    // A missing file is reported, not created.
    EXPECT_FALSE(fs::exists(dir / "menu.zrx"));

    // A menu.zrx without its last lines: unchanged.
    const std::string shortFile = "[00]x\r\n[01]1.abc\r\n";
    test::WriteBytes(dir / "menu.zrx", shortFile);
    // A file with too few lines gets a different message from a missing file. Nothing in it is
    // rewritten, not even the lines that do exist.
    EXPECT_EQ(
        menu::ApplyMenuPage(dir.path(), menu::DefaultMenuPage(MenuPageId::Ver3)),
        std::vector<std::string>{B("選單檔的行數不足, 未變更: ") + PathText(dir / "menu.zrx")});
    EXPECT_EQ(test::ReadBytes(dir / "menu.zrx"), shortFile);
}

}  // namespace
}  // namespace songdisk
