// Random edits made as the grid makes them: the list files kept in step must equal a fresh
// rebuild, and the catalogue file must hold what memory holds.
#include <gtest/gtest.h>

#include <random>

#include "app/core/grid_commands.h"
#include "app/core/library.h"
#include "catalogue/song_numbers.h"
#include "list_fixture.h"
#include "store/song_operations.h"
#include "text/codec.h"
#include "ui/core/grid_view.h"

namespace songdisk::test {
namespace {

// Parameterised by the random seed, so each seed replays the same sequence of edits.
class GridInvariant : public ::testing::TestWithParam<unsigned> {};

TEST_P(GridInvariant, GridEditsKeepTheFilesInStep) {
    ListLibrary t(0);
    Library& lib = t.lib();
    GridView grid;
    std::mt19937 rng(GetParam());
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    std::vector<std::string> names, singers;
    // The names and singers include case and spacing variants, so random edits often collide with
    // another song and are refused as duplicates.
    for (const char* s : {"Hello", "hello", "月亮", "Let It Go", "一", "吻別(Live)"})
        names.push_back(Big5Literal(s));
    for (const char* s : {"Adele", "ADELE", "王菲", "王菲&那英", "五月天", "Sam  Adele"})
        singers.push_back(Big5Literal(s));
    std::string number;
    // Twelve songs with consecutive numbers; appending the index keeps their starting names
    // distinct.
    for (int i = 0; i < 12; ++i) {
        number = NextSongNumber(number);
        t.Add(Song(number, names[pick(names.size())] + std::to_string(i),
                   singers[pick(singers.size())], static_cast<char>('1' + pick(6)),
                   static_cast<char>('1' + pick(9))));
    }
    const int toggles[] = {NewMark,     PopularMark, FavouriteMark, OldiesMark,
                           ClassicMark, SelectMark,  DeleteMark};
    const int texts[] = {SongName, PingYing, NameWords, SingerName};
    const int choices[] = {SingerPriority, SingerClass, SongClass, Volume, Channel};
    for (int step = 1; step <= 200; ++step) {
        const std::string n(lib.allSong().Cell(pick(lib.allSong().size()), SongNumber));
        // Kinds 0 to 7 toggle a mark, 8 to 12 edit text, 13 to 18 pick a choice, and 19 inverts or
        // clears the selection at even odds.
        const auto kind = pick(20);
        if (kind < 8) {
            (void)ToggleMark(lib, n, toggles[pick(std::size(toggles))]);
        } else if (kind < 13) {
            const int column = texts[pick(std::size(texts))];
            std::string value;
            if (column == SongName)
                value = names[pick(names.size())];
            else if (column == SingerName)
                value = singers[pick(singers.size())];
            else if (column == NameWords)
                value = std::to_string(1 + pick(11));
            else
                value = std::string(pick(12), static_cast<char>('a' + pick(26)));
            (void)EditText(lib, n, column, value);
        } else if (kind < 19) {
            const int column = choices[pick(std::size(choices))];
            // Values are drawn from the column's own items, so a choice edit is never refused as
            // "not an option".
            const auto items = ChoiceItems(lib, grid, column);
            (void)EditChoice(lib, grid, n, column, items[pick(items.size())]);
        } else if (pick(2)) {
            (void)InvertSelection(lib);
        } else {
            (void)ClearSelection(lib);
        }
        // Steps 50, 100, 150 and 200 compare the files with a fresh rebuild; the trace names the
        // seed and step so a failure can be replayed.
        if (step % 50 == 0) {
            SCOPED_TRACE("seed " + std::to_string(GetParam()) + " step " + std::to_string(step));
            ExpectSameAsRebuild(t);
        }
    }
    // Only the refusals of duplicates were shown.
    for (const auto& e : t.prompts().entries)
        EXPECT_EQ(Utf8FromBig5(e.text), "歌庫中已有相同歌曲(歌名,歌手及語言皆相同)存在!");
}

INSTANTIATE_TEST_SUITE_P(Seeds, GridInvariant, ::testing::Values(11u, 12u, 13u, 14u));

}  // namespace
}  // namespace songdisk::test
