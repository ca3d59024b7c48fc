/*
 * Tests how a media file path becomes a song name, a singer and two codes under each file-name
 * format setting, and the helpers the parser leans on: clean-up of prefixes, markers and brackets,
 * keyword classes, the label of a format and the Windows form of a path. Cases are written in
 * UTF-8 and turned into Big5 with Big5Literal before each call, and results come back through
 * InUtf8 so a failure prints readable text. gtest builds a new fixture for each test, and it fills
 * a singer database and rebuilds the picker from it, so the same three known singers drive every
 * parse. The recording prompts let a test check that a parse showed no message, or exactly one
 * error.
 */
#include "intake/file_name_format.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "catalogue/settings.h"
#include "intake/file_name_heuristic.h"
#include "intake/file_name_keywords.h"
#include "intake/singer_database.h"
#include "intake/singer_picker.h"
#include "platform/prompts.h"
#include "scripted_prompts.h"
#include "text/codec.h"

namespace songdisk {
namespace {

// A parse result in UTF-8, for readable comparisons.
struct Parsed {
    // Both hold UTF-8 text after InUtf8, while the parser itself returns Big5 bytes.
    std::string name, singer;
    int singerClass = 0;
    int songClass = 0;
    bool recognised = false;
    // The defaulted comparison checks all five fields member by member, so EXPECT_EQ fails on a
    // difference in any one of them.
    bool operator==(const Parsed&) const = default;
};

// gtest calls this to print a Parsed when an expectation fails, so the output shows the fields and
// the recognised flag as words.
std::ostream& operator<<(std::ostream& os, const Parsed& p) {
    return os << "{" << p.name << ", " << p.singer << ", " << p.singerClass << ", " << p.songClass
              << ", " << (p.recognised ? "recognised" : "not recognised") << "}";
}

// Only the two text fields are converted from Big5; the class codes and the flag pass through
// unchanged.
Parsed InUtf8(const ParsedFileName& r) {
    return {Utf8FromBig5(r.name), Utf8FromBig5(r.singer), r.singerClass, r.songClass, r.recognised};
}

// Known singers: 張三 (Mandarin, male), 王五 (Taiwanese, female), Amy (English, foreign).
class FileNameFormatTest : public testing::Test {
protected:
    // The three vectors of the database are parallel: each pass appends one element to each, so
    // index i in names, languages and classes always describes the same singer, with its codes
    // kept as digit strings.
    FileNameFormatTest() {
        for (const auto& [name, language, singerClass] :
             {std::array<const char*, 3>{"張三", "1", "1"},
              {"王五", "2", "2"},
              {"Amy", "4", "4"}}) {
            database.names.push_back(Big5Literal(name));
            database.languages.push_back(language);
            database.classes.push_back(singerClass);
        }
        // Rebuilding here gives the picker the same three singers as the database before any Parse
        // runs.
        RebuildSingerPicker(picker, database);
    }

    // The parser works on Big5 bytes, so the UTF-8 path is converted first; it reads the fixture's
    // settings on each call, which is why tests change songNameFormat or selfDefine between calls.
    Parsed Parse(const std::string& utf8Path) {
        return InUtf8(
            ParseMediaFileName(Big5Literal(utf8Path), settings, picker, database, prompts));
    }

    SingerDatabase database;
    SingerPicker picker;
    Settings settings;
    ScriptedPrompts prompts;
};

TEST_F(FileNameFormatTest, EachFormatOnRepresentativePaths) {
    struct Case {
        int format;
        const char* path;  // Windows form, UTF-8
        Parsed want;
    };
    // Each want reads name, singer, singer class, song class, recognised; under format 0 the known
    // singers bring their own codes, 張三 1 and 1, 王五 2 and 2, Amy 4 and 4.
    const Case cases[] = {
        // Original form 1: prefix, markers and brackets go; the known singer splits the name.
        {0, "D:\\歌\\012_張三_春風(Live).mpg", {"春風", "張三", 1, 1, true}},
        {0, "春風-張三.mpg", {"春風", "張三", 1, 1, true}},
        {0, "張三&李四_春風.mpg", {"春風", "張三 李四", 1, 1, true}},
        {0, "張三&&王五_春風.mpg", {"春風", "張三  王五", 1, 1, true}},
        {0, "春風_李四&張三.mpg", {"春風", "李四 張三", 1, 1, true}},
        {0, "李四&張三_春風.mpg", {"春風", "李四 張三", 1, 1, true}},
        {0, "春風_張三_小雨.mpg", {"春風", "張三_小雨", 1, 1, true}},  // equal sides: head
        {0, "老歌_張三_春風吹.mpg", {"春風吹", "老歌_張三", 1, 1, true}},
        {0, "05、王五-小雨.dat", {"小雨", "王五", 2, 2, true}},
        {0, "瑞影春風_國_張三.mpg", {"春風", "張三", 1, 1, true}},
        {0, "[HD]張三_春風{MV}(Live).mpg", {"春風", "張三", 1, 1, true}},
        {0, "張三_春風（Live）.mpg", {"春風（Live）", "張三", 1, 1, true}},
        {0, "張三 - 春風.mpg", {"春風", "張三", 1, 1, true}},
        {0, "張三.mpg", {"無歌名", "張三", 1, 1, true}},
        {0, "D:\\歌\\功夫_王五.mpg", {"功夫", "王五", 2, 2, true}},  // 功 ends in byte '\'
        {0, "Amy-Hello.mp3", {"Hello", "Amy", 4, 4, true}},
        {0, "My Song.mp3", {"My Song", "英文歌", 5, 4, true}},
        // Unknown singers: the separator splits, joiners and length decide.
        {0, "春風_李四.mpg", {"李四", "春風", 1, 1, false}},
        {0, "春風吹_李四.mpg", {"春風吹", "李四", 1, 1, false}},
        {0, "北風_李四.mpg", {"李四", "北風", 1, 1, false}},  // 北 ends in byte '_'
        {0, "李四&趙六_春風.mpg", {"春風", "李四 趙六", 1, 1, false}},
        {0, "春風_李四+趙六.mpg", {"春風", "李四 趙六", 1, 1, false}},
        {0, "春風.mpg", {"春風", "佚名", 1, 1, true}},
        {42, "春風-張三.mpg", {"春風", "張三", 1, 1, true}},  // unknown code: as format 0
        // Original form 2 keeps bracketed parts.
        {8, "春風(Live)_張三.mpg", {"春風(Live)", "張三", 1, 1, true}},
        {8, "012_張三_春風[MV].mpg", {"春風[MV]", "張三", 1, 1, true}},
        // 歌名_歌手名稱&&歌手名稱_性別_語言
        {1, "D:\\歌\\春風_張三&&李四_男_國語.mpg", {"春風", "張三  李四", 1, 1, true}},
        {1, "春風_李四&&趙六_男_國語.mpg", {"春風", "李四  趙六", 1, 1, false}},
        {1, "春風-張三-男女對唱-台語.mpg", {"春風", "張三", 6, 2, true}},
        {1, "北風_張三_團體_粵語_live.mpg", {"北風", "張三", 3, 3, true}},
        {1, "春風_王五_女.mpg", {"春風", "王五", 2, 5, true}},
        {1, "春風.mpg", {"春風", "佚名", 5, 5, false}},
        // 語言/性別/歌名_歌手名稱&&歌手名稱.xxx
        {2, "D:\\KTV\\國語\\女\\小雨_王五.mpg", {"小雨", "王五", 2, 1, true}},
        {2, "D:\\KTV\\國語\\女\\小雨_李四&趙六.mpg", {"小雨", "李四 趙六", 2, 1, false}},
        {2, "D:\\台語\\男\\小雨-1.mpg", {"小雨-1.mpg", "佚名", 1, 2, false}},
        {2, "小雨_王五.v1.mpg", {"小雨", "王五", 5, 5, true}},
        // 性別/語言/歌名_歌手名稱&&歌手名稱.xxx
        {3, "D:\\男\\粵語\\小雨_張三&李四.mpg", {"小雨", "張三 李四", 1, 3, true}},
        // 語言/性別/歌手名稱/歌名.xxx, files or a folder chosen
        {4, "D:\\國語\\女\\王五\\小雨.mpg", {"小雨", "王五", 2, 1, true}},
        {5, "D:\\國語\\女\\王五\\小雨.mpg", {"小雨", "王五", 2, 1, true}},
        {4, "E:\\台語\\團體\\五月天\\小雨.live.mp4", {"小雨", "五月天", 3, 2, true}},
        {5, "E:\\國語\\對唱\\許美靜_李四&趙六\\功夫.mpg", {"功夫", "許美靜 李四 趙六", 6, 1, true}},
        {4, "小雨.mpg", {"小雨", "佚名", 5, 5, true}},
    };
    // The settings object is shared by the whole loop, so each case sets the format it needs
    // before parsing.
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the format code and the path to every failure reported inside this
        // iteration.
        SCOPED_TRACE(testing::Message() << c.format << " " << c.path);
        settings.songNameFormat = c.format;
        EXPECT_EQ(Parse(c.path), c.want);
    }
    // The recording prompts are checked once after all the cases, so an error raised by any single
    // parse makes this fail.
    EXPECT_TRUE(prompts.entries.empty());
}

TEST_F(FileNameFormatTest, CustomFolderForm) {
    using Pieces = std::array<int, 8>;
    struct Case {
        Pieces selfDefine;  // folder levels 1-3 (1 語言, 2 歌手種類, 3 歌手名稱), file part 0-4
        const char* path;
        Parsed want;
    };
    const Case cases[] = {
        {{1, 2, 0, 3}, "D:\\國語\\男\\春風_張三.mpg", {"春風", "張三", 1, 1, true}},
        {{1, 2, 0, 4}, "D:\\國語\\男\\春風-李四.mpg", {"春風", "李四", 1, 1, true}},
        {{0, 0, 0, 1}, "D:\\歌\\王五_小雨.v2.mpg", {"小雨", "王五", 5, 5, true}},
        {{0, -1, 0, 3}, "D:\\歌\\小雨.v2.mpg", {"小雨", "佚名", 5, 5, true}},
        // The singer folder wins over the singer in the file name.
        {{3, 0, 0, 2}, "D:\\X\\王五\\李四-小雨.mpg", {"小雨", "王五", 5, 5, true}},
        {{2, 1, 3, 0}, "女\\台語\\王五&李四\\小雨.mpg", {"小雨", "王五 李四", 2, 2, true}},
        // Paired from the end: a short path leaves the outer levels out.
        {{1, 2, 3, 0}, "小雨.mpg", {"小雨", "佚名", 5, 5, true}},
        {{1, 2, 3, 0}, "男\\許美靜\\功夫.mpg", {"功夫", "許美靜", 1, 5, true}},
    };
    // The custom folder format is set once, and only selfDefine changes from case to case.
    settings.songNameFormat = kFormatCustomFolders;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Slots 0 to 3 come from the case and slots 4 to 7, the custom file pieces, are -1, so
        // only the folder layout plays a part.
        settings.selfDefine = {
            c.selfDefine[0], c.selfDefine[1], c.selfDefine[2], c.selfDefine[3], -1, -1, -1, -1};
        EXPECT_EQ(Parse(c.path), c.want);
    }
    EXPECT_TRUE(prompts.entries.empty());
}

// A custom folder layout whose file-part slot is -1 yields 無歌名 and 佚名 with codes 5 and 5, not
// recognised, and exactly one error prompt.
TEST_F(FileNameFormatTest, CustomFolderFormWithoutFilePartIsAnError) {
    settings.songNameFormat = kFormatCustomFolders;
    // The file-part slot 3 is -1 here, the only thing that differs from the valid {1, 2, 3, 0}
    // layout used above.
    settings.selfDefine = {1, 2, 3, -1, -1, -1, -1, -1};
    EXPECT_EQ(Parse("D:\\國語\\男\\張三\\春風.mpg"), (Parsed{"無歌名", "佚名", 5, 5, false}));
    EXPECT_EQ(prompts.entries,
              (std::vector<ScriptedPrompts::Entry>{
                  {ScriptedPrompts::Kind::Error, Big5Literal("自訂資料夾形式有誤!")}}));
}

// The custom file form reads its four pieces from selfDefine slots 4 to 7.
TEST_F(FileNameFormatTest, CustomFileForm) {
    struct Case {
        std::array<int, 4> pieces;  // 1 語言, 2 性別, 3 歌手名稱, 4 歌名
        const char* path;
        Parsed want;
    };
    const Case cases[] = {
        {{4, 3, 2, 1}, "D:\\歌\\小雨_王五_女_台語.mpg", {"小雨", "王五", 2, 2, true}},
        {{4, 3, 2, 1}, "小雨-李四&趙六-男女對唱-國語.mpg", {"小雨", "李四 趙六", 6, 1, true}},
        {{0, 3, -1, 4}, "王五_小雨.mpg", {"小雨", "王五", 5, 5, true}},
        {{1, 2, 3, 4}, "國_男_張三_小_雨.mpg", {"小_雨", "張三", 1, 1, true}},  // the rest
        {{4, 3, 2, 1}, "小雨.mpg", {"小雨", "佚名", 5, 5, true}},
        {{4, 3, 2, 1}, "_王五.mpg", {"無歌名", "王五", 5, 5, true}},
        {{-1, -1, -1, -1}, "小雨_王五.mpg", {"無歌名", "佚名", 5, 5, true}},
    };
    // The custom file format is set once; each case then writes only its piece order.
    settings.songNameFormat = kFormatCustomFile;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The pieces go into slots 4 to 7 and the folder slots stay -1, the reverse of the custom
        // folder test.
        settings.selfDefine = {-1, -1, -1, -1, c.pieces[0], c.pieces[1], c.pieces[2], c.pieces[3]};
        EXPECT_EQ(Parse(c.path), c.want);
    }
}

// CleanFileName's second argument chooses whether bracketed parts go (true, the format 0
// behaviour) or stay (false, format 8); every other rule is the same in both columns.
TEST(FileNameCleanUp, PrefixesMarkersUnderscoresAndBrackets) {
    struct Case {
        const char* text;
        const char* removed;  // bracketed parts removed (format 0)
        const char* kept;     // bracketed parts kept (format 8)
    };
    const Case cases[] = {
        {"012_abc", "abc", "abc"},
        {"+7.a_b", "a_b", "a_b"},
        {"a1_b", "a1_b", "a1_b"},
        // The separators are tried in order; the first one with a number before it counts.
        {"12 34_x", "34_x", "34_x"},
        {"05、小雨", "小雨", "小雨"},
        {"3,x", "x", "x"},
        {"a(b)c(d)e", "ae", "a(b)c(d)e"},
        {"(a[b)c]d", "c]d", "(a[b)c]d"},  // "(" before "["
        {"a{b}（c）", "a（c）", "a{b}（c）"},
        {"x_國_y_國_z", "x_y_國_z", "x_y_國_z"},
        {"x_vR_y_vL_z", "x_y_z", "x_y_z"},
        {"瑞影x揚聲y瑞影", "xy瑞影", "xy瑞影"},
        {"a___b__", "a_b_", "a_b_"},
        {"北_x", "北_x", "北_x"},    // 北 ends in byte '_': no run of "_"
        {"(01)_x", "_x", "(01)_x"},  // no number before "_"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both calls clean the same input, so the removed and kept columns differ only by the
        // bracket rule.
        EXPECT_EQ(Utf8FromBig5(CleanFileName(Big5Literal(c.text), true)), c.removed);
        EXPECT_EQ(Utf8FromBig5(CleanFileName(Big5Literal(c.text), false)), c.kept);
    }
}

// Each keyword function scans a piece and returns 5 when nothing matches, so an empty piece gives
// 5 for the singer class and 5 for the song class.
TEST(FileNameKeywords, FirstKeywordInTableOrderDecides) {
    struct Case {
        const char* piece;
        int singerClass, songClass;
    };
    const Case cases[] = {
        {"男女對唱", 6, 5},
        {"男", 1, 5},
        {"女歌手", 2, 5},
        {"團體", 3, 5},
        {"外語", 4, 5},
        {"其他", 5, 5},
        {"", 5, 5},
        {"國語", 5, 1},
        {"台語", 5, 2},
        {"臺語", 5, 2},
        {"粵語", 5, 3},
        {"廣東歌", 5, 3},
        {"英文", 5, 4},
        {"日本", 5, 6},
        {"客家", 5, 7},
        {"越南", 5, 8},
        {"兒歌", 5, 9},
        {"童謠", 5, 9},
        {"台國語", 5, 1},
        {"英日", 5, 4},
        {"男童", 1, 9},
        // 尹k is A4 A8 6B: the bytes of 男 (A8 6B) from a trail byte on are no keyword.
        {"尹k", 5, 5},
    };
    // The two functions run independently on the same piece, so one piece can set both codes, as
    // 男童 gives singer class 1 and song class 9.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        EXPECT_EQ(SingerClassOfKeywords(Big5Literal(c.piece)), c.singerClass);
        EXPECT_EQ(SongClassOfKeywords(Big5Literal(c.piece)), c.songClass);
    }
}

// DescribeFileNameFormat returns a kind line and a format line; the cases build the format line
// from selfDefine only for formats 6 and 7, and pass none for the rest.
TEST(FileNameFormatLabel, KindAndFormatLines) {
    struct Case {
        int format;
        std::array<int, 8> selfDefine;
        const char* kind;
        const char* text;
    };
    // Every slot -1: no custom piece chosen.
    const std::array<int, 8> none = {-1, -1, -1, -1, -1, -1, -1, -1};
    const Case cases[] = {
        {0, none, "檔名判斷格式: 檔案形式", "原始設定1"},
        {8, none, "檔名判斷格式: 檔案形式", "原始設定2"},
        {1, none, "檔名判斷格式: 檔案形式", "歌名_歌手名稱&&歌手名稱_性別_語言.xxx"},
        {2, none, "檔名判斷格式: 資料夾形式(選檔案)", "語言/性別/歌名_歌手名稱&&歌手名稱.xxx"},
        {3, none, "檔名判斷格式: 資料夾形式(選檔案)", "性別/語言/歌名_歌手名稱&&歌手名稱.xxx"},
        {4, none, "檔名判斷格式: 資料夾形式(選檔案)", "語言/性別/歌手名稱/歌名.xxx"},
        {5, none, "檔名判斷格式: 資料夾形式(選資料夾)", "語言/性別/歌手名稱/歌名.xxx"},
        {6,
         {1, 0, 3, 3, -1, -1, -1, -1},
         "檔名判斷格式: 資料夾形式(選資料夾)",
         "語言/歌手名稱/歌名_歌手.xxx"},
        {6, {2, -1, -1, 0, 4, 4, 4, 4}, "檔名判斷格式: 資料夾形式(選資料夾)", "歌手種類/歌名.xxx"},
        {6, {0, 0, 0, 2, -1, -1, -1, -1}, "檔名判斷格式: 資料夾形式(選資料夾)", "歌手-歌名.xxx"},
        {6,
         {3, 0, 0, 1, -1, -1, -1, -1},
         "檔名判斷格式: 資料夾形式(選資料夾)",
         "歌手名稱/歌手_歌名.xxx"},
        {6, {0, 0, 0, 4, -1, -1, -1, -1}, "檔名判斷格式: 資料夾形式(選資料夾)", "歌名-歌手.xxx"},
        {7, {1, 1, 1, 1, 4, 0, 3, 1}, "檔名判斷格式: 檔案形式", "歌名_歌手名稱_語言.xxx"},
        {7, {-1, -1, -1, -1, 2, -1, -1, -1}, "檔名判斷格式: 檔案形式", "性別.xxx"},
        {42, none, "檔名判斷格式: 檔案形式", "原始設定1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // A new Settings for each case, so only the format and selfDefine differ from their
        // defaults.
        Settings settings;
        settings.songNameFormat = c.format;
        settings.selfDefine = c.selfDefine;
        const FileNameFormatLabel label = DescribeFileNameFormat(settings);
        EXPECT_EQ(Utf8FromBig5(label.kind), c.kind);
        EXPECT_EQ(Utf8FromBig5(label.format), c.text);
    }
}

// WindowsFormOfPath returns the path in Big5 with each '/' turned into '\', or nullopt and one
// error prompt when a character has no Big5 form.
TEST(WindowsFormOfPath, Big5WithBackslashesOrReported) {
    ScriptedPrompts prompts;
    EXPECT_EQ(WindowsFormOfPath("/media/國語/許美靜/春風.mpg", prompts),
              Big5Literal("\\media\\國語\\許美靜\\春風.mpg"));
    EXPECT_EQ(WindowsFormOfPath("歌/a b.mpg", prompts), Big5Literal("歌\\a b.mpg"));
    EXPECT_TRUE(prompts.entries.empty());

    // 们 is a simplified character that Big5 does not hold.
    const std::string bad = "/media/我们/春風.mpg";
    EXPECT_EQ(WindowsFormOfPath(bad, prompts), std::nullopt);
    ASSERT_EQ(prompts.entries.size(), 1u);
    EXPECT_EQ(prompts.entries[0].kind, ScriptedPrompts::Kind::Error);
    // The expected text is built by NotBig5Message itself from the UTF-8 path and its Big5
    // conversion, so the test does not rest on the wording of the message.
    EXPECT_EQ(prompts.entries[0].text, NotBig5Message(bad, Big5FromUtf8(bad)));
}

}  // namespace
}  // namespace songdisk
