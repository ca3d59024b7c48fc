// What a setting.ini holds that the program cannot take, line by line.
#include <gtest/gtest.h>

#include "catalogue/settings.h"

namespace songdisk {
namespace {

TEST(SettingsProblems, UnreadableLinesAndValuesNotAccepted) {
    const std::string ini =
        "; a comment\r\n"                         // 1
        "[Basic Setting]\r\n"                     // 2
        "SongNameFormat=8\r\n"                    // 3
        "songnameformat=9\r\n"                    // 4: keys in any case
        "DefaultSongVolumn=-1\r\n"                // 5
        "IsBatchAddIncludeWarningSong=maybe\r\n"  // 6
        "just words\r\n"                          // 7
        "\r\n"                                    // 8
        "[Report Rule]\r\n"                       // 9
        "SongReportLeadFontSize=15\r\n"           // 10
        "SongReportNormalFontSize=28\r\n"         // 11
        "Unknown=whatever\r\n"                    // 12: keys the program does not know pass
        "[Zr Setting]\n"                          // 13
        "ZrSelectedSongPlayMode=LOOP\n"           // 14
        "=no key\n"                               // 15
        "[Online]\r\n"                            // 16
        "Primary=example.com\r\n";                // 17
    const std::vector<SettingProblem> problems = SettingsProblems(ini);
    struct Want {
        std::size_t line;
        std::string key, text;
        bool unreadable;
    };
    const Want want[] = {
        {4, "songnameformat", "9", false},
        {6, "IsBatchAddIncludeWarningSong", "maybe", false},
        {7, "", "just words", true},
        {10, "SongReportLeadFontSize", "15", false},
        {14, "ZrSelectedSongPlayMode", "LOOP", false},
        {15, "", "=no key", true},
    };
    ASSERT_EQ(problems.size(), std::size(want));
    for (std::size_t i = 0; i < problems.size(); ++i) {
        EXPECT_EQ(problems[i].line, want[i].line) << i;
        EXPECT_EQ(problems[i].key, want[i].key) << i;
        EXPECT_EQ(problems[i].text, want[i].text) << i;
        EXPECT_EQ(problems[i].unreadable, want[i].unreadable) << i;
    }
    EXPECT_TRUE(SettingsProblems("").empty());
}

}  // namespace
}  // namespace songdisk
