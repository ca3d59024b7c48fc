/*
 * Checks that SplitLines cuts at CRLF, a lone CR or a lone LF without adding an empty line after a
 * final break, and that JoinLinesCrLf ends every line with CRLF, the last line too.
 */
#include "text/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace songdisk {
namespace {

using Lines = std::vector<std::string>;

TEST(Lines, SplitAtCrLfCrAndLf) {
    struct Case {
        std::string data;
        Lines lines;
    };
    // "a\n\r" gives two lines because LF then CR is two breaks; only CR then LF counts as one.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},  // LF then a lone CR: two line ends
        {"a\r\r\nb", {"a", "", "b"}},
        {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitLines(c.data), c.lines) << c.data;
}

TEST(Lines, JoinEndsEveryLineWithCrLf) {
    EXPECT_EQ(JoinLinesCrLf({}), "");
    EXPECT_EQ(JoinLinesCrLf({""}), "\r\n");
    EXPECT_EQ(JoinLinesCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

}  // namespace
}  // namespace songdisk
