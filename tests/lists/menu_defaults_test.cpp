/*
 * Tests the default menu files. DefaultMenuText gives the exact bytes of each menu file: Big5
 * lines, each ending in CR LF. WriteDefaultMenuFiles writes these defaults into a directory at
 * start-up. The start-up test shows that an edited mlist.txt is put back to its default. Existing
 * mlist1.txt, 3Mlist.txt and MenuTopSet.zrx keep their contents. A fresh directory gets the
 * defaults, with MenuTopSet.zrx holding 03.
 */
#include "lists/menu_defaults.h"

#include <gtest/gtest.h>

#include "test_files.h"
#include "text/codec.h"

namespace songdisk {
namespace {

// Each line of the expected files written out, in UTF-8; every line ends in CR LF.
std::string File(std::initializer_list<const char*> lines) {
    std::string out;
    // Every line, the last included, is converted to Big5 and ends in CR LF.
    for (const char* l : lines) out += Big5Literal(l) + "\r\n";
    return out;
}

// The header shared by mlist and mlist1; its width is checked below.
const char* kHeader = "QJTONE   Karaoke Player                        ;";

TEST(MenuDefaults, FilesHoldTheExactLines) {
    // Five numbered items per group, each group followed by ten asterisks, and the file ends with
    // a ; line. Items are ten bytes: a digit, a space and four double-byte characters.
    const std::string mlist =
        File({kHeader,      "1 歌星點歌", "2 語言點歌", "3 字數點歌", "4 編號點歌", "5 QJ拼音法",
              "**********", "1 國語男星", "2 國語女星", "3 台語男星", "4 台語女星", "5 其他歌星",
              "**********", "1 國語歌曲", "2 台語歌曲", "3 粵語歌曲", "4 英語歌曲", "5 其他歌曲",
              "**********", "1 三字以下", "2 四字歌曲", "3 五字歌曲", "4 六字歌曲", "5 七字以上",
              "**********", ";"});
    EXPECT_EQ(DefaultMenuText(MenuFile::Mlist), mlist);
    EXPECT_EQ(std::string(kHeader).size(), 48u);

    // mlist1 adds two groups. One holds items with no text, padded with spaces to keep the
    // ten-byte width.
    const std::string mlist1 =
        File({kHeader,      "1 歌星點歌", "2 語言點歌", "3 字數點歌", "4 編號點歌", "5 收藏歌曲",
              "**********", "1 國語男星", "2 國語女星", "3 台語男星", "4 台語女星", "5 其他歌星",
              "**********", "1 國語歌曲", "2 台語歌曲", "3 粵語歌曲", "4 英語歌曲", "5 其他歌曲",
              "**********", "1 三字以下", "2 四字歌曲", "3 五字歌曲", "4 六字歌曲", "5 七字以上",
              "**********", "1         ", "2         ", "3         ", "4         ", "5         ",
              "**********", "1 新進歌曲", "2 流行歌曲", "3 我的最愛", "4 懷舊歌曲", "5 經典歌曲",
              "**********", ";"});
    EXPECT_EQ(DefaultMenuText(MenuFile::Mlist1), mlist1);

    // mlist3 separates its groups with ten spaces instead of asterisks, and uses its own header.
    const char* b = "          ";
    const std::string mlist3 = File({"QJTONE Karaoke Player                          ;",
                                     "1 歌星點歌",
                                     "2 語言點歌",
                                     "3 收藏歌曲",
                                     "4 編號點播",
                                     "5 拼音點播",
                                     b,
                                     "1 男歌手  ",
                                     "2 女歌手  ",
                                     "3 團體樂團",
                                     "4 外語歌手",
                                     "5 其他歌手",
                                     b,
                                     "1 國語歌曲",
                                     "2 台語歌曲",
                                     "3 粵語歌曲",
                                     "4 英語歌曲",
                                     "5 其他歌曲",
                                     b,
                                     "1 新進歌曲",
                                     "2 流行歌曲",
                                     "3 我的最愛",
                                     "4 懷舊歌曲",
                                     "5 經典歌曲",
                                     b,
                                     "1 筆劃<8劃",
                                     "2 ( 8--10)",
                                     "3 (11--13)",
                                     "4 筆劃>13 ",
                                     "5 最愛歌手",
                                     b,
                                     "1 三字以下",
                                     "2 四字歌曲",
                                     "3 五字歌曲",
                                     "4 六字歌曲",
                                     "5 七字以上",
                                     b,
                                     ";"});
    EXPECT_EQ(DefaultMenuText(MenuFile::Mlist3), mlist3);
}

TEST(MenuDefaults, StartupReplacesOnlyAnEditedMlist) {
    test::TempDir dir;
    const auto d = dir.path();
    test::WriteBytes(dir / "mlist1.txt", "mine");
    test::WriteBytes(dir / "3Mlist.txt", "mine too");
    test::WriteBytes(dir / "MenuTopSet.zrx", "05\r\n");
    // Sixth line edited: the default comes back.
    std::string edited = DefaultMenuText(MenuFile::Mlist);
    // The replacement has the same ten bytes as the Big5 item, so the file keeps its length and
    // only its content differs.
    edited.replace(edited.find(Big5Literal("5 QJ拼音法")), 10, "5 PINYIN  ");
    test::WriteBytes(dir / "mlist.txt", edited);
    // Three of the files exist, so the write only has to restore mlist.txt.
    EXPECT_TRUE(WriteDefaultMenuFiles(d));
    EXPECT_EQ(test::ReadBytes(dir / "mlist.txt"), DefaultMenuText(MenuFile::Mlist));
    // Files already present keep their contents, whatever those are.
    EXPECT_EQ(test::ReadBytes(dir / "mlist1.txt"), "mine");
    EXPECT_EQ(test::ReadBytes(dir / "3Mlist.txt"), "mine too");
    EXPECT_EQ(test::ReadBytes(dir / "MenuTopSet.zrx"), "05\r\n");

    test::TempDir fresh;
    EXPECT_TRUE(WriteDefaultMenuFiles(fresh.path()));
    // With no MenuTopSet.zrx present, its default is 03 followed by CR LF.
    EXPECT_EQ(test::ReadBytes(fresh / "MenuTopSet.zrx"), "03\r\n");
    EXPECT_EQ(test::ReadBytes(fresh / "3Mlist.txt"), DefaultMenuText(MenuFile::Mlist3));
}

}  // namespace
}  // namespace songdisk
