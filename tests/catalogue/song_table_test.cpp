// AllSong against rows held plainly: its cells and look-ups over appends, cell changes, erased
// and moved rows, numbers given twice and numbers of other forms included.
#include "catalogue/song_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "text/big5.h"

namespace songdisk {
namespace {

// This is the reference for FindRowByNumber: the first row whose number cell is exactly equal, or
// -1 when none is.
int ScanNumber(const SongTable& t, const std::string& number) {
    for (std::size_t r = 0; r < t.size(); ++r)
        if (t.Cell(r, SongNumber) == number) return static_cast<int>(r);
    return -1;
}

// This is the reference for FindSongByName: the first row whose name equals after LowerBig5 on
// both sides, so "Love" and "love" find the same row.
int ScanName(const SongTable& t, const std::string& name) {
    for (std::size_t r = 0; r < t.size(); ++r)
        if (LowerBig5(t.Cell(r, SongName)) == LowerBig5(name)) return static_cast<int>(r);
    return -1;
}

// Only four columns are filled; the rest keep SongRow's default.
SongRow Row(const std::string& number, const std::string& name) {
    SongRow row;
    row[SongNumber] = number;
    row[SongName] = name;
    row[SingerName] = "s";
    row[SongClass] = "1";
    return row;
}

TEST(SongTableTest, LookUpsAndCellsAgreeWithAPlainModel) {
    // Few numbers and names, so that both are often given twice; some not of five digits.
    const std::vector<std::string> numbers = {"00101", "00102",  "00103", "99999", "00000",
                                              "0010",  "001010", "abcde", "",      " 0101"};
    const std::vector<std::string> names = {"Love",
                                            "love",
                                            "LOVE ",
                                            "Rain",
                                            "rain",
                                            "x",
                                            "",
                                            std::string(70, 'n'),
                                            std::string(300, 'm')};
    // Each seed runs 300 random steps. After every step, every row is compared cell by cell with
    // the model and each number lookup with the scan.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 rng(seed);
        SongTable t;
        std::vector<SongRow> model;  // the same rows, held plainly
        // Seeds 1 and 2 ask for a name first thing, seeds 3 and 4 only after every change.
        const bool askEarly = seed <= 2;
        for (int step = 0; step < 300; ++step) {
            const auto pick = [&](const std::vector<std::string>& v) {
                return v[rng() % v.size()];
            };
            const auto set = [&](std::size_t row, int column, const std::string& value) {
                t.SetCell(row, column, value);
                model[row][static_cast<std::size_t>(column)] = value;
            };
            // An empty table can only be appended to, because the other steps pick a row with
            // rng() % t.size(), which would divide by zero.
            switch (t.empty() ? 0 : rng() % 7) {
                case 0: {
                    SongRow row = Row(pick(numbers), pick(names));
                    // SingerWords is either 12345 or a value in 0..19.
                    row[SingerWords] = std::to_string(rng() % 3 == 0 ? 12345 : rng() % 20);
                    row[DeleteMark] = rng() % 2 ? "*" : "";
                    t.Append(row);
                    model.push_back(row);
                    break;
                }
                case 1:
                    set(rng() % t.size(), SongNumber, pick(numbers));
                    break;
                case 2:
                    set(rng() % t.size(), SongName, pick(names));
                    break;
                case 3:
                    set(rng() % t.size(),
                        rng() % 2 ? static_cast<int>(Volume) : static_cast<int>(ZrWork),
                        std::to_string(rng() % 3));
                    break;
                case 4:
                    set(rng() % t.size(), SingerStrokes,
                        rng() % 2 ? "007" : std::to_string(rng() % 99));
                    break;
                case 5: {
                    const std::size_t first = rng() % t.size();
                    const std::size_t count = 1 + rng() % 2;
                    t.EraseRows(first, count);
                    // The end is clamped to the model's size because erasing two rows from the
                    // last row runs past the end, and EraseRows must end with the same rows.
                    model.erase(
                        model.begin() + static_cast<long>(first),
                        model.begin() + static_cast<long>(std::min(first + count, model.size())));
                    break;
                }
                case 6: {
                    const std::size_t from = rng() % t.size();
                    const std::size_t to = rng() % t.size();
                    t.MoveRow(from, to);
                    // A move is modelled as a removal and then an insert at to, counted in the
                    // list after the removal.
                    SongRow row = model[from];
                    model.erase(model.begin() + static_cast<long>(from));
                    model.insert(model.begin() + static_cast<long>(to), row);
                    break;
                }
            }
            // On even seeds the table is cleared halfway, so the lookups must also work on rows
            // appended after a Clear.
            if (step == 150 && seed % 2 == 0) {
                t.Clear();
                model.clear();
            }
            ASSERT_EQ(t.size(), model.size());
            for (std::size_t r = 0; r < model.size(); ++r)
                ASSERT_EQ(t.CopyRow(r), model[r])
                    << "seed " << seed << " step " << step << " row " << r;
            // Name lookups are asked at every step on seeds 1 and 2, but only at the last step on
            // seeds 3 and 4.
            if (askEarly || step == 299) {
                for (const std::string& name : names)
                    ASSERT_EQ(t.FindSongByName(name), ScanName(t, name))
                        << "seed " << seed << " step " << step << " name " << name;
            }
            for (const std::string& number : numbers)
                ASSERT_EQ(t.FindRowByNumber(number), ScanNumber(t, number))
                    << "seed " << seed << " step " << step << " number " << number;
        }
    }
}

TEST(SongTableTest, NumberLookUpCases) {
    SongTable t;
    // An empty table finds nothing.
    EXPECT_EQ(t.FindRowByNumber("00101"), -1);
    t.Append(Row("00101", "a"));
    t.Append(Row("00102", "b"));
    t.Append(Row("00101", "c"));
    t.Append(Row("0101", "d"));
    struct Case {
        const char* number;
        int row;
    } cases[] = {{"00101", 0}, {"00102", 1}, {"0101", 3},  {"00103", -1},
                 {"101", -1},  {"", -1},     {"0010", -1}, {"001011", -1}};
    for (const Case& c : cases) EXPECT_EQ(t.FindRowByNumber(c.number), c.row) << c.number;
    // The first row with a number given twice takes another: the later row comes forward.
    t.SetCell(0, SongNumber, "00200");
    EXPECT_EQ(t.FindRowByNumber("00101"), 2);
    EXPECT_EQ(t.FindRowByNumber("00200"), 0);
    t.SetCell(2, SongNumber, "00200");
    // Both rows that held 00101 now hold 00200, so 00101 is gone, and 00200 still gives the
    // earlier row, 0.
    EXPECT_EQ(t.FindRowByNumber("00101"), -1);
    EXPECT_EQ(t.FindRowByNumber("00200"), 0);
    // Row 3 loses "0101" and becomes the only row holding "00101".
    t.SetCell(3, SongNumber, "00101");
    EXPECT_EQ(t.FindRowByNumber("0101"), -1);
    EXPECT_EQ(t.FindRowByNumber("00101"), 3);
}

}  // namespace
}  // namespace songdisk
