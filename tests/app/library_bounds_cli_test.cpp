// What songdisk-cli writes and takes in at the edges of a library: no output lands on the
// library's own files, only media files are taken in as songs, Big5 names whose second byte
// is "\" survive every path, and nothing is made in a directory that holds no library.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli_support.h"
#include "test_support.h"
#include "text/codec.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using test::CliResult;

// The names whose bytes differ between two trees, or are in one only.
std::string Changed(const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& after) {
    // Each name is collected with a trailing space: first those changed or gone, then those new.
    // An empty result means the two trees match.
    std::string names;
    for (const auto& [name, bytes] : before) {
        const auto it = after.find(name);
        if (it == after.end() || it->second != bytes) names += name + " ";
    }
    for (const auto& [name, bytes] : after)
        if (!before.contains(name)) names += name + " ";
    return names;
}

// A 統一/JETKTV line: name, male, English, the media path in field 23.
std::string JetLine(const std::string& name, const std::string& path) {
    // Fields 1 to 6 are written here, and the loop adds fields 7 to 22, filling 12 and 14. The
    // path then lands in field 23, followed by six empty fields and a CRLF, 29 fields in all.
    std::string line = "1,2,\"" + name + "\",,3,\"singer\"";
    for (int field = 7; field <= 22; ++field) {
        line += ',';
        if (field == 12) line += "male";
        if (field == 14) line += "english";
    }
    return line + ",\"" + path + "\",,,,,,\r\n";
}

// A "其他" line: the number in bytes 1-5, a male singer, a Mandarin song.
std::string OtherLine(const std::string& number, const std::string& name) {
    // The number is padded to 6, then come the singer code and a space, a 33-character name and a
    // 21-character singer. The class character follows, and the line is padded to 70 bytes before
    // the CRLF.
    std::string line = test::Pad(number, 6) + "M " + test::Pad(name, 33) + test::Pad("singer", 21);
    line += '1';
    return test::Pad(line, 70) + "\r\n";
}

class LibraryBoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Run({"init"}).exit, 0);
        std::string a = test::PlainLine("00101", "Hello", '2', '4');
        a[107] = '*';  // 新進
        test::WriteBytes(lib / "song.qj2", test::PlainFile({a, test::PlainLine("00102")}));
        fs::create_directories(lib.path() / "001");
        test::WriteBytes(lib.path() / "001" / "00101.mpg", "media");
        // Two songs have media in 001, so the imports below number their songs from 00103.
        test::WriteBytes(lib.path() / "001" / "00102.mpg", "media2");
        // The library must open before the tests start.
        ASSERT_EQ(Run({"open"}).exit, 0);
    }
    CliResult Run(std::vector<std::string> args) {
        return test::RunCliOn(lib.path(), args, io.path());
    }
    std::string Listing() { return Run({"list"}).out; }

    test::TempDir lib;
    test::TempDir io;
    test::TempDir src;
};

TEST_F(LibraryBoundsTest, NoOutputLandsOnTheLibrarysOwnFiles) {
    const fs::path root = lib.path();
    test::WriteBytes(src / "songlist.txt", "a\r\n");
    test::WriteBytes(src / "a.mpg", "media");
    // link.txt lies outside the library but points at song.qj2, and its refusal names the link
    // itself. JETKTV.txt inside the library is also a link to song.qj2.
    fs::create_symlink(root / "song.qj2", src / "link.txt");
    fs::create_symlink(root / "song.qj2", root / "JETKTV.txt");
    const std::string in = (src / "songlist.txt").string();
    const std::string refused = "error: 不可寫入歌庫本身的檔案或目錄: ";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"export-new", (root / "song.qj2").string()}, refused + (root / "song.qj2").string()},
        // Beside a file in the library directory, the numbered directories are the library's.
        {{"export-new", (root / "new.txt").string()}, refused + (root / "001").string()},
        {{"export-new", (root / "001" / "new.txt").string()},
         refused + (root / "001" / "new.txt").string()},
        {{"export-range", "101", "102", (root / "000").string()},
         refused + (root / "000").string()},
        {{"export-range", "101", "102", (root / "002").string()},
         refused + (root / "002").string()},
        {{"convert-songlist", in, (root / "setting.ini").string()},
         refused + (root / "setting.ini").string()},
        {{"convert-songlist", in, (root / "song.qj2.bak").string()},
         refused + (root / "song.qj2.bak").string()},
        {{"convert-songlist", in, (src / "link.txt").string()},
         refused + (src / "link.txt").string()},
        {{"--yes", "folder-library", "make", (root / "003").string()},
         refused + (root / "003").string()},
        {{"--yes", "jetktv-from-folder", src.path().string()},
         "question: 將以 " + src.path().string() + " 目錄產生JETKTV檔. 要繼續? -> yes\n" + refused +
             (root / "JETKTV.txt").string()},
    };
    // One snapshot serves every case, so each case must leave the library tree exactly as it found
    // it.
    const auto before = test::TreeContents(root);
    for (const auto& c : cases) {
        const CliResult r = Run(c.args);
        // Every case is refused with exit 1 and only the refusal on stderr; the jetktv case is
        // refused after its confirmation.
        EXPECT_EQ(r.exit, 1) << r;
        EXPECT_EQ(r.err, c.err + "\n") << r;
        EXPECT_EQ(Changed(before, test::TreeContents(root)), "") << r;
    }
    // Outside the library the same commands write.
    const fs::path out = src.path() / "out";
    // The same export outside the library succeeds and writes into out's own numbered directory.
    EXPECT_EQ(Run({"export-new", (out / "new.txt").string()}).exit, 0);
    EXPECT_EQ(test::ReadBytes(out / "001" / "00101.mpg"), "media");
    EXPECT_EQ(Run({"convert-songlist", in, (out / "song1.txt").string()}).exit, 0);
}

TEST_F(LibraryBoundsTest, ImportsTakeOnlyMediaFilesByTheirExactName) {
    const fs::path s = src.path();
    test::WriteBytes(s / "passwd", "root:x:0:0\n");
    test::WriteBytes(s / "secret.key", "key");
    test::WriteBytes(s / "hostname", "host");
    test::WriteBytes(s / "empty.mpg", "");
    fs::create_directories(s / "dir.mpg");
    test::WriteBytes(s / "good.MPG", "good");
    test::WriteBytes(s / "stem.vob", "stem");
    const auto win = [&](const std::string& name) {
        std::string path = (s / name).string();
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    };
    test::WriteBytes(s / "jet.txt",
                     JetLine("a", win("pass")) +
                         JetLine("b", "..\\" + s.filename().string() + "\\secret.key") +
                         JetLine("c", win("hostname")) + JetLine("d", win("empty.mpg")) +
                         JetLine("e", win("dir.mpg")) + JetLine("f", win("good.MPG")) +
                         JetLine("g", win("stem")) + JetLine("h", win("jet.txt")));
    // Exit 4: some lines are imported and the rest are reported one by one.
    CliResult r = Run({"import-jetktv", (s / "jet.txt").string()});
    EXPECT_EQ(r.exit, 4) << r;
    EXPECT_EQ(r.err, "error: 找不到" + win("pass") + "\n" + "error: 第2行: 歌曲影音檔格式不支援: " +
                         (s / "secret.key").string() + "\n" +
                         "error: 第3行: 歌曲影音檔格式不支援: " + (s / "hostname").string() + "\n" +
                         "error: 第4行: 歌曲影音檔是空的: " + (s / "empty.mpg").string() + "\n" +
                         "error: 第5行: 歌曲影音檔不是一般檔案: " + (s / "dir.mpg").string() +
                         "\n" + "error: 第8行: 歌曲影音檔格式不支援: " + (s / "jet.txt").string() +
                         "\n" + "info: 歌曲匯入完成\n");
    // Only f and g are imported, as 00103 and 00104. good.MPG keeps its uppercase extension, and
    // stem resolves to stem.vob.
    EXPECT_EQ(test::ReadBytes(lib.path() / "001" / "00103.MPG"), "good");
    EXPECT_EQ(test::ReadBytes(lib.path() / "001" / "00104.vob"), "stem");
    // No copy without an extension is made.
    EXPECT_FALSE(fs::exists(lib.path() / "001" / "00105"));

    // The 其他 list names the file by its number alone: the number and a media extension.
    const fs::path o = s / "other";
    fs::create_directories(o);
    test::WriteBytes(o / "00108", "text");
    test::WriteBytes(o / "00109.txt", "text");
    test::WriteBytes(o / "001090.mpg", "longer number");
    test::WriteBytes(o / "00110.mpg", "");
    test::WriteBytes(o / "00111.dat", "dat");
    test::WriteBytes(o / "00112.txt", OtherLine("00108", "p") + OtherLine("00109", "q") +
                                          OtherLine("00110", "r") + OtherLine("00111", "s") +
                                          OtherLine("00112", "t"));
    r = Run({"import-other", (o / "00112.txt").string()});
    EXPECT_EQ(r.exit, 4) << r;
    EXPECT_EQ(r.err, "error: 第1行: 歌曲影音檔格式不支援: " + (o / "00108").string() + "\n" +
                         "error: 第3行: 歌曲影音檔是空的: " + (o / "00110.mpg").string() + "\n" +
                         "info: 歌曲匯入完成\n");
    EXPECT_EQ(test::ReadBytes(lib.path() / "001" / "00105.dat"), "dat");
    // 001 holds the two original songs, 00103.MPG, 00104.vob and this 00105.dat.
    EXPECT_EQ(test::DirContents(lib.path() / "001").size(), 5u);
}

TEST_F(LibraryBoundsTest, AddAndReplaceTakeOnlyMediaFiles) {
    const fs::path s = src.path();
    test::WriteBytes(s / "passwd", "root:x:0:0\n");
    test::WriteBytes(s / "empty.mpg", "");
    test::WriteBytes(s / ".mpg", "text");
    test::WriteBytes(s / "notes.txt", "text");
    fs::create_directories(s / "dir.mpg");
    const struct {
        fs::path file;
        std::string reason;
    } cases[] = {
        {s / "missing.mpg", "找不到歌曲影音檔"}, {s / "dir.mpg", "歌曲影音檔不是一般檔案"},
        {s / "empty.mpg", "歌曲影音檔是空的"},   {s / "passwd", "歌曲影音檔格式不支援"},
        {s / ".mpg", "歌曲影音檔格式不支援"},    {s / "notes.txt", "歌曲影音檔格式不支援"},
    };
    for (const auto& c : cases) {
        // A batch copies the catalogue to its .bak before it starts: each case from its own state.
        const auto before = test::TreeContents(lib.path());
        const std::string error = "error: " + c.reason + ": " + c.file.string() + "\n";
        // Each bad file is refused with exit 1, nothing on stdout and the same error text.
        EXPECT_EQ(Run({"add", c.file.string(), "--name", "x", "--singer", "y", "--singer-class",
                       "1", "--class", "1"}),
                  (CliResult{1, "", error}));
        // Refused before the question is asked.
        EXPECT_EQ(Run({"--yes", "replace", "101", c.file.string()}), (CliResult{1, "", error}));
        EXPECT_EQ(Changed(before, test::TreeContents(lib.path())), "");
        // The command line takes only files for a batch; the batch itself says why.
        const CliResult batch = Run({"--format", "1", "add-batch", c.file.string()});
        if (fs::is_regular_file(c.file)) {
            EXPECT_EQ(batch.exit, 1) << batch;
            EXPECT_NE(batch.out.find(" 原因:" + c.reason + "\n"), std::string::npos) << batch;
        } else {
            EXPECT_EQ(batch.exit, 2) << batch;
        }
        // Whatever the path, the catalogue and the two files in 001 stay as they were.
        EXPECT_EQ(test::ReadBytes(lib.path() / "song.qj2"), before.at("song.qj2"));
        EXPECT_EQ(test::DirContents(lib.path() / "001").size(), 2u);
    }
}

TEST_F(LibraryBoundsTest, Big5NamesWithABackslashByteSurviveEveryPath) {
    // 許 (B3 5C) and 功 (A5 5C): their second byte is "\".
    const fs::path folder = src.path() / "許功蓋";
    fs::create_directories(folder);
    test::WriteBytes(folder / "功夫_許冠傑_男_國語.mpg", "kungfu");
    // The generated list must hold the folder and file names as Big5 bytes, with the backslash
    // bytes inside them left intact.
    CliResult r = Run({"--format", "1", "--yes", "jetktv-from-folder", src.path().string()});
    ASSERT_EQ(r.exit, 0) << r;
    const std::string list = test::ReadBytes(lib.path() / "JETKTV.txt");
    EXPECT_NE(list.find(Big5Literal("\\許功蓋\\功夫_許冠傑_男_國語.mpg")), std::string::npos);
    // Importing that list back finds the file and takes it as 00103.
    r = Run({"import-jetktv", (lib.path() / "JETKTV.txt").string()});
    EXPECT_EQ(r, (CliResult{0, "", "info: 歌曲匯入完成\n"}));
    EXPECT_EQ(test::ReadBytes(lib.path() / "001" / "00103.mpg"), "kungfu");
    EXPECT_NE(Listing().find("00103\t功夫\t"), std::string::npos);

    const fs::path out = src.path() / "out";
    // The export renames the file from its fields, with the stored singer class 男歌手 in place of
    // the 男 of the source name.
    r = Run({"export-range", "103", "103", out.string()});
    EXPECT_EQ(r.exit, 0) << r;
    EXPECT_EQ(test::ReadBytes(out / "功夫_許冠傑_男歌手_國語.mpg"), "kungfu");

    const fs::path top = src.path() / "folders";
    // make sorts the song into language, singer-class and singer folders, and restore brings it
    // back to 00103.mpg.
    ASSERT_EQ(Run({"--yes", "folder-library", "make", top.string()}).exit, 0);
    EXPECT_EQ(test::ReadBytes(top / "國語" / "男歌手" / "許冠傑" / "功夫.mpg"), "kungfu");
    ASSERT_EQ(Run({"--yes", "folder-library", "restore", top.string()}).exit, 0);
    EXPECT_EQ(test::ReadBytes(lib.path() / "001" / "00103.mpg"), "kungfu");
}

TEST(NoLibraryTest, NothingIsMadeWhereThereIsNoCatalogue) {
    test::TempDir empty;
    test::TempDir io;
    for (const std::vector<std::string>& command : {std::vector<std::string>{"list"},
                                                    {"open"},
                                                    {"singers"},
                                                    {"zr-export"},
                                                    {"songbook", "all"},
                                                    {"select", "clear"},
                                                    {"--yes", "clear-new"}}) {
        // --library points at an empty directory with no song.qj2.
        std::vector<std::string> args = {"--library", empty.path().string()};
        args.insert(args.end(), command.begin(), command.end());
        const CliResult r = test::RunCli(args, io.path());
        // Each command exits 1, names the missing catalogue and leaves the directory empty.
        EXPECT_EQ(r.exit, 1) << r;
        EXPECT_NE(r.err.find("目錄中沒有song.qj2: " + empty.path().string()), std::string::npos)
            << r;
        EXPECT_TRUE(fs::is_empty(empty.path())) << r;
    }
}

}  // namespace
}  // namespace songdisk
