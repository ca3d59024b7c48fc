// server-check, whats-new, cloud and page cloud of songdisk-cli, against servers run by the test.
#include <gtest/gtest.h>

#include "catalogue_lines.h"
#include "cli_support.h"
#include "online/server_checks.h"
#include "online/test_servers.h"
#include "text/codec.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using test::CliResult;

// Each test starts from a library made by init that holds a two-song song.qj2. The command line
// runs on that library with io as its second directory, and an HTTP test server serves from
// webDir.
class OnlineCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Run({"init"}).exit, 0);
        test::WriteBytes(lib / "song.qj2",
                         test::PlainFile({test::PlainLine("00101", "Hello", '2', '4'),
                                          test::PlainLine("00102", "World", '1', '1')}));
    }
    CliResult Run(std::vector<std::string> args) {
        return test::RunCliOn(lib.path(), args, io.path());
    }
    void Online(const std::string& lines) {
        // setting.ini ends up holding only an [Online] section with the given lines.
        test::WriteBytes(lib / "setting.ini", "[Online]\r\n" + lines);
    }
    // The Primary line that points the library at this test's HTTP server on the loopback address.
    std::string Web() { return "Primary=127.0.0.1:" + std::to_string(web.port()) + "\r\n"; }

    test::TempDir lib;
    test::TempDir io;
    test::TempDir webDir;
    // Declared after webDir, so the directory already exists when the server is built with its
    // path; members are constructed in declaration order.
    test::HttpTestServer web{webDir.path()};
};

TEST_F(OnlineCliTest, ServerCheckWithoutServerSendsNothing) {
    // With no [Online] section the command still exits 0 and reports its defaults, and the server
    // must have logged no request.
    EXPECT_EQ(Run({"server-check"}),
              (CliResult{0, "reachable: no\nmessage: none\nlatest-version: 0\n", ""}));
    EXPECT_TRUE(web.Requests().empty());
}

TEST_F(OnlineCliTest, ServerCheckShowsTheMessageAndOffersTheUpdate) {
    Online(Web() + "InstallationId=K1\r\n");
    // The message answer's ninth ## field is its number, 12. The message page is printed as text,
    // one line per paragraph.
    web.Set(MessageTarget("K1"), {Big5Literal("訊息:") + "a##b##c##d##e##f##g##h##12"});
    web.Set(std::string(kMessagePagePath), {"<html><body><p>Hello</p><p>again</p></body></html>"});
    web.Set(VersionTarget("K1"), {"4.31"});
    const std::string question = "question: 最新版的QJ歌曲管理程式已上線,是否執行線上更新? -> ";
    // 4.31 is above 4.3, so an update is offered. The question and its answer go to the error
    // stream, and --yes adds the updater command line to the output.
    EXPECT_EQ(Run({"--yes", "server-check"}),
              (CliResult{0,
                         "reachable: yes\nmessage: 12\nHello\nagain\nlatest-version: 4.31\n"
                         "updater.exe 4.3 QJ03\n",
                         question + "yes\n"}));
    EXPECT_EQ(Run({"--no", "server-check"}),
              (CliResult{0, "reachable: yes\nmessage: 12\nHello\nagain\nlatest-version: 4.31\n",
                         question + "no\n"}));
    // With neither --yes nor --no, the command exits 3.
    EXPECT_EQ(Run({"server-check"}).exit, 3);

    // Put away: the same message is not shown again, a newer one is.
    web.Set(VersionTarget("K1"), {"4.3"});
    // --read stores the message number in setting.ini as LastMessageNumber.
    EXPECT_EQ(Run({"server-check", "--read"}).exit, 0);
    EXPECT_NE(test::ReadBytes(lib / "setting.ini").find("LastMessageNumber=12\r\n"),
              std::string::npos);
    // The number is still reported but the page text is no longer printed. 4.3 offers no update,
    // so no question is asked.
    EXPECT_EQ(Run({"server-check"}),
              (CliResult{0, "reachable: yes\nmessage: 12\nlatest-version: 4.3\n", ""}));
}

TEST_F(OnlineCliTest, WhatsNew) {
    // Without a Primary server, whats-new fails with exit 1 and an error naming the setting to
    // add.
    EXPECT_EQ(Run({"whats-new"}),
              (CliResult{1, "",
                         "error: 尚未設定線上服務的伺服器: 請在歌庫的 setting.ini 的 [Online] "
                         "段加入 Primary=主機名稱 (或 主機名稱:埠號)\n"}));
    Online(Web());
    web.Set(std::string(kNewFunctionsPagePath),
            {"<meta charset=big5><h1>" + Big5Literal("新功能") + "</h1>one &amp; two"});
    // The Big5 page, which declares its charset, comes out as UTF-8, with the heading on its own
    // line and &amp; decoded.
    EXPECT_EQ(Run({"whats-new"}), (CliResult{0, "新功能\none & two\n", ""}));
    // The page's control characters never reach the terminal: an escape sequence could
    // rewrite the screen.
    const std::string nul(1, '\0'), bel = "\x07";
    web.Set(std::string(kNewFunctionsPagePath),
            {"<p>a\x1B[2Jb" + bel + "c" + nul + "d\x7F\x1B]0;title" + bel + "e</p>"});
    // ESC, BEL, NUL and DEL are removed, while the printable characters around them stay.
    EXPECT_EQ(Run({"whats-new"}), (CliResult{0, "a[2Jbcd]0;titlee\n", ""}));
}

TEST_F(OnlineCliTest, CloudPageAndUpload) {
    test::TempDir ftpRoot;
    // Mode "ok". The FtpUser and FtpPassword configured below equal kFtpUser and kFtpPassword.
    test::FtpTestServer ftp(ftpRoot.path(), "ok");
    ASSERT_NE(ftp.port(), 0);
    Online(Web() + "FtpHost=127.0.0.1:" + std::to_string(ftp.port()) +
           "\r\nFtpUser=user\r\nFtpPassword=12345\r\nInstallationId=K2\r\n");
    // Uploading is refused while the cloud page is disabled.
    EXPECT_EQ(Run({"cloud", "upload"}),
              (CliResult{1, "", "error: 雲端歌簿尚未啟動, 請先在設定中啟動雲端歌簿功能.\n"}));
    EXPECT_EQ(Run({"page", "cloud"}), (CliResult{0, "Enable=no\nPassword=\n", ""}));
    // Enabling needs a password given in the same command. An eleven-character password is refused
    // with exit 2.
    EXPECT_EQ(Run({"page", "cloud", "set", "Enable=yes"}),
              (CliResult{1, "", "error: 請輸入自訂密碼.\n"}));
    EXPECT_EQ(Run({"page", "cloud", "set", "Enable=yes", "Password=歌簿abc"}),
              (CliResult{0, "", "info: 啟用成功\n"}));
    EXPECT_EQ(Run({"page", "cloud"}), (CliResult{0, "Enable=yes\nPassword=歌簿abc\n", ""}));
    EXPECT_EQ(Run({"page", "cloud", "set", "Password=12345678901"}).exit, 2);

    EXPECT_EQ(Run({"cloud", "upload"}), (CliResult{0, "", "info: 雲端歌簿上傳完成\n"}));
    // The uploaded file is named after InstallationId and holds one line of ## fields per song,
    // with 00102 before 00101.
    EXPECT_EQ(test::ReadBytes(ftpRoot / "K2.txt"),
              "00102##World##singer##1##1##0##0##0\r\n00101##Hello##singer##4##1##0##0##0\r\n");
    // Just uploaded: closing asks nothing.
    EXPECT_EQ(Run({"--no", "close"}).err.find("雲端"), std::string::npos);

    // A remote copy with * as the last field of 00101. After the sync, list --favourite 2 shows
    // 00101 first.
    test::WriteBytes(ftpRoot / "K2.txt", "00101##Hello##singer##4##1##0##0##*\r\n");
    EXPECT_EQ(Run({"cloud", "sync"}), (CliResult{0, "", "info: 雲端歌簿同步完成\n"}));
    EXPECT_EQ(Run({"list", "--favourite", "2"}).out.substr(0, 6), "00101\t");

    // defaults turns the cloud page off and clears its password. An unknown cloud subcommand exits
    // 2.
    EXPECT_EQ(Run({"page", "cloud", "defaults"}).exit, 0);
    EXPECT_EQ(Run({"page", "cloud"}).out, "Enable=no\nPassword=\n");
    EXPECT_EQ(Run({"cloud", "nothing"}).exit, 2);
}

}  // namespace
}  // namespace songdisk
