// The phonetic and kana lines of `songdisk-cli text`, run as a separate process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "test_support.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

class CliTextTest : public ::testing::Test {
protected:
    // Standard output of `songdisk-cli --library lib text TEXT` from the fourth line on; the
    // exit status and standard error must show success.
    std::string CodeLines(const std::string& text) {
        const std::string command = "'" SONGDISK_CLI_PATH "' --library '" + lib.path().string() +
                                    "' text '" + text + "' >'" + (io / "out").string() + "' 2>'" +
                                    (io / "err").string() + "' </dev/null";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
        EXPECT_EQ(test::ReadBytes(io / "err"), "") << text;
        std::string out = test::ReadBytes(io / "out");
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
