// Filling the singer picker at once gives the picker of one Add per song.
#include "intake/singer_picker.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "text/codec.h"

namespace songdisk {
namespace {

using Seen = std::tuple<std::string, std::string, std::string, int, int>;

// Flattens a picker into one tuple per entry, in ForEach order. Two pickers then compare equal
// only when their entries match field by field and in the same order.
std::vector<Seen> Contents(const SingerPicker& picker) {
    std::vector<Seen> out;
    picker.ForEach([&](const SingerPicker::Entry& e) {
        out.emplace_back(e.display, e.language, e.name, e.singerClass, e.songClass);
    });
    return out;
}

// Adding a whole list of uses with AddAll must leave the picker exactly as one Add per use, in
// list order, would. This holds for an empty list (case 1), a single use and thousands of uses.
TEST(SingerPickerAddAll, EqualsOneAddPerUse) {
    // Letter case variants, Big5 names, brackets in names, classes outside 1-6.
    const std::vector<std::string> names = {"Ann",
                                            "ANN",
                                            "ann",
                                            "Bob",
                                            Big5Literal("張三"),
                                            Big5Literal("李四"),
                                            "A(B)",
                                            "x)",
                                            "",
                                            Big5Literal("張三") + "&Ann"};
    // Each case fixes a seed so its random draws repeat from run to run. The class ranges set how
    // often draws collide on the same name and classes.
    struct Case {
        std::uint32_t seed;
        std::size_t before;  // uses added one by one first, as the singer database's are
        std::size_t uses;
        int singerClasses;  // singer classes -1 .. singerClasses - 2
        int songClasses;
    } cases[] = {{1, 0, 0, 8, 3},    {2, 0, 1, 8, 3},      {3, 0, 40, 2, 1},    {4, 0, 500, 9, 12},
                 {5, 10, 500, 9, 3}, {6, 300, 2000, 4, 2}, {7, 50, 5000, 9, 12}};
    for (const Case& c : cases) {
        std::mt19937 rng(c.seed);
        // Draws one use: a name from the list, a singer class from -1 to singerClasses - 2 and a
        // song class from 0 to songClasses - 1. For example, singerClasses 9 gives -1 .. 7.
        auto draw = [&] {
            return SingerPicker::Use{names[rng() % names.size()],
                                     static_cast<int>(rng() % c.singerClasses) - 1,
                                     static_cast<int>(rng() % c.songClasses)};
        };
        SingerPicker oneByOne;
        SingerPicker atOnce;
        // Both pickers get the same earlier entries, so AddAll is also tested on top of a picker
        // that is not empty.
        for (std::size_t i = 0; i < c.before; ++i) {
            const auto u = draw();
            oneByOne.Add(u.name, u.singerClass, u.songClass);
            atOnce.Add(u.name, u.singerClass, u.songClass);
        }
        std::vector<SingerPicker::Use> uses;
        // All uses are drawn once, up front, so both pickers receive the identical sequence.
        for (std::size_t i = 0; i < c.uses; ++i) uses.push_back(draw());
        for (const auto& u : uses) oneByOne.Add(u.name, u.singerClass, u.songClass);
        atOnce.AddAll(uses);
        EXPECT_EQ(atOnce.size(), oneByOne.size()) << "seed " << c.seed;
        EXPECT_EQ(Contents(atOnce), Contents(oneByOne)) << "seed " << c.seed;
        // Both go on alike afterwards.
        oneByOne.Add("ann", 1, 1);
        atOnce.Add("ann", 1, 1);
        EXPECT_EQ(Contents(atOnce), Contents(oneByOne)) << "seed " << c.seed;
    }
}

}  // namespace
}  // namespace songdisk
