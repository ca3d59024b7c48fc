#include "text/fuzzy.h"

#include <gtest/gtest.h>

#include <string>

#include "text/codec.h"

namespace songdisk {
namespace {

std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

TEST(EditDistance, Cases) {
    const std::string a255(255, 'a');
    struct Case {
        std::string a, b;
        int distance;
    };
    const Case cases[] = {
        {"abc", "abd", 1},
        {"abc", "", 3},
        {"", "abc", 3},
        {"", "", 0},
        {"kitten", "sitting", 3},
        {"abc", "abc", 0},
        {"ab", "ba", 2},
        {"abc", "ABC", 3},  // no case folding here
        // 你 A741 / 我 A7DA share the lead byte; 你 / 他 A54C do not.
        {B("你好"), B("我好"), 1},
        {B("你好"), B("他好"), 2},
        // Only the first 255 bytes count.
        {a255 + "x", a255 + "yz", 0},
        {std::string(300, 'a'), a255, 0},
        {std::string(254, 'a') + "b", a255 + "b", 1},
        {std::string(300, 'b'), a255, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
        EXPECT_EQ(EditDistance(c.b, c.a), c.distance) << c.b << " / " << c.a;
    }
}

}  // namespace
}  // namespace songdisk
