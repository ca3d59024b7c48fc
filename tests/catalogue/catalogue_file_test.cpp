/*
 * Tests for CatalogueFile, covering these operations on the catalogue file song.qj2: checking and
 * repairing it, reading it without repair, reading its records, scrambling a plain catalogue,
 * converting older files and layouts, and writing single records. WriteStringToFile is tested as
 * well. Each fixture test gets a fresh temporary directory, a ManualClock, ScriptedPrompts that
 * record every message, and CatalogueFlags, and the CatalogueFile under test is built over all of
 * them. The tests judge results only by what can be observed: the exact bytes of each file, the
 * set of files left in the directory, the return values, and the recorded prompts. Some tests
 * change the flags after the catalogue is constructed and expect the catalogue to see the change.
 */
#include "catalogue/catalogue_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "catalogue/scramble.h"
#include "catalogue/song_numbers.h"
#include "catalogue_lines.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "scripted_prompts.h"
#include "text/codec.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

using test::Pad;
using test::PlainLine;

std::string Blanks(std::size_t n) {
    return std::string(n, ' ');
}
// Plain and Scrambled build a whole stored file from lines. Going by how the tests compose
// expected bytes, Scrambled scrambles each line with its own 0-based index and ends every line
// with CR LF.
std::string Plain(const std::vector<std::string>& lines) {
    return test::PlainFile(lines);
}
std::string Scrambled(const std::vector<std::string>& lines) {
    return test::ScrambledFile(lines);
}

// These are the fields that ReadRecords must yield for PlainLine(number, name), as
// ReadRecordsOfPlainAndScrambledFiles checks. Every field not set here stays empty.
SongRecord PlainRecord(const std::string& number, const std::string& name) {
    SongRecord r{};
    r[SongNumber] = number;
    r[SongName] = name;
    r[NameWords] = "1";
    r[SingerName] = "singer";
    r[SingerClass] = "1";
    r[SongClass] = "1";
    r[Strokes] = "0";
    return r;
}

class CatalogueFileTest : public ::testing::Test {
protected:
    // Runs after every test. ManualClock adds up the sleeps requested from it, so any nonzero
    // total means the code paused on this platform.
    void TearDown() override {
        // Settle pauses are for Windows only.
        EXPECT_EQ(clock.TotalSlept().count(), 0);
    }

    fs::path Qj2() const { return dir / "song.qj2"; }

    // Fails the test if any recorded prompt is not an error, so a warning cannot pass for an error
    // in the comparisons. The prompt text is Big5 and is converted to UTF-8 so it can be compared
    // with the literals.
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& e : prompts.entries) {
            EXPECT_EQ(e.kind, ScriptedPrompts::Kind::Error);
            errors.push_back(Utf8FromBig5(e.text));
        }
        return errors;
    }

    test::TempDir dir;
    ManualClock clock;
    ScriptedPrompts prompts;
    CatalogueFlags flags;
    // Declared last because members are initialised in declaration order: dir, clock and flags
    // must exist before the catalogue is built from them.
    CatalogueFile catalogue{dir.path(), clock, flags};
};

using Strings = std::vector<std::string>;

// An empty file counts as a valid catalogue. ReadRecords returns an engaged but empty result,
// which is what distinguishes this case from a missing file.
TEST_F(CatalogueFileTest, EmptyCataloguePassesAndIsEmpty) {
    test::WriteBytes(Qj2(), "");
    EXPECT_TRUE(catalogue.CheckCatalogue(prompts));
    EXPECT_TRUE(prompts.entries.empty());
    EXPECT_EQ(test::ReadBytes(Qj2()), "");
    auto records = catalogue.ReadRecords();
    ASSERT_TRUE(records);
    EXPECT_TRUE(records->empty());
}

// A missing file fails quietly, and the check must not create the file.
TEST_F(CatalogueFileTest, MissingCatalogueFailsWithoutMessage) {
    EXPECT_FALSE(catalogue.CheckCatalogue(prompts));
    EXPECT_TRUE(prompts.entries.empty());
    EXPECT_FALSE(fs::exists(Qj2()));
    EXPECT_FALSE(catalogue.ReadRecords());
}

// Files of the wrong size, or with LF-only or CR-only line ends, are rewritten as the CR LF
// scrambled form. A plain file that is already complete is left plain, because scrambling it is
// the job of ScramblePlainCatalogue.
TEST_F(CatalogueFileTest, CheckRewritesAFileOfTheWrongSizeScrambled) {
    const Strings lines = {PlainLine("00101"), PlainLine("00102")};
    const std::string scrambled = Scrambled(lines);
    struct Case {
        const char* what;
        std::string stored, expected;
    };
    const Case cases[] = {
        {"plain, last line without CR LF", lines[0] + "\r\n" + lines[1], scrambled},
        {"scrambled, last line without CR LF", scrambled.substr(0, scrambled.size() - 2),
         scrambled},
        {"plain, LF line ends", lines[0] + "\n" + lines[1] + "\n", scrambled},
        {"plain, CR line ends", lines[0] + "\r" + lines[1] + "\r", scrambled},
        // Right size and right lengths: left for the scrambling of plain catalogues.
        {"plain, complete", Plain(lines), Plain(lines)},
        {"scrambled, complete", scrambled, scrambled},
    };
    // Copied into a vector so that the two generated cases below can be appended.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // 127 scrambled lines with one-byte line ends: 127 x 126 bytes is a multiple of 127.
    Strings many;
    std::string number;
    // The assignment inside the call chains the numbers: each NextSongNumber call starts from the
    // previous result, beginning with the empty string.
    for (int i = 0; i < 127; ++i) many.push_back(PlainLine(number = NextSongNumber(number)));
    for (const char* end : {"\n", "\r"}) {
        std::string stored;
        for (std::size_t n = 0; n < many.size(); ++n) stored += ScrambleLine(n, many[n]) + end;
        all.push_back({"127 scrambled lines with one-byte line ends", stored, Scrambled(many)});
    }
    for (const auto& c : all) {
        test::WriteBytes(Qj2(), c.stored);
        EXPECT_TRUE(catalogue.CheckCatalogue(prompts)) << c.what;
        EXPECT_EQ(test::ReadBytes(Qj2()), c.expected) << c.what;
        // A single file means that no repair copy or temporary file was left behind, since none of
        // these repairs cut any bytes.
        EXPECT_EQ(test::DirContents(dir.path()).size(), 1u) << c.what;
    }
    EXPECT_TRUE(prompts.entries.empty());
}

TEST_F(CatalogueFileTest, RepairThatCutsBytesKeepsTheOriginalAndSaysSo) {
    // The line end between the second and third record is lost: one line of 250 bytes.
    const std::string a = PlainLine("00101"), b = PlainLine("00102"), c = PlainLine("00103");
    // The second and third records are glued into one line scrambled with row 1. The check keeps
    // that line cut to record length and drops the bytes of the third record.
    const std::string glued = Scrambled({a}) + ScrambleLine(1, b + c) + "\r\n";
    test::WriteBytes(Qj2(), glued);
    EXPECT_TRUE(catalogue.CheckCatalogue(prompts));
    const Files files = test::DirContents(dir.path());
    ASSERT_EQ(files.size(), 2u);
    // Only the prefix and suffix of the saved original's name are fixed, so the name is matched by
    // its ends rather than in full.
    const auto original = std::find_if(files.begin(), files.end(), [](const auto& f) {
        return f.first.starts_with("song.qj2.") && f.first.ends_with(".orig");
    });
    ASSERT_NE(original, files.end());
    EXPECT_EQ(original->second, glued);
    // Two strides: the first record plus the cut second line.
    EXPECT_EQ(test::ReadBytes(Qj2()).size(), 2 * kRecordStride);
    ASSERT_EQ(prompts.entries.size(), 1u);
    EXPECT_EQ(prompts.entries[0].kind, ScriptedPrompts::Kind::Warning);
    // The warning names the cut line using a 1-based number and gives the full path of the saved
    // original.
    EXPECT_EQ(Utf8FromBig5(prompts.entries[0].text),
              "歌庫檔已修復, 以下各行過長而被截斷: 第2行; 修復前的原檔保存在 " +
                  (dir / original->first).string());
}

TEST_F(CatalogueFileTest, RepairReplacesTheFileWhole) {
    // A second name for the old file: an in-place rewrite would change it too.
    const std::string stored = PlainLine("00101");
    // One plain line with no line end, which has the wrong size and so must be rewritten.
    test::WriteBytes(Qj2(), stored);
    fs::create_hard_link(Qj2(), dir / "old");
    EXPECT_TRUE(catalogue.CheckCatalogue(prompts));
    // "old" still holds the plain bytes. This shows the repair put a new file in place of song.qj2
    // instead of overwriting the shared data.
    EXPECT_EQ(test::DirContents(dir.path()),
              (Files{{"old", stored}, {"song.qj2", Scrambled({stored})}}));
}

TEST_F(CatalogueFileTest, CheckCompletesShortLinesAndRecomputesTheirCounts) {
    const std::string name = Big5Literal("中文歌");  // 4 strokes, 3 words
    const std::string twelve = Big5Literal("一二三四五六七八九十百千");
    const std::string singer = Pad(Big5Literal("張三"), 16);
    // As the conversion of an older catalogue leaves them: 123 bytes, with stale counts and
    // marks that are not "*".
    const std::string short1 = "00101:" + Pad(name, 60) + ";" + Blanks(10) + ";" + "9 ;" + singer +
                               ";" + " ;1;2;" + "7 ;" + "*;X;?;*;-;*;" + " ; ;";
    const std::string short2 = "00102:" + Pad(twelve, 60) + ";" + Blanks(10) + ";" + "1 ;" +
                               singer + ";" + " ;1;2;" + "0 ;" + " ; ; ; ; ; ;" + " ; ;";
    // Cut after the volume: the blanks come before " ;", so the channel stays empty.
    const std::string short3 = PlainLine("00103", "song").substr(0, 119) + "A";
    // A complete line keeps whatever it holds.
    const std::string full = "00104:" + Pad(name, 60) + ";" + Blanks(10) + ";" + "9 ;" + singer +
                             ";" + " ;1;2;" + "7 ;" + " ;X; ; ; ; ;" + " ; ;*;";
    // These size assertions pin the hand-built lines, so a padding mistake fails here instead of
    // showing up as a confusing mismatch in the final comparison.
    ASSERT_EQ(short1.size(), 123u);
    ASSERT_EQ(short2.size(), 123u);
    ASSERT_EQ(full.size(), 125u);
    test::WriteBytes(Qj2(), Plain({short1, short2, short3, full}));

    EXPECT_TRUE(catalogue.CheckCatalogue(prompts));
    // Completing short lines produces no prompt, unlike the cut-line repair, which warns.
    EXPECT_TRUE(prompts.entries.empty());

    // The expected result: the counts are recomputed to 3 words and 4 strokes, every mark that is
    // not "*" becomes a blank, and one more blank field is appended at the end.
    const std::string fixed1 = "00101:" + Pad(name, 60) + ";" + Blanks(10) + ";" + "3 ;" + singer +
                               ";" + " ;1;2;" + "4 ;" + "*; ; ;*; ;*;" + " ; ; ;";
    const std::string fixed2 = "00102:" + Pad(twelve, 60) + ";" + Blanks(10) + ";" + "11;" +
                               singer + ";" + " ;1;2;" + "1 ;" + " ; ; ; ; ; ;" + " ; ; ;";
    const std::string fixed3 = PlainLine("00103", "song").replace(119, 1, "A");
    // The result is scrambled even though the stored file was plain, and the complete fourth line
    // keeps its stale counts and its X mark.
    EXPECT_EQ(test::ReadBytes(Qj2()), Scrambled({fixed1, fixed2, fixed3, full}));
}

// A bad class field or a blank song number fails the check with one error naming the 1-based line
// and the song number. The file is left byte for byte as it was, even when other lines would need
// repair.
TEST_F(CatalogueFileTest, BadClassFieldStopsTheLoadAndLeavesTheFileAlone) {
    const std::string short123 = PlainLine("00101").substr(0, 123);
    struct Case {
        std::string stored;
        const char* message;
    };
    const Case cases[] = {
        {Scrambled({PlainLine("00101"), PlainLine("00102"), PlainLine("00105", "s", '1', ' ')}),
         "第3行,歌曲編號00105的歌曲種類欄位有問題"},
        {Scrambled({PlainLine("00101"), PlainLine("00102", "s", 'x', '1')}),
         "第2行,歌曲編號00102的歌星種類欄位有問題"},
        {Scrambled({PlainLine("00101", "s", ' ', ' ')}), "第1行,歌曲編號00101的歌曲種類欄位有問題"},
        // A line that would need repair and a file that is not whole lines: still untouched.
        {Scrambled({short123, PlainLine("00102"), PlainLine("00105", "s", '1', '+')}) + "x",
         "第3行,歌曲編號00105的歌曲種類欄位有問題"},
        {Plain({PlainLine("00101"), "00102:too short"}), "第2行,歌曲編號00102的歌曲種類欄位有問題"},
        // Bad lines in both halves of the file: the first of the file is the one told.
        {Scrambled({PlainLine("00101"), PlainLine("00102", "s", 'x', '1'), PlainLine("00103"),
                    PlainLine("00104", "s", '1', ' ')}),
         "第2行,歌曲編號00102的歌星種類欄位有問題"},
        {Scrambled(
             {PlainLine("00101"), PlainLine("00102"), PlainLine("00103"), PlainLine("     ")}),
         "第4行的歌曲編號是空白, 歌庫無法載入"},
    };
    for (const auto& c : cases) {
        // Cleared for each case so that Errors sees only this case's messages.
        prompts.entries.clear();
        test::WriteBytes(Qj2(), c.stored);
        EXPECT_FALSE(catalogue.CheckCatalogue(prompts)) << c.message;
        // Every load error ends with a newline, a fixed label and the catalogue path.
        EXPECT_EQ(Errors(), Strings{std::string(c.message) + "\n歌庫檔: " + Qj2().string()});
        EXPECT_EQ(test::DirContents(dir.path()), (Files{{"song.qj2", c.stored}}));
    }
}

TEST_F(CatalogueFileTest, ALookReadsEveryLineAsItIsAndStopsAtTheFirstBlankNumber) {
    // Lines of any length and line end: each comes out unscrambled, ended by CR LF.
    const std::string shortLine = "00103 short";
    const std::string stored = ScrambleLine(0, PlainLine("00101")) + "\r\n" +
                               ScrambleLine(1, PlainLine("00102")) + "\n" +
                               ScrambleLine(2, shortLine);
    test::WriteBytes(Qj2(), stored);
    // ReadUnrepaired unscrambles each line with the row of its index. The resulting text is only
    // available through TakeCheckedText, and only after success.
    ASSERT_TRUE(catalogue.ReadUnrepaired(prompts));
    auto checked = catalogue.TakeCheckedText();
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->text,
              PlainLine("00101") + "\r\n" + PlainLine("00102") + "\r\n" + shortLine + "\r\n");
    ASSERT_EQ(checked->lines.size(), 3u);
    // The offsets are the index times kRecordStride even though the first line ended with LF only,
    // so they do not reflect positions in the stored bytes.
    EXPECT_EQ(checked->lines[1].offset, kRecordStride);
    EXPECT_EQ(checked->lines[2].offset, 2 * kRecordStride);
    // The size records the real length of a short line, not the stride.
    EXPECT_EQ(checked->lines[2].size, shortLine.size());

    struct Case {
        std::vector<std::string> lines;
        int firstBlank;
    };
    // The reported line is the first blank one, counted from 1, even when later lines are also
    // blank.
    const Case cases[] = {
        {{PlainLine("00101"), PlainLine("     "), PlainLine("00103"), PlainLine("     ")}, 2},
        {{PlainLine("00101"), PlainLine("00102"), PlainLine("00103"), PlainLine("     ")}, 4},
        {{PlainLine("     ")}, 1},
    };
    for (const Case& c : cases) {
        prompts.entries.clear();
        test::WriteBytes(Qj2(), Scrambled(c.lines));
        EXPECT_FALSE(catalogue.ReadUnrepaired(prompts)) << c.firstBlank;
        // After a failure there is no checked text to take.
        EXPECT_FALSE(catalogue.TakeCheckedText());
        EXPECT_EQ(Errors(), Strings{"第" + std::to_string(c.firstBlank) +
                                    "行的歌曲編號是空白, 歌庫無法載入\n歌庫檔: " + Qj2().string()});
    }
}

TEST_F(CatalogueFileTest, RandomBytesGiveAMessageAndLeaveTheFileAlone) {
    // Seeded mt19937 makes every case reproducible; the junk lengths run from 700 to 4500 bytes.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed);
        std::string junk(500 + 200 * seed, '\0');
        // Only the low byte of each 32-bit draw is kept.
        for (char& c : junk) c = static_cast<char>(rng());
        prompts.entries.clear();
        test::WriteBytes(Qj2(), junk);
        EXPECT_FALSE(catalogue.CheckCatalogue(prompts)) << seed;
        EXPECT_EQ(Errors().size(), 1u) << seed;
        EXPECT_EQ(test::DirContents(dir.path()), (Files{{"song.qj2", junk}})) << seed;
    }
}

// Saving the repaired catalogue fails; the check must stop with the file as it was.
TEST_F(CatalogueFileTest, RepairThatCannotBeSavedStopsTheLoad) {
    // The missing final CR LF forces a rewrite, so the check has to save a repaired file.
    const std::string stored = PlainLine("00101") + "\r\n" + PlainLine("00102");
    const std::string message = "無法寫入檔案: " + Qj2().string();

    // Writes beyond a small file size limit fail, for every user.
    {
        test::WriteBytes(Qj2(), stored);
        prompts.entries.clear();
        // The old limit is saved so it can be restored right after the call.
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Without this, exceeding the limit sends SIGXFSZ, which would kill the test process
        // instead of making the write fail.
        auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // 100 bytes is less than two 125-byte lines, so saving the repaired file must fail.
        small.rlim_cur = 100;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool ok = catalogue.CheckCatalogue(prompts);
        // Restored before any expectation runs, so the rest of the test run is not bound by the
        // limit.
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(ok);
        EXPECT_EQ(Errors(), Strings{message});
        EXPECT_EQ(test::DirContents(dir.path()), (Files{{"song.qj2", stored}}));
    }
    // A library directory that cannot be written to. The superuser writes anyway.
    if (geteuid() != 0) {
        test::WriteBytes(Qj2(), stored);
        prompts.entries.clear();
        // Read and execute permission still allow the directory to be listed and the catalogue to
        // be read, but no file can be created in it.
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
        const bool ok = catalogue.CheckCatalogue(prompts);
        // Full permissions are restored so the TempDir can delete the directory afterwards.
        fs::permissions(dir.path(), fs::perms::owner_all);
        EXPECT_FALSE(ok);
        EXPECT_EQ(Errors(), Strings{message});
        EXPECT_EQ(test::DirContents(dir.path()), (Files{{"song.qj2", stored}}));
    }
}

// A plain catalogue is scrambled in place, and song.qj2.backup receives a copy of the scrambled
// result, replacing any older backup. Scrambled, empty and missing catalogues are left untouched,
// and every case returns true.
TEST_F(CatalogueFileTest, ScramblePlainCatalogue) {
    const Strings fromFirst = {PlainLine("00101"), PlainLine("00102")};
    const Strings fromLater = {PlainLine("00205"), PlainLine("00101")};
    struct Case {
        const char* what;
        Files before, after;
    };
    const Case cases[] = {
        {"plain from 00101",
         {{"song.qj2", Plain(fromFirst)}},
         {{"song.qj2", Scrambled(fromFirst)}, {"song.qj2.backup", Scrambled(fromFirst)}}},
        {"plain from another number",
         {{"song.qj2", Plain(fromLater)}, {"song.qj2.backup", "old"}},
         {{"song.qj2", Scrambled(fromLater)}, {"song.qj2.backup", Scrambled(fromLater)}}},
        {"scrambled", {{"song.qj2", Scrambled(fromFirst)}}, {{"song.qj2", Scrambled(fromFirst)}}},
        {"empty", {{"song.qj2", ""}}, {{"song.qj2", ""}}},
        {"missing", {}, {}},
    };
    for (const auto& c : cases) {
        test::TempDir root;
        // A fresh directory and catalogue for each case, because the cases differ in which files
        // exist at the start.
        CatalogueFile file(root.path(), clock);
        for (const auto& [name, bytes] : c.before) test::WriteBytes(root / name, bytes);
        EXPECT_TRUE(file.ScramblePlainCatalogue(prompts)) << c.what;
        EXPECT_EQ(test::DirContents(root.path()), c.after) << c.what;
    }
    EXPECT_TRUE(prompts.entries.empty());
}

// The cases fix the order in which older files are used. song1.txt is converted only when neither
// song.qj nor song.qj2 exists. song.qj is converted only when song.qj2 is absent. A .bak copy is
// restored only when song.qj2 is missing. A song.qj2.backup is made from song.qj2 when none exists
// and is never replaced.
TEST_F(CatalogueFileTest, ConvertOlderFiles) {
    // One line of a newer catalogue in an old file: converted as layout B.
    const std::string line = PlainLine("00101", "song", '2', '3').replace(119, 6, "A;1;*;");
    const std::string legacy = line + "\r\n";
    // The converted line is cut at byte 119 and then given two blank fields, so the volume,
    // channel and selection of the newer line are dropped.
    const std::string converted = line.substr(0, 119) + " ; ;\r\n";
    const std::string q = Scrambled({PlainLine("00101")});
    struct Case {
        const char* what;
        Files before, after;
    };
    const Case cases[] = {
        {"oldest name",
         {{"song1.txt", legacy}},
         {{"song.qj.backup", legacy}, {"song.qj2", converted}, {"song.qj2.backup", converted}}},
        {"oldest name beside song.qj",
         {{"song1.txt", "other"}, {"song.qj", legacy}},
         {{"song1.txt", "other"},
          {"song.qj.backup", legacy},
          {"song.qj2", converted},
          {"song.qj2.backup", converted}}},
        {"oldest name beside song.qj2",
         {{"song1.txt", legacy}, {"song.qj2", q}},
         {{"song.qj", legacy}, {"song.qj2", q}, {"song.qj2.backup", q}}},
        {"song.qj beside song.qj2",
         {{"song.qj", legacy}, {"song.qj2", q}},
         {{"song.qj", legacy}, {"song.qj2", q}, {"song.qj2.backup", q}}},
        {"only the .bak copy", {{"song.qj2.bak", q}}, {{"song.qj2", q}, {"song.qj2.backup", q}}},
        {".bak beside song.qj2",
         {{"song.qj2", q}, {"song.qj2.bak", "older"}},
         {{"song.qj2", q}, {"song.qj2.bak", "older"}, {"song.qj2.backup", q}}},
        {"backup there",
         {{"song.qj2", q}, {"song.qj2.backup", "older"}},
         {{"song.qj2", q}, {"song.qj2.backup", "older"}}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        test::TempDir root;
        CatalogueFile file(root.path(), clock);
        for (const auto& [name, bytes] : c.before) test::WriteBytes(root / name, bytes);
        file.ConvertOlderFiles(prompts);
        EXPECT_EQ(test::DirContents(root.path()), c.after) << c.what;
    }
    EXPECT_TRUE(prompts.entries.empty());
}

TEST_F(CatalogueFileTest, ConvertLegacyLayoutA) {
    const std::string name = Pad(Big5Literal("中文歌"), 60);
    const std::string singer = Pad(Big5Literal("張三"), 16);
    // No phonetic code, no priority, singer class at 88, 106 bytes.
    const std::string old1 = "00101:" + name + ";" + "3 ;" + singer + ";" + "3;1;4 ;*;X;*; ; ; ;";
    // 98 bytes, singer class 4.
    const std::string old2 = "00102:" + name + ";" + "2 ;" + singer + ";" + "4;2;5 ;*; ;";
    const std::string old3 = old1.substr(0, 97);  // too short: stops the conversion
    ASSERT_EQ(old1.size(), 106u);
    ASSERT_EQ(old2.size(), 98u);
    // The 97-byte line stops the conversion, so the fourth line never reaches song.qj2 and song.qj
    // itself is left as it was.
    test::WriteBytes(dir / "song.qj", Plain({old1, old2, old3, old1}));

    // Returns true even though the conversion stopped early.
    EXPECT_TRUE(catalogue.ConvertLegacyCatalogue(prompts));
    const std::string new1 = "00101:" + name + ";" + Blanks(10) + ";" + "3 ;" + singer + ";" +
                             " ;" + "1;1;4 ;*;X;*; ; ; ;" + " ; ;";
    const std::string new2 = "00102:" + name + ";" + Blanks(10) + ";" + "2 ;" + singer + ";" +
                             " ;" + "2;2;5 ;*; ; ; ; ; ;" + " ; ;";
    ASSERT_EQ(new1.size(), 123u);
    EXPECT_EQ(test::ReadBytes(Qj2()), Plain({new1, new2}));
    EXPECT_EQ(test::ReadBytes(dir / "song.qj"), Plain({old1, old2, old3, old1}));
}

TEST_F(CatalogueFileTest, ConvertLegacyLayoutB) {
    const std::string full = PlainLine("00101").replace(119, 6, "A;1;*;");
    const std::string shorter = PlainLine("00102").substr(0, 100);
    // Looks like layout A, but the layout is decided on the first line.
    const std::string likeA =
        "00103:" + Pad("x", 60) + ";" + "3 ;" + Pad("y", 16) + ";" + "3;1;4 ;*;X;*; ; ; ;";
    const std::string fourth = PlainLine("00104");
    // The empty fifth line ends the conversion, so 00105 is not converted.
    test::WriteBytes(dir / "song.qj",
                     Plain({full, shorter, likeA, fourth, "", PlainLine("00105")}));

    EXPECT_TRUE(catalogue.ConvertLegacyCatalogue(prompts));
    // Full lines are cut at 119 before the two blank fields are appended, while shorter lines keep
    // all their bytes.
    EXPECT_EQ(test::ReadBytes(Qj2()), Plain({full.substr(0, 119) + " ; ;", shorter + " ; ;",
                                             likeA + " ; ;", fourth.substr(0, 119) + " ; ;"}));
}

TEST_F(CatalogueFileTest, ReadRecordsOfPlainAndScrambledFiles) {
    const Strings lines = {PlainLine("00101", "one"), PlainLine("00102", "two")};
    const std::vector<SongRecord> expected = {PlainRecord("00101", "one"),
                                              PlainRecord("00102", "two")};
    // Plain and scrambled stores must produce identical records.
    for (const std::string& stored : {Plain(lines), Scrambled(lines)}) {
        test::WriteBytes(Qj2(), stored);
        auto records = catalogue.ReadRecords();
        ASSERT_TRUE(records);
        EXPECT_EQ(*records, expected);
    }
}

class RecordWriteTest : public CatalogueFileTest {
protected:
    // SetUp runs after the fixture is constructed, so the three scrambled lines exist before any
    // call to the catalogue.
    void SetUp() override { test::WriteBytes(Qj2(), Scrambled(lines)); }
    const Strings lines = {PlainLine("00101"), PlainLine("00102"), PlainLine("00103")};
    const SongRecord changed = PlainRecord("00102", "new name");
};

TEST_F(RecordWriteTest, WriteRecordRewritesOneLineInPlaceAfterABakCopy) {
    // The record index counts from 0, so index 1 is the second line. The .bak copy holds the file
    // as it was before the write.
    EXPECT_TRUE(catalogue.WriteRecord(prompts, 1, changed));
    EXPECT_EQ(test::DirContents(dir.path()),
              (Files{{"song.qj2", Scrambled({lines[0], PlainLine("00102", "new name"), lines[2]})},
                     {"song.qj2.bak", Scrambled(lines)}}));
    EXPECT_TRUE(prompts.entries.empty());
}

TEST_F(RecordWriteTest, WriteRecordWithBackupSuspended) {
    flags.backupSuspended = true;
    EXPECT_TRUE(catalogue.WriteRecord(prompts, 2, PlainRecord("00103", "new name")));
    EXPECT_EQ(
        test::DirContents(dir.path()),
        (Files{{"song.qj2", Scrambled({lines[0], lines[1], PlainLine("00103", "new name")})}}));
}

TEST_F(RecordWriteTest, WriteRecordWithWritesSuspendedLeavesTheCatalogue) {
    flags.writesSuspended = true;
    // Suspended writes still report success but leave the file unchanged.
    EXPECT_TRUE(catalogue.WriteRecord(prompts, 1, changed));
    EXPECT_EQ(test::ReadBytes(Qj2()), Scrambled(lines));
}

TEST_F(RecordWriteTest, AppendRecord) {
    const std::string added = PlainLine("00104", "added");
    // The index passed here equals the number of existing lines. AppendRecord takes no prompts, so
    // it cannot report anything.
    EXPECT_TRUE(catalogue.AppendRecord(3, PlainRecord("00104", "added")));
    EXPECT_EQ(test::DirContents(dir.path()),
              (Files{{"song.qj2", Scrambled({lines[0], lines[1], lines[2], added})},
                     {"song.qj2.bak", Scrambled(lines)}}));

    flags.backupSuspended = true;
    // Removed so the next step can show that no new .bak copy is made while backups are suspended.
    fs::remove(dir / "song.qj2.bak");
    EXPECT_TRUE(catalogue.AppendRecord(4, PlainRecord("00105", "more")));
    EXPECT_EQ(test::DirContents(dir.path()),
              (Files{{"song.qj2", Scrambled({lines[0], lines[1], lines[2], added,
                                             PlainLine("00105", "more")})}}));

    flags.writesSuspended = true;
    const std::string before = test::ReadBytes(Qj2());
    EXPECT_TRUE(catalogue.AppendRecord(5, PlainRecord("00106", "x")));
    EXPECT_EQ(test::ReadBytes(Qj2()), before);
    EXPECT_TRUE(prompts.entries.empty());
}

TEST_F(CatalogueFileTest, RecordWritesThatCannotOpenTheFile) {
    // A directory at the catalogue path makes every attempt to open it fail.
    fs::create_directory(Qj2());  // a directory where the catalogue should be
    EXPECT_FALSE(catalogue.AppendRecord(0, PlainRecord("00101", "x")));
    EXPECT_TRUE(prompts.entries.empty());
    // No change without its way back: a ".bak" copy that cannot be made stops the write.
    EXPECT_FALSE(catalogue.WriteRecord(prompts, 0, PlainRecord("00101", "x")));
    EXPECT_EQ(Errors(), Strings{"無法寫入檔案: " + Qj2().string() + ".bak (Is a directory)"});
    prompts.entries.clear();
    flags.backupSuspended = true;
    EXPECT_FALSE(catalogue.WriteRecord(prompts, 0, PlainRecord("00101", "x")));
    // With backups suspended, the failure moves on to opening the catalogue, which gives a
    // different message.
    EXPECT_EQ(Errors(), Strings{"Open file:" + Qj2().string() + " error!"});
}

// WriteStringToFile replaces the line at a 0-based index in a CR LF file, appends when the index
// equals the line count, and creates a missing file. A blank string or an unopenable path fails
// with an error, while suspended writes succeed without touching anything.
TEST_F(CatalogueFileTest, WriteStringToFile) {
    const fs::path list = dir / "list.txt";
    const CatalogueFlags normal;
    test::WriteBytes(list, "aaa\r\nbbb\r\nccc\r\n");
    EXPECT_TRUE(WriteStringToFile(normal, prompts, list, "XYZ", 1));
    // Index 3 appends, because the file holds only three lines.
    EXPECT_TRUE(WriteStringToFile(normal, prompts, list, "new", 3));
    EXPECT_EQ(test::ReadBytes(list), "aaa\r\nXYZ\r\nccc\r\nnew\r\n");

    const fs::path created = dir / "created.txt";
    EXPECT_TRUE(WriteStringToFile(normal, prompts, created, "12345", 0));
    EXPECT_EQ(test::ReadBytes(created), "12345\r\n");
    EXPECT_TRUE(prompts.entries.empty());

    // The blank-string error reports both the path and the index.
    EXPECT_FALSE(WriteStringToFile(normal, prompts, list, "", 7));
    EXPECT_FALSE(WriteStringToFile(normal, prompts, dir.path(), "XYZ", 2));
    EXPECT_EQ(Errors(),
              (Strings{"str is blank in WriteStringToFile, error (" + list.string() + ":7)!",
                       "Open file:" + dir.path().string() + " error!"}));
    // Neither failed call changed the file.
    EXPECT_EQ(test::ReadBytes(list), "aaa\r\nXYZ\r\nccc\r\nnew\r\n");

    prompts.entries.clear();
    CatalogueFlags suspended;
    suspended.writesSuspended = true;
    EXPECT_TRUE(WriteStringToFile(suspended, prompts, list, "ZZZ", 0));
    // With writes suspended, even a blank string, which fails normally, reports success.
    EXPECT_TRUE(WriteStringToFile(suspended, prompts, list, "", 0));
    EXPECT_TRUE(WriteStringToFile(suspended, prompts, dir / "none.txt", "ZZZ", 0));
    EXPECT_EQ(test::ReadBytes(list), "aaa\r\nXYZ\r\nccc\r\nnew\r\n");
    EXPECT_FALSE(fs::exists(dir / "none.txt"));
    EXPECT_TRUE(prompts.entries.empty());
}

}  // namespace
}  // namespace songdisk
