// The phonetic and kana lines of `songdisk-cli text`, run as a separate process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_support.h"
#include "test_support.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

class CliTextTest : public ::testing::Test {
protected:
    // Standard output of `songdisk-cli --library lib text TEXT` from the fourth line on; the
    // exit status and standard error must show success.
    std::string CodeLines(const std::string& text) {
        const test::CliResult r =
            test::RunCli({"--library", lib.path().string(), "text", text}, io.path());
        EXPECT_EQ(r.exit, 0) << text;
        EXPECT_EQ(r.err, "") << text;
        std::string out = r.out;
        for (int line = 0; line < 3; ++line) out.erase(0, out.find('\n') + 1);
        return out;
    }
    test::TempDir io;
    test::TempDir lib;
};

TEST_F(CliTextTest, WithoutSingerFileUsesTheShippedTable) {
    EXPECT_EQ(CodeLines("月亮代表我的心 Live"),
              "phonetic-0: s851r5e\n"
              "phonetic-1: ULDBWDCL\n"
              "phonetic-2: YLDBWDXL\n"
              "kana: TAKOWMK\n");
}

TEST_F(CliTextTest, LibrarySingerFileAndPhoneticMethod) {
    // 中 A4A4 with the key q; 愛 has no entry here.
    test::WriteBytes(lib / "singer.bin", "#################################\r\n113164164\r\n");
    test::WriteBytes(lib / "setting.ini", "[Basic Setting]\r\nPingYing=2\r\n");
    EXPECT_EQ(CodeLines("中愛 Love アイ"),
              "phonetic-0: 2\n"
              "phonetic-1: PL\n"
              "phonetic-2: PL\n"
              "kana: NMLAI\n");
}

}  // namespace
}  // namespace songdisk
