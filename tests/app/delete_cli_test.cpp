// songdisk-cli's delete, replace, reorganise and folder-library commands: exit codes and the
// messages they print.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_support.h"
#include "test_support.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using test::CliResult;

class DeleteCliTest : public ::testing::Test {
protected:
    // The library is made by init, then song.qj2 is overwritten with three plain records. Each
    // song gets a media file 001/NUMBER.mpg whose bytes are its number, so Listing shows which
    // song's media sits under which name.
    void SetUp() override {
        ASSERT_EQ(Run({"init"}).exit, 0);
        test::WriteBytes(lib / "song.qj2", test::PlainFile({test::PlainLine("00101", "one"),
                                                            test::PlainLine("00102", "two"),
                                                            test::PlainLine("00103", "three")}));
        fs::create_directories(lib.path() / "001");
        for (const char* number : {"00101", "00102", "00103"})
            test::WriteBytes(lib.path() / "001" / (std::string(number) + ".mpg"), number);
    }
    CliResult Run(std::vector<std::string> args) {
        // The library path and io go to test::RunCliOn for every call, so each Run acts on the
        // same library.
        return test::RunCliOn(lib.path(), args, io.path());
    }
    // Listing flattens 001 into "name=bytes " entries, each followed by a space including the
    // last, in DirContents order.
    std::string Listing() {
        std::string names;
        for (const auto& [name, bytes] : test::DirContents(lib.path() / "001"))
            names += name + "=" + bytes + " ";
        return names;
    }

    test::TempDir lib;
    test::TempDir io;
};

TEST_F(DeleteCliTest, ExitCodesAndMessages) {
    const std::string dir = (lib.path() / "001").string();
    // The cases run in order on the same library, each starting from what the previous one left.
    const struct {
        std::vector<std::string> args;
        int exit;
        std::string err;
        std::string files;  // 001 afterwards
    } cases[] = {
        {{"delete", "102"},
         3,
         "question: 注意:此動怍會永遠清除[two]這首歌. 確定要執行?\nhint: 請以 --yes 或 --no 回答\n",
         "00101.mpg=00101 00102.mpg=00102 00103.mpg=00103 "},
        {{"--no", "delete", "102"},
         0,
         "question: 注意:此動怍會永遠清除[two]這首歌. 確定要執行? -> no\n",
         "00101.mpg=00101 00102.mpg=00102 00103.mpg=00103 "},
        {{"--yes", "delete", "109"},
         1,
         "error: 歌庫中沒有歌號 00109\n",
         "00101.mpg=00101 00102.mpg=00102 00103.mpg=00103 "},
        {{"--yes", "special-delete", "101"},
         1,
         "error: 找不到" + (lib.path() / "000" / "000.jpg").string() + "\n",
         "00101.mpg=00101 00102.mpg=00102 00103.mpg=00103 "},
        {{"--yes", "delete", "102"},
         0,
         "question: 注意:此動怍會永遠清除[two]這首歌. 確定要執行? -> yes\ninfo: 刪除完成\n",
         "00101.mpg=00101 00102.mpg=00103 "},
        {{"--yes", "delete-marked", "101", "102"},
         0,
         "question: 注意:此動怍會永遠清除所選擇的2首歌. 確定要執行? -> yes\ninfo: 全部刪除完成\n",
         ""},
    };
    for (const auto& c : cases) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.exit, c.exit) << r;
        EXPECT_EQ(r.err, c.err) << r;
        EXPECT_EQ(Listing(), c.files) << r;
    }
    EXPECT_EQ(test::ReadBytes(lib / "song.qj2"), "");
}

TEST_F(DeleteCliTest, ReplaceReorganiseAndTheFolderForm) {
    const fs::path source = io / "new.vob";
    test::WriteBytes(source, "new");
    // replace stores the source under the song's number with the source's extension, and the old
    // .mpg is gone.
    CliResult r = Run({"--yes", "replace", "102", source.string()});
    EXPECT_EQ(r.exit, 0) << r;
    EXPECT_EQ(Listing(), "00101.mpg=00101 00102.vob=new 00103.mpg=00103 ");
    // reorganise leaves the 001 listing as it was and leaves a 500 directory in the library.
    r = Run({"--yes", "reorganise", lib.path().string()});
    EXPECT_EQ(r.exit, 0) << r;
    EXPECT_NE(r.err.find("info: 歌庫磁碟重組完成\n"), std::string::npos) << r;
    EXPECT_TRUE(fs::is_directory(lib.path() / "500"));
    EXPECT_EQ(Listing(), "00101.mpg=00101 00102.vob=new 00103.mpg=00103 ");

    const fs::path top = io / "folders";
    // folder-library make asks once and copies media into a tree under top. Song two, with its
    // default singer, lands at 國語/男歌手/singer/two.vob.
    r = Run({"--yes", "folder-library", "make", top.string()});
    EXPECT_EQ(r.exit, 0) << r;
    EXPECT_EQ(r.err, "question: 是否確定開始產生歌庫? -> yes\ninfo: 產生完成\n");
    EXPECT_EQ(test::ReadBytes(top / "國語" / "男歌手" / "singer" / "two.vob"), "new");
    // restore brings back the same 001 listing.
    r = Run({"--yes", "folder-library", "restore", top.string()});
    EXPECT_EQ(r.exit, 0) << r;
    EXPECT_EQ(Listing(), "00101.mpg=00101 00102.vob=new 00103.mpg=00103 ");
    // An unknown folder-library action is a usage error with exit 2, and its message names the two
    // valid actions.
    r = Run({"--yes", "folder-library", "sideways", top.string()});
    EXPECT_EQ(r.exit, 2) << r;
    EXPECT_NE(r.err.find("folder-library 可為 make 或 restore"), std::string::npos) << r;
}

}  // namespace
}  // namespace songdisk

namespace songdisk {
namespace {

// A note of moves that does not fit the library is set aside with one warning: commands that
// move no media file run and exit 0; one that would move media files is refused.
TEST_F(DeleteCliTest, ANoteSetAsideLetsOtherCommandsRun) {
    // The note describes a replace of 00101 whose source is not a media file and whose new name
    // ends in .txt, so it does not fit the library.
    test::WriteBytes(lib.path() / "songdisk-moves.journal",
                     "songdisk moves 1\r\nchange=replace\r\nfile=00101.mpg\r\nnew=00101.txt\r\n"
                     "source=/etc/passwd\r\nsong=00101\r\nunmark=0\r\n");
    // A look reads the library as it is; the first start of a writer sets the note aside.
    const CliResult first = Run({"open"});
    EXPECT_EQ(first.exit, 0);
    fs::path aside;
    // The kept note is found by its .set-aside suffix, because the rest of its name is not fixed
    // by the test.
    for (const auto& e : fs::directory_iterator(lib.path()))
        if (e.path().filename().string().ends_with(".set-aside")) aside = e.path();
    ASSERT_FALSE(aside.empty());
    // The first warning repeats what the note said and the path where it was kept.
    EXPECT_EQ(first.err,
              "warning: 程式上次中斷的作業記錄與歌庫不符, 沒有移動或刪除任何檔案. 記錄的內容: 以 "
              "/etc/passwd 取代歌曲 00101 的影音檔 記錄已另存為: " +
                  aside.string() + "\n");
    // Each later run gives a shorter warning pointing at the kept note, and still exits 0.
    for (const char* command : {"list", "open"}) {
        const CliResult again = Run({command});
        EXPECT_EQ(again.exit, 0) << command;
        EXPECT_EQ(again.err,
                  "warning: 歌庫中有一份與歌庫不符而擱置的作業記錄, 請檢查歌庫後刪除它: " +
                      aside.string() + "\n")
            << command;
    }
    // delete would move media files, so it is refused with exit 1 even when answered with --yes.
    const CliResult refused = Run({"--yes", "delete", "102"});
    EXPECT_EQ(refused.exit, 1);
    EXPECT_NE(refused.err.find(
                  "error: 歌庫中有擱置的作業記錄, 請先檢查歌庫並刪除它, 才能移動或刪除影音檔: " +
                  aside.string()),
              std::string::npos)
        << refused.err;
    // No media file moved at any point.
    EXPECT_EQ(Listing(), "00101.mpg=00101 00102.mpg=00102 00103.mpg=00103 ");
}

}  // namespace
}  // namespace songdisk
