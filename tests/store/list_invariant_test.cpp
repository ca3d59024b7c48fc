// Random edits on a small library: every list file kept in step song by song must equal what
// the start-up rebuild of the same catalogue writes.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "catalogue/song_numbers.h"
#include "list_fixture.h"
#include "lists/list_lines.h"
#include "lists/list_ops.h"
#include "store/song_operations.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/lines.h"

namespace songdisk::test {
namespace {

// Drives a ListStore through 240 seeded random edits and checks through ExpectSameAsRebuild at
// every 80th step. The edits are song adds, cell updates by song number, and direct grid cell
// writes by row. RandomEdits owns the generator and the pools of names and singers; Step chooses
// the kind of edit, and ValueFor produces a new value for each column. The suite runs six seeds
// under phonetic methods 0 and 2, and no prompt may be raised during a run. B converts UTF-8
// literals to Big5 through Big5Literal.
std::string B(std::string_view utf8) {
    return Big5Literal(utf8);
}

class RandomEdits {
public:
    RandomEdits(ListStore& t, unsigned seed) : t_(t), rng_(seed) {
        // The singer pool mixes case variants, names longer than eight bytes, the duet marks &, +
        // and the full-width blank, a bracketed suffix and the empty name.
        for (const char* s : {"周杰倫", "王菲", "林俊傑", "Adele", "ADELE", "adele  Sam",
                              "周杰倫&王菲", "一二三四五", "一二三四六", "ab", "一", "張學友(Live)",
                              "", "鄧麗君", "五月天", "Beyond", "那英　王菲", "王菲+那英"})
            singers_.push_back(B(s));
        // Includes a 21-byte name, whose 20-byte cut splits a character.
        for (const char* s : {"a", "月亮代表我的心", "Hello World", "A一二三四五六七八九十", "吻別",
                              "Let It Go", "客家山歌"})
            names_.push_back(B(s));
    }

    void Step() {
        const int kind = Pick(100);

        // 30% of steps add a song, and every step adds while the grid is empty, because the other
        // edits need an existing row.
        if (kind < 30 || t_.lib().allSong().empty()) return AddSong();
        const auto row =
            static_cast<std::size_t>(Pick(static_cast<int>(t_.lib().allSong().size())));
        // 55% of steps update a cell by song number, and the remaining 15% write a grid cell by
        // row.
        if (kind < 85) return UpdateCell(row);
        SetCell(row);
    }

private:
    // Uniform in 0 to n-1, so n must be positive.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    const std::string& PickOf(const std::vector<std::string>& v) {
        return v[static_cast<std::size_t>(Pick(static_cast<int>(v.size())))];
    }
    // A mark is set about three times in ten.
    std::string Mark() { return Pick(10) < 3 ? "*" : ""; }
    std::string Letters() {
        // Zero to ten letters, each drawn uniformly from A to Z.
        std::string s(static_cast<std::size_t>(Pick(11)), 'A');
        for (char& c : s) c = static_cast<char>('A' + Pick(26));
        return s;
    }
    // The range is inclusive: Digit(1, 11) yields a value from 1 to 11.
    std::string Digit(int from, int to) { return std::to_string(from + Pick(to - from + 1)); }
    std::string Priority() {
        // No priority three times in five, otherwise "1" or "2".
        static const char* p[] = {"", "", "", "1", "2"};
        return p[Pick(5)];
    }

    std::string ValueFor(int column) {
        switch (column) {
            case SongName:
                return PickOf(names_);
            case PingYing:
                return Letters();
            case NameWords:
                return Digit(1, 11);
            case SingerName:
                return PickOf(singers_);
            case SingerPriority:
                return Priority();
            case SingerClass:
                return Digit(1, 6);
            case SongClass:
                return Digit(1, 9);
            case Strokes:
                return Digit(0, 30);
            // Every other column is a mark cell.
            default:
                return Mark();
        }
    }

    void AddSong() {
        const auto& songs = t_.lib().allSong();
        // The new number follows the last row's column-0 cell, or whatever NextSongNumber gives
        // for an empty string when the grid is empty.
        SongRecord s = Song(NextSongNumber(songs.empty() ? "" : songs.Cell(songs.size() - 1, 0)),
                            PickOf(names_), PickOf(singers_));
        for (int c : {PingYing, NameWords, SingerPriority, SingerClass, SongClass, Strokes, NewMark,
                      PopularMark, FavouriteMark, OldiesMark, ClassicMark, SelectMark})
            s[static_cast<std::size_t>(c)] = ValueFor(c);
        t_.Add(s);
    }

    void UpdateCell(std::size_t row) {
        static const int columns[] = {SongName,       PingYing,    NameWords,     SingerName,
                                      SingerPriority, SingerClass, SongClass,     Strokes,
                                      NewMark,        PopularMark, FavouriteMark, OldiesMark,
                                      ClassicMark,    SelectMark};
        const int column = columns[Pick(static_cast<int>(std::size(columns)))];
        auto& songs = t_.lib().allSong();
        const std::string number(songs.Cell(row, SongNumber));
        const std::string v = ValueFor(column);
        // Update must report the row it changed; a failing ASSERT_EQ here ends only this call, not
        // the whole test.
        ASSERT_EQ(t_.Update(number, column, v), static_cast<int>(row));
    }

    // The cells the grid stores by row after a rename.
    void SetCell(std::size_t row) {
        static const int columns[] = {SongName, PingYing, NameWords, Strokes};
        const int column = columns[Pick(static_cast<int>(std::size(columns)))];
        // SetAllSongCell must succeed for any row that exists.
        EXPECT_TRUE(SetAllSongCell(t_.lib().store(), row, column, ValueFor(column)));
    }

    ListStore& t_;
    std::mt19937 rng_;
    std::vector<std::string> singers_;
    std::vector<std::string> names_;
};

class ListInvariant : public ::testing::TestWithParam<std::tuple<unsigned, int>> {};

TEST_P(ListInvariant, IncrementalFilesEqualARebuild) {
    // Each run combines one seed with one phonetic method, so that failures can be reproduced.
    const auto [seed, method] = GetParam();
    ListStore t(method);
    RandomEdits edits(t, seed);
    for (int step = 1; step <= 240; ++step) {
        edits.Step();
        // Checked at steps 80, 160 and 240, with the seed and step attached to any failure.
        if (step % 80 == 0) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
            ExpectSameAsRebuild(t);
        }
    }
    EXPECT_TRUE(t.prompts().entries.empty());
}

// Six seeds times methods 0 and 2 make twelve runs.
INSTANTIATE_TEST_SUITE_P(Seeds, ListInvariant,
                         ::testing::Combine(::testing::Values(1u, 2u, 3u, 4u, 5u, 6u),
                                            ::testing::Values(0, 2)));

}  // namespace
}  // namespace songdisk::test
