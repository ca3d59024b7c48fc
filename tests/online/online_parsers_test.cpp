// What the online services read and write without the network: the password cipher, the
// server's answers and pages, the "Online" settings.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "online/answers.h"
#include "online/cipher.h"
#include "online/online_config.h"
#include "online/server_checks.h"
#include "text/codec.h"

namespace songdisk {
namespace {

// The cipher and the answer parsers work on Big5 bytes, so UTF-8 literals are converted first.
std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

TEST(PasswordCipher, StoredTextsWrittenOut) {
    struct Case {
        std::string password;
        std::string stored;
    };
    // Stored texts use two uppercase hex digits per password byte, and the empty password is
    // stored as the empty text. The 63 stored for "a" also opens the text for "abc", so a byte's
    // stored form does not depend on the bytes after it.
    const Case cases[] = {
        {"", ""},
        {"a", "63"},
        {"abc", "6389C2"},
        // The key runs on over the stored bytes, so equal bytes are stored differently.
        {"aaa", "638ACB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncipherPassword(c.password), c.stored) << c.password;
        EXPECT_EQ(DecipherPassword(c.stored), c.password) << c.stored;
    }
}

TEST(PasswordCipher, ReadsEitherCaseIgnoresALastDigitAndRefusesOtherText) {
    // Hex digits may be lowercase, and a lone last digit is dropped, so "6" reads as the empty
    // password. A pair that is not hex, or a blank, makes the whole text unreadable.
    EXPECT_EQ(DecipherPassword("6389c2"), "abc");
    EXPECT_EQ(DecipherPassword("6389C2F"), "abc");
    EXPECT_EQ(DecipherPassword("6"), "");
    EXPECT_EQ(DecipherPassword("63ZZ"), std::nullopt);
    EXPECT_EQ(DecipherPassword("63 8"), std::nullopt);
}

TEST(PasswordCipher, EveryBigFivePasswordComesBack) {
    // Round trips for Big5 text and for bytes with the high bit set or below the blank. Each
    // password is stored in twice its length, using only uppercase hex.
    for (const std::string& p :
         {B("密碼"), B("歌簿1234"), std::string("\x01\xff\x80 ", 4), std::string("0123456789")}) {
        const std::string stored = EncipherPassword(p);
        EXPECT_EQ(stored.size(), p.size() * 2);
        EXPECT_EQ(stored.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        EXPECT_EQ(DecipherPassword(stored), p);
    }
}

TEST(ServerAnswers, MessageNumbers) {
    // The Big5 prefix is five bytes, so m.substr(0, 4) below is the prefix cut short.
    const std::string m = B("訊息:");
    ASSERT_EQ(m, std::string(kMessagePrefix));
    struct Case {
        std::string answer;
        std::optional<int> number;
    };
    // The answer must begin with the full prefix, with nothing before it, or there is no number at
    // all. After the prefix, the ninth ## field is read as an integer with an optional sign and an
    // optional trailing CR LF. Extra fields are ignored. Any other text in that field, an
    // overflow, or fewer than nine fields gives 0.
    const Case cases[] = {
        {m + "a##b##c##d##e##f##g##h##12", 12},
        {m + "a##b##c##d##e##f##g##h", 0},  // eight fields
        {m + "a##b##c##d##e##f##g##h##12##more", 12},
        {m + "a##b##c##d##e##f##g##h##x12", 0},
        {m + "a##b##c##d##e##f##g##h##", 0},
        {m + "a##b##c##d##e##f##g##h##-3", -3},
        {m + "a##b##c##d##e##f##g##h##+7", 7},
        {m + "a##b##c##d##e##f##g##h##13\r\n", 13},
        {m + "a##b##c##d##e##f##g##h##99999999999", 0},
        {m + "a##b##c##d##e##f##g##h##1.5", 0},
        {m, 0},
        {"", std::nullopt},
        {"<html>not found</html>", std::nullopt},
        {m.substr(0, 4), std::nullopt},
        {" " + m + "a##b##c##d##e##f##g##h##12", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageNumber(c.answer), c.number) << Utf8FromBig5(c.answer);
}

TEST(ServerAnswers, Versions) {
    struct Case {
        const char* answer;
        std::optional<double> version;
    };
    // A version is a decimal number with an optional sign, optional blanks or CR LF around it, and
    // a dot allowed at either end. A dot alone, two dots, an exponent, hex, nan, inf, a comma or
    // an inner blank give no version.
    const Case cases[] = {
        {"4.3", 4.3},  {"4.31", 4.31}, {"4.4\r\n", 4.4}, {" 5 ", 5.0}, {"4.", 4.0},   {".5", 0.5},
        {"+4.5", 4.5}, {"-1", -1.0},   {"", {}},         {".", {}},    {"4.3.1", {}}, {"1e5", {}},
        {"abc", {}},   {"4,3", {}},    {"0x10", {}},     {"nan", {}},  {"inf", {}},   {"4 .3", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseVersion(c.answer), c.version) << c.answer;
    // Only a version above 4.3 offers an update: 4.3 and 4.2 do not, while 4.31 does.
    EXPECT_FALSE(OffersUpdate(*ParseVersion("4.3")));
    EXPECT_FALSE(OffersUpdate(*ParseVersion("4.2")));
    EXPECT_TRUE(OffersUpdate(*ParseVersion("4.31")));
    EXPECT_EQ(VersionText(4.31), "4.31");
    EXPECT_EQ(VersionText(0), "0");
    EXPECT_EQ(VersionText(1e21), "1000000000000000000000");  // never in exponent form
    // Text written by VersionText reads back to the same double, even for a 27-digit number.
    EXPECT_EQ(ParseVersion(VersionText(3.3333333333333337e26)), 3.3333333333333337e26);
    EXPECT_EQ(UpdaterCommandLine(), "updater.exe 4.3 QJ03");
}

TEST(ServerAnswers, RequestTargets) {
    // The serial is appended as given, and an empty serial still yields a target.
    EXPECT_EQ(MessageTarget("ABC123"), "/song2.php?action=getmessage&serial=ABC123");
    EXPECT_EQ(VersionTarget(""), "/song2.php?action=getcurrentversion&serial=");
}

TEST(ServerPages, HtmlAsText) {
    struct Case {
        const char* html;
        const char* text;
    };
    // Title text is kept, while style and script contents, comments and an unfinished tag at the
    // end are dropped. p and br start new lines, with no empty lines from repeats; table cells are
    // joined by a blank, and runs of blanks and tabs shrink to one. Entities are decoded, with
    // &nbsp; becoming a blank and unknown entities and a bare & kept as they are. An empty page
    // gives empty text.
    const Case cases[] = {
        {"<html><head><title>T</title><style>p{color:red}</style></head>"
         "<body><p>One &amp; two</p><p>three<br>four</p></body></html>",
         "T\nOne & two\nthree\nfour\n"},
        {"a  \t b<!-- hidden -->c", "a bc\n"},
        {"<script>var x = '<p>';</script>shown", "shown\n"},
        {"&lt;&gt;&quot;&#65;&#x42;&nbsp;&unknown; &", "<>\"AB &unknown; &\n"},
        {"<table><tr><td>1</td><td>2</td></tr></table>", "1 2\n"},
        {"x<p><p><p>y", "x\ny\n"},
        {"cut <b", "cut\n"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HtmlToText(c.html), c.text) << c.html;
}

TEST(ServerPages, CharsetOfAPage) {
    const std::string big5 = B("訊息");
    // A declared Big5 charset converts the bytes, and the meta tag itself stays in the result. A
    // declared utf-8 leaves the page as it is.
    EXPECT_EQ(PageUtf8("<meta charset=big5>" + big5), "<meta charset=big5>訊息");
    EXPECT_EQ(
        PageUtf8("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">訊息"),
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">訊息");
    EXPECT_EQ(PageUtf8(big5), "訊息");    // not UTF-8: Big5
    EXPECT_EQ(PageUtf8("訊息"), "訊息");  // valid UTF-8 without a charset
    // A leading UTF-8 byte-order mark is removed.
    EXPECT_EQ(PageUtf8("\xEF\xBB\xBFok"), "ok");
    // A mark of UTF-8 before bytes that are not: read as Big5 like any other such page.
    EXPECT_EQ(PageUtf8("\xEF\xBB\xBF" + big5), "訊息");
}

TEST(OnlineSettings, HostsAndPorts) {
    struct Case {
        const char* text;
        std::optional<HostPort> hp;
    };
    // Without a port, the default passed in is used. A bracketed IPv6 address keeps its brackets.
    // The port must be all digits from 1 to 65535; blanks, a user part or an unclosed bracket give
    // no result.
    const Case cases[] = {
        {"example.com", HostPort{"example.com", 80}},
        {"127.0.0.1:8080", HostPort{"127.0.0.1", 8080}},
        {"[::1]:81", HostPort{"[::1]", 81}},
        {"[::1]", HostPort{"[::1]", 80}},
        {"", std::nullopt},
        {"host:", std::nullopt},
        {"host:0", std::nullopt},
        {"host:65536", std::nullopt},
        {"host:12x", std::nullopt},
        {"ho st", std::nullopt},
        {"user@host", std::nullopt},
        {"[::1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseHostPort(c.text, 80), c.hp) << c.text;
}

TEST(OnlineSettings, SectionOnline) {
    // Hosts without a port get 80, or 21 for the FTP host. The other keys are taken as written.
    const OnlineConfig c = ParseOnlineConfig(
        "[Cbook Setting]\r\nEnable=yes\r\n[Online]\r\nPrimary=web.example:8080\r\n"
        "Secondary=backup.example\r\nFtpHost=ftp.example\r\nFtpUser=qj\r\nFtpPassword=12345\r\n"
        "InstallationId=ID-1\r\nLastMessageNumber=12\r\n");
    EXPECT_EQ(c.primary, (HostPort{"web.example", 8080}));
    EXPECT_EQ(c.secondary, (HostPort{"backup.example", 80}));
    EXPECT_EQ(c.ftp, (HostPort{"ftp.example", 21}));
    EXPECT_EQ(c.ftpUser, "qj");
    EXPECT_EQ(c.ftpPassword, "12345");
    EXPECT_EQ(c.installationId, "ID-1");
    EXPECT_EQ(c.lastMessageNumber, 12);

    // An unreadable LastMessageNumber becomes -1, and absent hosts are empty. The probe and FTP
    // timeouts default to 3000 and 10000 ms.
    const OnlineConfig none = ParseOnlineConfig("[Online]\r\nLastMessageNumber=twelve\r\n");
    EXPECT_FALSE(none.primary);
    EXPECT_FALSE(none.ftp);
    EXPECT_EQ(none.lastMessageNumber, -1);
    EXPECT_EQ(none.probeTimeoutMs, 3000);
    EXPECT_EQ(none.ftpTimeoutMs, 10000);
}

}  // namespace
}  // namespace songdisk
