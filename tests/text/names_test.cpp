#include "text/names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/codec.h"

namespace songdisk {
namespace {

std::vector<std::string> Big5All(std::vector<std::string> utf8) {
    for (auto& s : utf8) s = Big5Literal(s);
    return utf8;
}

TEST(SplitSingers, CutsAtAsciiAndFullWidthBlanks) {
    struct Case {
        std::string field;  // UTF-8
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"甲　乙", {"甲", "乙"}},  {"甲  乙", {"甲", "", "乙"}}, {"AB CD", {"AB", "CD"}},
        {" 甲　", {"", "甲", ""}}, {"張三", {"張三"}},           {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(SplitSingers(Big5Literal(c.field)), Big5All(c.parts));
    }
}

TEST(SplitSingers, NeverCutsInsideACharacter) {
    // A4 A1 is one character; the "A1 40" after its lead byte is not a full-width blank.
    EXPECT_EQ(SplitSingers("\xA4\xA1\x40z"), std::vector<std::string>{"\xA4\xA1\x40z"});
    // A trail byte 0x20 belongs to its character.
    EXPECT_EQ(SplitSingers("\xA4 b"), (std::vector<std::string>{"\xA4 b"}));
    EXPECT_EQ(SplitSingers("\xA4 \xA1\x40"
                           "b"),
              (std::vector<std::string>{"\xA4 ", "b"}));
}

TEST(FindOnCharBoundary, SkipsOccurrencesThatStartOnATrailByte) {
    // 乙 (A4 41) then 一 (A4 40): "A一" occurs from the trail byte of 乙 only.
    const std::string yiYi = Big5Literal("乙一");
    const std::string aYi = Big5Literal("A一");
    EXPECT_EQ(FindOnCharBoundary(yiYi, aYi), std::string::npos);
    EXPECT_EQ(FindOnCharBoundary(yiYi + aYi, aYi), 4u);
    EXPECT_EQ(FindOnCharBoundary("abc", "c"), 2u);
    EXPECT_EQ(FindOnCharBoundary("abcabc", "bc", 3), 4u);
    EXPECT_EQ(FindOnCharBoundary("abc", ""), std::string::npos);
    EXPECT_EQ(FindOnCharBoundary("abc", "x"), std::string::npos);
}

}  // namespace
}  // namespace songdisk
