// The online services against real servers run by the tests on 127.0.0.1: an HTTP server for
// the probe, the message and version answers and the pages; FTP servers that take uploads and
// downloads in active mode, refuse the login or stall. Every client call has a short time-out.
#include <gtest/gtest.h>

#include "app/core/library.h"
#include "app/core/online_commands.h"
#include "catalogue/record.h"
#include "catalogue/settings.h"
#include "list_fixture.h"
#include "online/answers.h"
#include "online/cloud_transfer.h"
#include "online/curl_client.h"
#include "online/server_checks.h"
#include "online/test_servers.h"
#include "platform/files.h"
#include "test_support.h"
#include "text/codec.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using K = ScriptedPrompts::Kind;

// Turns a UTF-8 literal into the Big5 bytes that answers, prompts and files are compared in, so
// that expectations match the code under test byte for byte; failure messages turn them back with
// Utf8FromBig5.
std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

// The installation identifier of every fixture: the message and version targets are built from it,
// and the cloud book lands under the FTP root as kId + ".txt".
const std::string kId = "ID7";

// A well-formed message answer: the Big5 prefix, eight "##"-joined fields, then the message number
// as the ninth field. The cases below show that an answer with only eight fields reads as number
// 0.
std::string MessageAnswer(const std::string& number) {
    return B("訊息:") + "a##b##c##d##e##f##g##h##" + number;
}

// Short time-outs, so that a slow server costs a second, not ten.
OnlineConfig FastConfig() {
    OnlineConfig c;
    c.installationId = kId;
    // Each limit is one second; the routes below that answer after a delay of 3 are meant to
    // outlast it, so that the fallback or failure path runs.
    c.probeTimeoutMs = 1000;
    c.httpTimeoutMs = 1000;
    c.ftpTimeoutMs = 1000;
    return c;
}

// ---- The web server ----

class WebServers : public ::testing::Test {
protected:
    // Both servers are built from their temporary folders in the initializer list, which works
    // because the folders are declared before the servers. The config then points its primary and
    // secondary at the addresses the servers actually bound.
    WebServers() : primary(primaryDir.path()), secondary(secondaryDir.path()) {
        config = FastConfig();
        config.primary = primary.address();
        config.secondary = secondary.address();
    }
    void SetUp() override {
        // A port of 0 is taken as a server that never started listening; the test stops here
        // rather than failing later on a refused connection.
        ASSERT_NE(primary.port(), 0);
        ASSERT_NE(secondary.port(), 0);
    }
    // The request targets that a server route must match for the message and version answers of
    // kId.
    std::string Message() { return MessageTarget(kId); }
    std::string Version() { return VersionTarget(kId); }

    test::TempDir primaryDir, secondaryDir;
    test::HttpTestServer primary, secondary;
    // A real curl client, so every check goes over a socket to the local servers.
    std::unique_ptr<NetClient> client = MakeCurlClient();
    OnlineConfig config;
};

// The probe asks the primary only: with no primary configured it fails even though the secondary
// is listening, and it also fails once the primary is stopped.
TEST_F(WebServers, ProbeFindsTheListeningPrimaryOnly) {
    EXPECT_TRUE(ProbeServer(*client, config));
    OnlineConfig none = config;
    none.primary.reset();
    EXPECT_FALSE(ProbeServer(*client, none));
    primary.Stop();
    EXPECT_FALSE(ProbeServer(*client, config));
}

// The message page is served so that a new number can be shown; without it the check still reports
// the number but shows nothing (see MessagePageThatFailsShowsNothing).
TEST_F(WebServers, MessageAnswers) {
    primary.Set(std::string(kMessagePagePath), {"<p>news</p>"});
    struct Case {
        std::string answer;
        int last;
        std::optional<int> number;
        bool show;
    };
    // A number is shown only when it differs from lastMessageNumber: 12 after -1 is shown, 12
    // after 12 is not, 13 after 12 is. Eight fields give 0, shown after -1 and not after 0. An
    // unreadable answer gives no number and no window.
    const Case cases[] = {
        {MessageAnswer("12"), -1, 12, true},
        {MessageAnswer("12"), 12, 12, false},
        {MessageAnswer("13"), 12, 13, true},
        {B("訊息:") + "a##b##c##d##e##f##g##h", -1, 0, true},  // eight fields: number 0
        {B("訊息:") + "a##b##c##d##e##f##g##h", 0, 0, false},
        {"garbage", -1, std::nullopt, false},
    };
    for (const Case& c : cases) {
        // The same servers and config serve every case; only the message route and the last number
        // seen change between iterations.
        primary.Set(Message(), {c.answer});
        config.lastMessageNumber = c.last;
        const MessageCheck check = CheckMessage(*client, config);
        EXPECT_EQ(check.number, c.number) << Utf8FromBig5(c.answer);
        EXPECT_EQ(check.show, c.show) << Utf8FromBig5(c.answer);
    }
    // An answer that came, even garbage, is not asked of the secondary.
    EXPECT_TRUE(secondary.Requests().empty());
}

TEST_F(WebServers, MessageFromTheSecondaryWhenThePrimaryFails) {
    secondary.Set(Message(), {MessageAnswer("5")});
    primary.Set(std::string(kMessagePagePath), {"<p>news</p>"});
    // An error status, an answer too slow for the time-out.
    for (const test::Route& failing :
         {test::Route{"", 500}, test::Route{MessageAnswer("9"), 200, 3}}) {
        primary.Set(Message(), failing);
        const MessageCheck check = CheckMessage(*client, config);
        EXPECT_EQ(check.number, 5);
        EXPECT_TRUE(check.show);
    }
    // Only the message target reaches the secondary; the page request never falls back.
    EXPECT_EQ(secondary.Requests(), (std::vector<std::string>{Message(), Message()}));
}

// No page route is set, so the page fails: the number 3 is still returned, but show stays false.
TEST_F(WebServers, MessagePageThatFailsShowsNothing) {
    primary.Set(Message(), {MessageAnswer("3")});
    const MessageCheck check = CheckMessage(*client, config);
    EXPECT_EQ(check.number, 3);
    EXPECT_FALSE(check.show);
    // The page is asked of the primary only.
    EXPECT_EQ(secondary.Requests(), std::vector<std::string>{});
}

// With the primary stopped, the message and version answers both come from the secondary.
TEST_F(WebServers, RefusedPrimaryFallsBackForEveryAnswer) {
    secondary.Set(Message(), {MessageAnswer("4")});
    secondary.Set(Version(), {"4.5"});
    primary.Stop();
    EXPECT_EQ(CheckMessage(*client, config).number, 4);
    EXPECT_EQ(CheckVersion(*client, config), 4.5);
}

TEST_F(WebServers, VersionAnswers) {
    struct Case {
        test::Route primaryAnswer;
        test::Route secondaryAnswer;
        double version;
    };
    // A number from the primary wins, even with a different secondary. A non-number or a 404 from
    // the primary falls back, and a trailing "\r\n" is trimmed (4.6). When neither server gives a
    // number, the version is 0.
    const Case cases[] = {
        {{"4.3"}, {"9"}, 4.3},
        {{"4.31"}, {"9"}, 4.31},
        {{"not a number"}, {"4.5"}, 4.5},  // not a number from the primary: the secondary
        {{"", 404}, {"4.6\r\n"}, 4.6},
        {{"x"}, {"y"}, 0},
        {{"", 500}, {"", 500}, 0},
    };
    for (const Case& c : cases) {
        primary.Set(Version(), c.primaryAnswer);
        secondary.Set(Version(), c.secondaryAnswer);
        // An exact double comparison: each answer must parse to the same double as the literal.
        EXPECT_EQ(CheckVersion(*client, config), c.version) << c.primaryAnswer.body;
    }
}

TEST_F(WebServers, IdentifierSentAsTheSerial) {
    config.installationId = "A B#";
    // The identifier is percent-encoded into the serial query parameter, so "A B#" becomes
    // A%20B%23; only that exact target answers.
    primary.Set("/song2.php?action=getcurrentversion&serial=A%20B%23", {"4.0"});
    EXPECT_EQ(CheckVersion(*client, config), 4.0);
}

TEST_F(WebServers, PagesComeWhole) {
    // A 200000-byte page must come back whole. The same route answered after the delay gives
    // nullopt rather than a partial body.
    std::string big(200000, 'x');
    primary.Set(std::string(kNewFunctionsPagePath), {big});
    EXPECT_EQ(GetPage(*client, config, kNewFunctionsPagePath), big);
    primary.Set(std::string(kNewFunctionsPagePath), {"late", 200, 3});
    EXPECT_EQ(GetPage(*client, config, kNewFunctionsPagePath), std::nullopt);
}

// ---- The checks as the program runs them ----

class ServerChecks : public WebServers {
protected:
    // The base class has already filled config and client, so the session is built on that client
    // and copies the config. serverReachable is set so that the checks are attempted at all.
    ServerChecks() : online(*client) {
        online.config = config;
        online.serverReachable = true;
    }
    // Hooks in place of the real windows: showMessage counts each message window and returns
    // markRead, standing for whether the user put the message away. startUpdater records the
    // command line and returns updaterStarts.
    ServerCheckResult Run() {
        ServerCheckHooks hooks;
        hooks.showMessage = [&](const std::string&) {
            ++windows;
            return markRead;
        };
        hooks.startUpdater = [&](const std::string& line) {
            updaterLines.push_back(line);
            return updaterStarts;
        };
        return RunServerChecks(t.lib(), online, hooks);
    }
    // Reads LastMessageNumber straight from the library's setting.ini; nullopt when the file or
    // key is absent.
    std::optional<std::string> StoredLast() {
        return IniText(ReadFile(t.root() / "setting.ini").value_or(""))
            .Value(kOnlineSection, "LastMessageNumber");
    }

    test::ListLibrary t;
    OnlineSession online;
    int windows = 0;
    bool markRead = false;
    bool updaterStarts = true;
    std::vector<std::string> updaterLines;
};

// Run 1 shows 12 but markRead is false, so nothing is stored. Run 2 shows it again and stores 12.
// Run 3 sees 12 stored and opens no window. Run 4 gets 13 and stores it. Version 4.3 raises no
// question here, while 4.31 does in the next test.
TEST_F(ServerChecks, MessageShownUntilPutAway) {
    primary.Set(Message(), {MessageAnswer("12")});
    primary.Set(std::string(kMessagePagePath), {"<p>news</p>"});
    primary.Set(Version(), {"4.3"});
    Run();
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(StoredLast(), std::nullopt);  // closed without the box: shown again next time
    markRead = true;
    const ServerCheckResult r = Run();
    EXPECT_EQ(windows, 2);
    EXPECT_EQ(r.message, 12);
    EXPECT_EQ(StoredLast(), "12");
    Run();
    EXPECT_EQ(windows, 2);
    primary.Set(Message(), {MessageAnswer("13")});
    Run();
    EXPECT_EQ(windows, 3);
    EXPECT_EQ(StoredLast(), "13");
    EXPECT_TRUE(t.prompts().entries.empty());  // no question for 4.3, nothing else shown
}

TEST_F(ServerChecks, NewerVersionOffersTheUpdater) {
    primary.Set(Version(), {"4.31"});
    // The scripted prompt answers the update question: first no, so the hook is not called, then
    // yes.
    t.prompts().Answer(false);
    ServerCheckResult r = Run();
    EXPECT_EQ(r.latestVersion, 4.31);
    EXPECT_FALSE(r.updaterStarted);
    EXPECT_TRUE(updaterLines.empty());
    t.prompts().Answer(true);
    r = Run();
    EXPECT_TRUE(r.updaterStarted);
    // The hook receives a single command line holding the updater and 4.3, and the same question
    // is asked on both runs.
    EXPECT_EQ(updaterLines, std::vector<std::string>{"updater.exe 4.3 QJ03"});
    EXPECT_EQ(t.prompts().TextsOf(K::Question),
              (std::vector<std::string>(2, B("最新版的QJ歌曲管理程式已上線,是否執行線上更新?"))));
}

// When unreachable, neither server sees any request and latestVersion stays 0.
TEST_F(ServerChecks, UnreachableServerIsNotAsked) {
    online.serverReachable = false;
    const ServerCheckResult r = Run();
    EXPECT_EQ(r.latestVersion, 0);
    EXPECT_TRUE(primary.Requests().empty());
    EXPECT_TRUE(secondary.Requests().empty());
}

TEST_F(ServerChecks, MissingUpdaterIsReportedAndTheProgramGoesOn) {
    primary.Set(Version(), {"5"});
    t.prompts().Answer(true);
    // Default hooks make the checks try to start the real updater, which is absent. The result is
    // one error prompt with the reinstall text, and the call still returns normally.
    const ServerCheckResult r =
        RunServerChecks(t.lib(), online, ServerCheckHooks{});  // the real updater: not there
    EXPECT_FALSE(r.updaterStarted);
    ASSERT_EQ(t.prompts().TextsOf(K::Error).size(), 1u);
    EXPECT_EQ(t.prompts().TextsOf(K::Error)[0].rfind(B("無法啟動更新程式, 請重新安裝: "), 0), 0u);
}

// With no page route the command fails and reports the offline error. Once the page is served, the
// display callback runs once, and LoadServerPage returns the same body.
TEST_F(ServerChecks, NewFunctionsPage) {
    int shown = 0;
    const auto count = [&](const std::string&) { ++shown; };
    EXPECT_EQ(ShowNewFunctions(t.lib(), online, count).status, Status::Failed);
    EXPECT_EQ(t.prompts().TextsOf(K::Error),
              std::vector<std::string>{B("您的電腦目前並非連網狀態，請連上網路後再試試！")});
    primary.Set(std::string(kNewFunctionsPagePath), {"<h1>new</h1>"});
    EXPECT_EQ(ShowNewFunctions(t.lib(), online, count).status, Status::Done);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(LoadServerPage(t.lib(), online, kNewFunctionsPagePath), "<h1>new</h1>");
}

// ---- The FTP account ----

class CloudExchange : public ::testing::Test {
protected:
    // Each call builds a fresh FTP server in the given behaviour ("ok", "refuse", "stall" or
    // "slow"), and the old one is released when the pointer is reassigned. It also resets
    // online.config to FastConfig, so limits set before a second Serve do not carry over. The
    // cloud book is switched on for the library.
    void Serve(const std::string& mode) {
        ftp = std::make_unique<test::FtpTestServer>(ftpRoot.path(), mode);
        ASSERT_NE(ftp->port(), 0);
        online.config = FastConfig();
        online.config.ftp = ftp->address();
        online.config.ftpUser = test::kFtpUser;
        online.config.ftpPassword = test::kFtpPassword;
        online.serverReachable = true;
        t.lib().settings().cbookEnable = true;
    }
    void AddSongs() {
        // Two songs, the second marked favourite with "*". In the uploaded text below, the mark
        // appears as the last field: "0" when the song is not a favourite and "*" when it is.
        SongRecord a = test::Song("00101", B("月亮"), B("張三"));
        SongRecord b = test::Song("00102", "Hello", "Amy", '1', '4');
        b[FavouriteMark] = "*";
        t.Add(a);
        t.Add(b);
    }
    // Where an upload lands and a sync reads from: the FTP root plus the identifier's .txt file.
    fs::path Remote() const { return ftpRoot / (kId + ".txt"); }
    std::optional<std::string> LastUpdate() {
        return IniText(ReadFile(t.root() / "setting.ini").value_or(""))
            .Value(kCbookSection, "LastUpdate");
    }

    test::ListLibrary t;
    test::TempDir ftpRoot;
    std::unique_ptr<test::FtpTestServer> ftp;
    std::unique_ptr<NetClient> client = MakeCurlClient();
    OnlineSession online{*client};
};

// A successful upload sends CloudBookOf exactly: "##"-separated fields and CRLF-ended lines. It
// then removes the local cbook.txt and records the catalogue's packed file time as LastUpdate.
// Prompts show wait, wait closed, then done, with progress reported along the way.
TEST_F(CloudExchange, UploadPutsTheBookOnTheServer) {
    Serve("ok");
    AddSongs();
    const Outcome outcome = UploadCloudBookCommand(t.lib(), online);
    EXPECT_EQ(outcome.status, Status::Done);
    EXPECT_EQ(test::ReadBytes(Remote()), CloudBookOf(t.lib()));
    EXPECT_EQ(test::ReadBytes(Remote()),
              "00101##" + B("月亮") + "##" + B("張三") +
                  "##1##1##0##0##0\r\n00102##Hello##Amy##4##1##0##0##*\r\n");
    EXPECT_FALSE(fs::exists(t.root() / "cbook.txt"));
    EXPECT_EQ(LastUpdate(), std::to_string(*PackedFileTime(t.lib().catalogue().Path())));
    EXPECT_EQ(t.prompts().entries,
              (std::vector<ScriptedPrompts::Entry>{{K::Wait, B("雲端歌簿上傳中, 請稍候...")},
                                                   {K::WaitClosed, ""},
                                                   {K::Info, B("雲端歌簿上傳完成")}}));
    EXPECT_FALSE(t.prompts().progress.empty());
}

TEST_F(CloudExchange, LargeBookUploadsWhole) {
    Serve("ok");
    for (int i = 0; i < 3000; ++i) {
        char number[8];
        // Two digits for the folder and two for the position within it: i=0 gives "00101", i=79
        // gives "00180", i=80 gives "00201", and i=2999 gives "03840". This fits the 8-byte buffer
        // with its terminator.
        std::snprintf(number, sizeof number, "%03d%02d", 1 + i / 80, 1 + i % 80);
        t.Add(test::Song(number, "song" + std::to_string(i), "singer"));
    }
    ASSERT_TRUE(UploadCloudBook(t.lib(), online));
    EXPECT_EQ(test::ReadBytes(Remote()), CloudBookOf(t.lib()));
}

TEST_F(CloudExchange, SyncBringsTheFavouritesBack) {
    Serve("ok");
    AddSongs();
    // The remote book marks 00101 and not 00102, the reverse of the local marks. The mark still
    // reaches 00101 even though its remote singer field is "x".
    test::WriteBytes(Remote(), "00102##Hello##Amy##4##1##0##0##0\r\n00101##" + B("月亮") +
                                   "##x##1##1##0##0##*\r\n");
    const Outcome outcome = SyncCloudFavouritesCommand(t.lib(), online);
    EXPECT_EQ(outcome.status, Status::Done);
    // Row 0 is 00101 and row 1 is 00102; the catalogue must also match a rebuild after the change.
    EXPECT_EQ(t.lib().allSong().Cell(0, FavouriteMark), "*");
    EXPECT_EQ(t.lib().allSong().Cell(1, FavouriteMark), "");
    EXPECT_FALSE(fs::exists(t.root() / "cbook.txt"));
    EXPECT_EQ(LastUpdate(), std::to_string(*PackedFileTime(t.lib().catalogue().Path())));
    EXPECT_EQ(t.prompts().TextsOf(K::Info), std::vector<std::string>{B("雲端歌簿同步完成")});
    test::ExpectSameAsRebuild(t);
}

// With no remote file the sync fails with the network message and records no LastUpdate.
TEST_F(CloudExchange, SyncWithoutARemoteBookFails) {
    Serve("ok");
    AddSongs();
    EXPECT_EQ(SyncCloudFavouritesCommand(t.lib(), online).status, Status::Failed);
    EXPECT_EQ(t.prompts().TextsOf(K::Info),
              std::vector<std::string>{B("雲端歌簿同步失敗, 請檢查電腦是否連上網路.")});
    EXPECT_EQ(LastUpdate(), std::nullopt);
}

// A refused login leaves the local cbook.txt written for the upload in place and creates no remote
// file; the sync fails as well.
TEST_F(CloudExchange, RefusedLoginFailsAndLeavesTheLocalBook) {
    Serve("refuse");
    AddSongs();
    EXPECT_EQ(UploadCloudBookCommand(t.lib(), online).status, Status::Failed);
    EXPECT_EQ(t.prompts().TextsOf(K::Info),
              std::vector<std::string>{B("雲端歌簿上傳失敗, 請檢查電腦是否連上網路.")});
    EXPECT_TRUE(fs::exists(t.root() / "cbook.txt"));
    EXPECT_FALSE(fs::exists(Remote()));
    EXPECT_EQ(SyncCloudFavouritesCommand(t.lib(), online).status, Status::Failed);
    EXPECT_EQ(LastUpdate(), std::nullopt);
}

// Against a stalling server both calls return false within the time-outs, and the remote favourite
// is not applied.
TEST_F(CloudExchange, StalledServerEndsWithinTheTimeOut) {
    Serve("stall");
    AddSongs();
    EXPECT_FALSE(UploadCloudBook(t.lib(), online));
    EXPECT_FALSE(fs::exists(t.root() / "cbook.txt"));  // the server was reached
    test::WriteBytes(Remote(), "00101##x##x##1##1##0##0##*\r\n");
    EXPECT_FALSE(SyncCloudFavourites(t.lib(), online));
    EXPECT_EQ(t.lib().allSong().Cell(0, FavouriteMark), "");
}

TEST_F(CloudExchange, TransfersAreBoundedInTimeAndSize) {
    // True when no file starting with ".songdisk-tmp." is left in the library root after a failed
    // transfer.
    const auto noTemporaryLeft = [&] {
        for (const auto& e : fs::directory_iterator(t.root()))
            if (e.path().filename().string().starts_with(".songdisk-tmp.")) return false;
        return true;
    };
    // A server that trickles the book at two bytes a second ends at the time a whole transfer
    // may take, however long the book.
    Serve("slow");
    AddSongs();
    // The connection may take up to 5 s, but the whole transfer is capped at 1.5 s, so the slow
    // server's trickle ends the sync.
    online.config.ftpTimeoutMs = 5000;
    online.config.ftpTransferTimeoutMs = 1500;
    test::WriteBytes(Remote(), "00101##x##x##1##1##0##0##*\r\n00102##y##y##1##1##0##0##*\r\n");
    EXPECT_FALSE(SyncCloudFavourites(t.lib(), online));
    EXPECT_EQ(t.lib().allSong().Cell(0, FavouriteMark), "");
    EXPECT_TRUE(noTemporaryLeft());

    // A book larger than a transfer may take is refused as it comes, and not sent either.
    Serve("ok");
    online.config.ftpMaxBytes = 1000;
    // Each line is 28 bytes, so the loop stops at 179 lines (5012 bytes), well over the 1000-byte
    // limit. The same limit then stops a 20-byte upload, leaving the remote book untouched.
    std::string large;
    while (large.size() <= 5000) large += "00101##x##x##1##1##0##0##*\r\n";
    test::WriteBytes(Remote(), large);
    EXPECT_FALSE(SyncCloudFavourites(t.lib(), online));
    EXPECT_EQ(t.lib().allSong().Cell(0, FavouriteMark), "");
    EXPECT_TRUE(noTemporaryLeft());
    online.config.ftpMaxBytes = 20;
    EXPECT_FALSE(UploadCloudBook(t.lib(), online));
    EXPECT_EQ(test::ReadBytes(Remote()), large);
}

// Without a reachable server, or with an empty identifier, nothing is sent: no local cbook.txt is
// written and the FTP root stays empty.
TEST_F(CloudExchange, NothingIsSentWithoutServerOrIdentifier) {
    Serve("ok");
    AddSongs();
    online.serverReachable = false;
    EXPECT_FALSE(UploadCloudBook(t.lib(), online));
    online.serverReachable = true;
    online.config.installationId.clear();
    EXPECT_FALSE(UploadCloudBook(t.lib(), online));
    EXPECT_FALSE(SyncCloudFavourites(t.lib(), online));
    EXPECT_FALSE(fs::exists(t.root() / "cbook.txt"));
    EXPECT_TRUE(fs::is_empty(ftpRoot.path()));
}

// With the cloud book switched off, both commands return Refused and report the same error once
// each, and no connection reaches the FTP root.
TEST_F(CloudExchange, SwitchedOffCommandsSayHowToSwitchOn) {
    Serve("ok");
    t.lib().settings().cbookEnable = false;
    EXPECT_EQ(UploadCloudBookCommand(t.lib(), online).status, Status::Refused);
    EXPECT_EQ(SyncCloudFavouritesCommand(t.lib(), online).status, Status::Refused);
    EXPECT_EQ(t.prompts().TextsOf(K::Error),
              std::vector<std::string>(2, B("雲端歌簿尚未啟動, 請先在設定中啟動雲端歌簿功能.")));
    EXPECT_TRUE(fs::is_empty(ftpRoot.path()));
}

}  // namespace
}  // namespace songdisk
