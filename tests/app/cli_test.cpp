// songdisk-cli run as a separate process on a library in a temporary directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/scramble.h"
#include "cli_support.h"
#include "platform/data_dir.h"
#include "test_support.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using Result = test::CliResult;
using Files = std::map<std::string, std::string>;

// Each test gets two fresh temporary directories. io goes to test::RunCli as its second argument,
// and dir holds the path lib, which exists only once a test calls init, demo or create_directory.
class CliTest : public ::testing::Test {
protected:
    // The arguments go through exactly as given, so a command finds its library only through
    // --library or the SONGDISK_LIBRARY variable.
    Result Run(const std::vector<std::string>& args) { return test::RunCli(args, io.path()); }
    Result RunIn(const fs::path& library, std::vector<std::string> args) {
        // --library and its path are put in front, so the global option comes before the command
        // and its arguments.
        args.insert(args.begin(), {"--library", library.string()});
        return Run(args);
    }

    // This is the exact text for a library directory that lacks song.qj2: the error line, then the
    // init command line that would create an empty library at the same path.
    std::string MissingMessage(const fs::path& library) const {
        return "error: 目錄中沒有song.qj2: " + library.string() +
               "\n在此建立空的歌庫: songdisk-cli --library " + library.string() + " init\n";
    }

    test::TempDir io;
    test::TempDir dir;
    // lib is only a path. It is declared after dir because members are initialised in declaration
    // order and lib is computed from dir.
    const fs::path lib = dir / "lib";
};

TEST_F(CliTest, InitMakesAnEmptyLibraryOnce) {
    // lib does not exist before this call, so init creates the directory itself and exits 0
    // without printing anything.
    EXPECT_EQ(RunIn(lib, {"init"}), (Result{0, "", ""}));
    // The singer table must be a byte-for-byte copy of the shipped one. The non-empty check keeps
    // the comparison from passing when both files are empty.
    const std::string shippedSingers = test::ReadBytes(ShippedDataDir() / "singer.bin");
    EXPECT_FALSE(shippedSingers.empty());
    // DirContents maps each name to its bytes, with "<dir>" for a directory. A fresh library is
    // the 000 directory, the singer table and an empty song.qj2.
    EXPECT_EQ(test::DirContents(lib),
              (Files{{"000", "<dir>"}, {"singer.bin", shippedSingers}, {"song.qj2", ""}}));

    // Giving the catalogue known bytes shows that the second init leaves an existing catalogue
    // untouched rather than emptying it.
    test::WriteBytes(lib / "song.qj2", "kept");
    // A second init fails with exit 1 and names the directory that already holds song.qj2.
    EXPECT_EQ(RunIn(lib, {"init"}),
              (Result{1, "", "error: 目錄中已有song.qj2: " + lib.string() + "\n"}));
    EXPECT_EQ(test::ReadBytes(lib / "song.qj2"), "kept");
}

TEST_F(CliTest, CheckOfANewLibrary) {
    // ASSERT stops the test here, because without a library the later checks would mean nothing.
    ASSERT_EQ(RunIn(lib, {"init"}).exit, 0);
    // check of an empty catalogue exits 0 with no output, and the catalogue stays empty.
    EXPECT_EQ(RunIn(lib, {"check"}), (Result{0, "", ""}));
    EXPECT_EQ(test::ReadBytes(lib / "song.qj2"), "");
    // The check only looks: the first start makes the backup.
    EXPECT_FALSE(fs::exists(lib / "song.qj2.backup"));
}

TEST_F(CliTest, CheckAndDumpWithoutCatalogue) {
    // The directory exists but holds no song.qj2.
    fs::create_directory(lib);
    // check and dump both stop with the same two-line message. The streamed command name tells the
    // two apart when one fails.
    for (const char* command : {"check", "dump"})
        EXPECT_EQ(RunIn(lib, {command}), (Result{1, "", MissingMessage(lib)})) << command;
    // Neither command created anything in the directory.
    EXPECT_TRUE(fs::is_empty(lib));
}

// The check only looks: what the start would convert or repair is reported (exit 1) and every
// byte stays.
TEST_F(CliTest, CheckSaysWhatTheStartWouldChangeAndWritesNothing) {
    fs::create_directory(lib);
    // Two plain records, with 00205 before 00101. They serve as the plain catalogue in one case
    // and the scrambled backup in another.
    const std::vector<std::string> lines = {test::PlainLine("00205"), test::PlainLine("00101")};
    const std::string file = (lib / "song.qj2").string();
    // Each case lists the files the library starts with and the single error line that check must
    // print about them.
    const struct {
        const char* what;
        Files files;
        std::string error;  // UTF-8
    } cases[] = {
        {"a plain catalogue",
         {{"song.qj2", test::PlainFile(lines)}},
         "歌曲資料檔尚未轉換為加密格式, 開啟歌庫時會轉換: " + file},
        {"an over-long line",
         {{"song.qj2", test::PlainLine("00101") + "xx\r\n" + test::PlainLine("00102") + "\r\n"}},
         "開啟歌庫時會截斷過長的行: 1 (原檔會先另存為 song.qj2.日期-時間.orig) 歌庫檔: " + file},
        {"a line end of LF alone",
         {{"song.qj2", test::PlainLine("00101") + "\n"}},
         "歌曲資料檔的行長或行尾不正確, 開啟歌庫時會修正: " + file},
        {"an old catalogue only",
         {{"song.qj", "old"}},
         "開啟歌庫時會將舊的歌曲資料檔轉換為 song.qj2: " + (lib / "song.qj").string()},
        {"the backup of the last change only",
         {{"song.qj2.bak", test::ScrambledFile(lines)}},
         "找不到 song.qj2, 開啟歌庫時會改用上次修改前的備份: " + file + ".bak"},
    };
    // Each case starts from an emptied directory, so files left by the previous case cannot affect
    // it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(lib);
        fs::create_directory(lib);
        for (const auto& [name, bytes] : c.files) test::WriteBytes(lib / name, bytes);
        // The expected result is exit 1, nothing on standard output, and the case's text after
        // "error: " ending in one newline.
        EXPECT_EQ(RunIn(lib, {"check"}), (Result{1, "", "error: " + c.error + "\n"}));
        // The directory afterwards equals exactly the files written. No case gains a backup, an
        // .orig copy or a converted catalogue.
        EXPECT_EQ(test::DirContents(lib), c.files);
    }
}

TEST_F(CliTest, CheckStopsAtABadRecord) {
    fs::create_directory(lib);
    const std::string stored =
        test::ScrambledFile({test::PlainLine("00101"), test::PlainLine("00105", "song", '1', ' ')});
    test::WriteBytes(lib / "song.qj2", stored);
    // An existing song.qj2.backup with known bytes must neither be named in the message nor be
    // changed.
    test::WriteBytes(lib / "song.qj2.backup", "old");
    const std::string file = (lib / "song.qj2").string();
    // The message gives the line number counted from 1, the song number and the field, then the
    // catalogue path on its own line.
    EXPECT_EQ(
        RunIn(lib, {"check"}),
        (Result{1, "", "error: 第2行,歌曲編號00105的歌曲種類欄位有問題\n歌庫檔: " + file + "\n"}));
    EXPECT_EQ(test::DirContents(lib), (Files{{"song.qj2", stored}, {"song.qj2.backup", "old"}}));
    // The copy made before the last change is named, for the operator to go back to.
    test::WriteBytes(lib / "song.qj2.bak", "older");
    EXPECT_EQ(RunIn(lib, {"check"}),
              (Result{1, "",
                      "error: 第2行,歌曲編號00105的歌曲種類欄位有問題\n歌庫檔: " + file +
                          "\n上次修改前的備份: " + file + ".bak\n"}));
}

TEST_F(CliTest, DumpPrintsTheStoredFieldsUnscrambled) {
    fs::create_directory(lib);
    // 中文歌 by 張三 and 李四, in Big5.
    const std::string full = std::string("00105:\xA4\xA4\xA4\xE5\xBA\x71") + std::string(54, ' ') +
                             ";5j4       ;3 ;" + "\xB1\x69\xA4\x54  \xA7\xF5\xA5\x7C      ;" +
                             "1;2;1;4 ;*;X;*; ;*; ;A;1;*;";
    // The length check guards the hand-built layout, since one wrong padding count would shift
    // every later field.
    ASSERT_EQ(full.size(), 125u);
    // The second record uses PlainLine's defaults, which dump shows as song, singer and default
    // field values.
    const std::string stored = test::ScrambledFile({full, test::PlainLine("00106")});
    test::WriteBytes(lib / "song.qj2", stored);
    const Result r = RunIn(lib, {"dump"});
    // dump prints one tab-separated line per record, in Big5-to-UTF-8 converted text with trailing
    // padding removed. Blank fields become empty columns, so 00106 shows runs of tabs.
    EXPECT_EQ(r, (Result{0,
                         "00105\t中文歌\t5j4\t3\t張三  李四\t1\t2\t1\t4\t*\tX\t*\t\t*\t\tA\t1\t*\n"
                         "00106\tsong\t\t1\tsinger\t\t1\t1\t0\t\t\t\t\t\t\t\t\t\n",
                         ""}));
    // No start-up: nothing written.
    EXPECT_EQ(test::DirContents(lib), (Files{{"song.qj2", stored}}));
    // Another catalogue, such as the backup, given by its path needs no library.
    test::WriteBytes(dir / "song.qj2.bak", stored);
    // Without --library, dump given a file path reads that file directly and prints the same
    // result as the library dump.
    EXPECT_EQ(Run({"dump", (dir / "song.qj2.bak").string()}), r);
    // A path that cannot be read gives exit 1 and an error naming it.
    EXPECT_EQ(Run({"dump", (dir / "none").string()}),
              (Result{1, "", "error: 無法讀取檔案: " + (dir / "none").string() + "\n"}));
}

// The library from the environment, the version's short option, and a slip of the fingers.
TEST_F(CliTest, EnvironmentLibraryShortVersionAndNearestCommand) {
    // ASSERT: the environment test needs a real library.
    ASSERT_EQ(RunIn(lib, {"init"}).exit, 0);
    ::setenv("SONGDISK_LIBRARY", lib.c_str(), 1);
    // With the variable set, open finds the library without --library and prints the two counts.
    const Result opened = Run({"open"});
    // An explicit --library path is used even though SONGDISK_LIBRARY names a good library: the
    // missing directory makes open fail.
    const Result other = Run({"--library", (dir / "none").string(), "open"});
    ::unsetenv("SONGDISK_LIBRARY");
    // All comparisons come after unsetenv, so the variable is cleared before anything is checked
    // and does not leak into later tests.
    EXPECT_EQ(opened, (Result{0, "songs: 0\nsingers: 0\n", ""}));
    EXPECT_EQ(other.exit, 1);
    // -V prints the program name and the compile-time SONGDISK_VERSION string, with exit 0.
    EXPECT_EQ(Run({"-V"}), (Result{0, "songdisk-cli " SONGDISK_VERSION "\n", ""}));
    // A mistyped command close to a known one gives exit 2, a suggestion and a pointer to help.
    EXPECT_EQ(
        Run({"lsit"}),
        (Result{2, "", "error: 沒有 lsit 這個命令; 您是指 list 嗎?\n說明: songdisk-cli help\n"}));
    // help with an unknown topic uses the same suggestion text.
    EXPECT_EQ(Run({"help", "zr-exprot"}).err,
              "error: 沒有 zr-exprot 這個命令; 您是指 zr-export 嗎?\n說明: songdisk-cli help\n");
    // A word near no command lists the commands instead. Only the start of that list is checked,
    // so commands can be added after demo.
    const Result far = Run({"karaoke"});
    EXPECT_EQ(far.exit, 2);
    // rfind with position 0 returns 0 only when the text starts with the given prefix.
    EXPECT_EQ(far.err.rfind("error: 沒有 karaoke 這個命令; 命令: init, demo, ", 0), 0u) << far;
}

// The demo library is made from the shipped demo songs, once.
TEST_F(CliTest, DemoMakesTheDemoLibrary) {
    // demo takes the library path as its argument and creates the library there. With --quiet it
    // prints only the song count, 4.
    EXPECT_EQ(Run({"--quiet", "demo", lib.string()}), (Result{0, "songs: 4\n", ""}));
    const Result list = RunIn(lib, {"list"});
    EXPECT_EQ(list.exit, 0);
    // Song 00103 of the demo library must appear as its number and name at the start of a list
    // line.
    EXPECT_NE(list.out.find("00103\t月亮代表我的心\t"), std::string::npos) << list;
    // A second demo on the same path fails with exit 1, so an existing library is not overwritten.
    EXPECT_EQ(Run({"demo", lib.string()}).exit, 1);
}

TEST_F(CliTest, TextPrintsCounts) {
    // text needs no library contents; an empty directory is enough.
    fs::create_directory(lib);
    struct Case {
        std::string text, out;
    };
    // Each case gives the expected first three output lines.
    const Case cases[] = {
        {"中文", "strokes: 4\nwords: 2\nstored-words: 2\n"},
        {"一二三四五六七八九十百千", "strokes: 1\nwords: 12\nstored-words: 11\n"},
    };
    for (const auto& c : cases) {
        const Result r = RunIn(lib, {"text", c.text});
        EXPECT_EQ(r.exit, 0) << r;
        // The lines named here come first; later ones may follow.
        EXPECT_EQ(r.out.substr(0, c.out.size()), c.out) << r;
        EXPECT_EQ(r.err, "") << r;
    }
    // A character Big5 cannot hold gives exit 1. The message shows the text with '?' in that
    // character's place, followed by its code point.
    EXPECT_EQ(RunIn(lib, {"text", "a😀"}),
              (Result{1, "", "error: 文字中有Big5無法表示的字元: a? (字元 U+1F600)\n"}));
}

TEST_F(CliTest, UsageErrors) {
    fs::create_directory(lib);
    // Each case is a malformed command line: no command, a missing option value, an unknown
    // command or option, a bad --format value, or the wrong number of arguments.
    const std::vector<std::string> cases[] = {
        {},
        {"--library", lib.string()},
        {"--library"},
        {"--library", lib.string(), "bogus"},
        {"--bogus", "check"},
        {"--format", "9", "--library", lib.string(), "check"},
        {"--format", "x", "--library", lib.string(), "check"},
        {"--library", lib.string(), "init", "extra"},
        {"--library", lib.string(), "check", "extra"},
        {"--library", lib.string(), "dump", "a", "b"},
        {"--library", lib.string(), "text"},
        {"--library", lib.string(), "text", "a", "b"},
    };
    for (const auto& args : cases) {
        const Result r = Run(args);
        std::string shown;
        // shown joins the arguments with spaces for the failure message.
        for (const auto& a : args) shown += a + " ";
        // Every usage error exits 2, prints nothing on standard output, and starts standard error
        // with "error: ".
        EXPECT_EQ(r.exit, 2) << shown << r;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_EQ(r.err.rfind("error: ", 0), 0u) << shown << r;
    }
    // None of the rejected command lines wrote into the library directory.
    EXPECT_TRUE(fs::is_empty(lib));
}

// Only init makes the library directory; text needs none. Every other command stops before
// doing anything, also when the name is that of a file.
TEST_F(CliTest, AMissingLibraryDirectoryIsNotMade) {
    // The media file exists, so add, add-batch and parse-name can only fail on the library, not on
    // a missing argument.
    const std::string media = (dir / "a.mpg").string();
    test::WriteBytes(media, "media");
    // disk is the mkdirs target and must not be created either.
    const fs::path disk = dir / "disk";
    const std::vector<std::string> commands[] = {
        {"check"},
        {"dump"},
        {"open"},
        {"list"},
        {"set", "101", "歌名", "x"},
        {"toggle", "101", "新進"},
        {"select", "clear"},
        {"add", media, "--name", "x", "--singer", "y", "--singer-class", "1", "--class", "1"},
        {"add-batch", media},
        {"mkdirs", disk.string()},
        {"parse-name", media},
        {"settings"},
        {"singers"},
        {"--yes", "close"},
    };
    // A regular file named as the library must get the same message as a missing path, and its
    // bytes must stay.
    const fs::path file = dir / "file";
    test::WriteBytes(file, "not a directory");
    for (const fs::path& library : {lib, file}) {
        for (const auto& command : commands) {
            std::vector<std::string> args = {"--library", library.string()};
            args.insert(args.end(), command.begin(), command.end());
            // Each listed command fails with exit 1 and the same message, before doing anything
            // else.
            EXPECT_EQ(Run(args),
                      (Result{1, "", "error: 找不到歌庫目錄: " + library.string() + "\n"}))
                << command.front();
        }
    }
    EXPECT_FALSE(fs::exists(lib));
    EXPECT_FALSE(fs::exists(disk));
    EXPECT_EQ(test::ReadBytes(file), "not a directory");

    // text runs against the missing library with exit 0 and still does not create it.
    const Result text = RunIn(lib, {"text", "中"});
    EXPECT_EQ(text.exit, 0) << text;
    // Taking everything up to "\nwords" isolates the strokes line.
    EXPECT_EQ(text.out.substr(0, text.out.find("\nwords")), "strokes: 4");
    EXPECT_FALSE(fs::exists(lib));
    // init on the same path then succeeds and creates the directory.
    EXPECT_EQ(RunIn(lib, {"init"}), (Result{0, "", ""}));
    EXPECT_TRUE(fs::is_directory(lib));
}

}  // namespace
}  // namespace songdisk
