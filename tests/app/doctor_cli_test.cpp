// songdisk-cli doctor and add-batch --dry-run: what they print, their exit codes, and that
// they write nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_support.h"
#include "test_support.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using test::CliResult;

// Runs the command-line program on a temporary library and checks what doctor and add-batch
// --dry-run print, the exit codes they return, and that they leave the disk as it was. SetUp
// builds a library that holds one song, 00101, with its media file. It opens the library and
// regenerates the song's strokes and phonetic fields, so the first doctor run has nothing to
// report. Each test then adds or removes files and compares the exit code, stdout and stderr that
// CliResult carries. lib is the library, io goes to every run, and src holds the source files for
// add-batch.
class DoctorCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Run({"init"}).exit, 0);
        test::WriteBytes(lib / "song.qj2", test::PlainFile({test::PlainLine("00101", "Hello")}));
        fs::create_directories(lib.path() / "001");
        test::WriteBytes(lib.path() / "001" / "00101.mpg", "media");
        ASSERT_EQ(Run({"open"}).exit, 0);
        // The name's derived fields as the program computes them.
        ASSERT_EQ(Run({"regen-strokes"}).exit, 0);
        // Without these two runs, the derived fields of the hand-written line might differ from
        // the ones the program computes, and the clean doctor run would report them.
        ASSERT_EQ(Run({"regen-phonetic"}).exit, 0);
    }
    // Every run targets lib and passes io.path() as the third argument.
    CliResult Run(std::vector<std::string> args) {
        return test::RunCliOn(lib.path(), args, io.path());
    }

    test::TempDir lib;
    test::TempDir io;
    test::TempDir src;
};

TEST_F(DoctorCliTest, FindingsRepairsAndExitCodes) {
    const CliResult clean = Run({"doctor"});
    // A clean check exits 0, prints nothing on stdout and puts its summary on stderr.
    EXPECT_EQ(clean, (CliResult{0, "", "info: 歌庫檢查完成, 沒有發現問題\n"}));

    test::WriteBytes(lib.path() / "001" / ".songdisk-tmp.1", "half");
    // With one finding the exit code is 1. stdout gets one "kind: where: what" line for each
    // finding, and stderr gets the count.
    EXPECT_EQ(Run({"doctor"}), (CliResult{1, "temp-file: 001/.songdisk-tmp.1: 程式留下的暫存檔\n",
                                          "info: 歌庫檢查發現1個問題\n"}));
    // With --json the same finding comes out as one JSON object per line, with its area and
    // whether it is repairable.
    EXPECT_EQ(Run({"doctor", "--json"}).out,
              "{\"kind\":\"temp-file\",\"area\":\"media\",\"where\":\"001/.songdisk-tmp.1\","
              "\"what\":\"程式留下的暫存檔\",\"repairable\":\"yes\"}\n");
    // The repair deletes the temporary file and says so on stdout. It exits 0 because the library
    // is clean afterwards.
    EXPECT_EQ(Run({"doctor", "--repair"}),
              (CliResult{0, "repaired: 已刪除暫存檔: 001/.songdisk-tmp.1\n",
                         "info: 歌庫檢查完成, 沒有發現問題\n"}));
    EXPECT_FALSE(fs::exists(lib.path() / "001" / ".songdisk-tmp.1"));

    // What the repair may not touch stays, and is reported again.
    fs::remove(lib.path() / "001" / "00101.mpg");
    // When the only finding is one the repair may not touch, it says that nothing could be
    // repaired, lists the finding again and exits 1.
    const CliResult missing = Run({"doctor", "--repair"});
    EXPECT_EQ(missing.exit, 1) << missing;
    EXPECT_EQ(missing.out,
              "repaired: 沒有可以自動修復的問題\nmedia-missing: 00101: 找不到歌曲影音檔\n");
}

TEST_F(DoctorCliTest, ALibraryDirectoryThatIsNotThereIsAnError) {
    const CliResult r =
        test::RunCli({"--library", (lib.path() / "nope").string(), "doctor"}, io.path());
    EXPECT_EQ(r.exit, 1) << r;
    EXPECT_FALSE(fs::exists(lib.path() / "nope"));
}

TEST_F(DoctorCliTest, DryRunPrintsEveryFileAndWritesNothing) {
    const fs::path a = src.path() / "Hello2_singer_男_英語.mpg";
    const fs::path b = src.path() / "notes.txt";
    test::WriteBytes(a, "media");
    test::WriteBytes(b, "text");
    const std::string catalogue = test::ReadBytes(lib / "song.qj2");
    // The columns match the JSON keys: path, name, singers, singer class, song class, number,
    // outcome and reason. The file name of a gives name Hello2, singer "singer", singer class 1
    // and song class 4, and the next free number after 00101 is 00102.
    const CliResult r = Run({"--format", "1", "add-batch", "--dry-run", a.string(), b.string()});
    // Exit 4 here comes from a batch where one file is added and one fails. When every file fails,
    // as in the JSON run below, the exit code is 1.
    EXPECT_EQ(r.exit, 4) << r;
    EXPECT_EQ(r.out, a.string() + "\tHello2\tsinger\t1\t4\t00102\tadded\t\n" + b.string() +
                         "\t\t\t\t\t\tfailed\t原因:歌曲影音檔格式不支援\n");
    // The preview leaves the catalogue byte for byte unchanged and copies no media file.
    EXPECT_EQ(test::ReadBytes(lib / "song.qj2"), catalogue);
    EXPECT_FALSE(fs::exists(lib.path() / "001" / "00102.mpg"));

    const CliResult json = Run({"--format", "1", "add-batch", "--dry-run", "--json", b.string()});
    EXPECT_EQ(json.exit, 1) << json;
    EXPECT_EQ(json.out, "{\"path\":\"" + b.string() +
                            "\",\"name\":\"\",\"singers\":\"\",\"singer-class\":\"\","
                            "\"song-class\":\"\",\"number\":\"\",\"outcome\":\"failed\","
                            "\"reason\":\"原因:歌曲影音檔格式不支援\"}\n");

    // The real batch then does what the preview said.
    const CliResult real = Run({"--format", "1", "add-batch", a.string(), b.string()});
    // The real batch returns the same exit code as the preview and copies a to 00102.mpg.
    EXPECT_EQ(real.exit, 4) << real;
    EXPECT_TRUE(fs::exists(lib.path() / "001" / "00102.mpg"));

    // The same command without --format exits 2.
    EXPECT_EQ(Run({"add-batch", "--json", a.string()}).exit, 2);
}

}  // namespace
}  // namespace songdisk
