// A front end learns every change of AllSong from the change events alone: a mirror table that
// copies rows and cells only when it is told about them must equal AllSong after any mix of
// the commands that change songs.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/core/add_batch.h"
#include "app/core/add_song.h"
#include "app/core/grid_commands.h"
#include "app/core/library.h"
#include "app/core/startup.h"
#include "intake/add_form.h"
#include "platform/clock.h"
#include "test_support.h"
#include "text/codec.h"
#include "ui/core/grid_view.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

// What a table model would keep: its own copy of every row, updated by the events.
class Mirror final : public SongTableObserver {
public:
    // Keeps a reference to the library, which must outlive the mirror. Every handler reads the
    // current values from AllSong at the moment of the event.
    explicit Mirror(const Library& lib) : lib_(lib) {}

    void SongsAppended(std::size_t first, std::size_t count) override {
        // Appends must come at the end of the table: a first index other than the mirror's row
        // count fails the test.
        EXPECT_EQ(first, rows.size());
        for (std::size_t r = first; r < first + count; ++r)
            rows.push_back(lib_.allSong().CopyRow(r));
    }
    void CellChanged(std::size_t row, int column) override {
        // ASSERT_LT returns from this handler on failure, so an event for an unknown row cannot
        // index past the mirror.
        ASSERT_LT(row, rows.size());
        rows[row][static_cast<std::size_t>(column)] = lib_.allSong().Cell(row, column);
        ++cellEvents;
    }
    void RowsRemoved(std::size_t first, std::size_t count) override {
        rows.erase(rows.begin() + static_cast<long>(first),
                   rows.begin() + static_cast<long>(first + count));
    }
    void RowMoved(std::size_t from, std::size_t to) override {
        // Copies the row before erasing it. The row is then inserted at `to`, an index counted
        // after the removal.
        SongRow row = rows[from];
        rows.erase(rows.begin() + static_cast<long>(from));
        rows.insert(rows.begin() + static_cast<long>(to), row);
    }
    void CatalogueReset() override {
        // A reset carries no detail, so the mirror rereads every row and counts the reset.
        rows.clear();
        for (std::size_t r = 0; r < lib_.allSong().size(); ++r)
            rows.push_back(lib_.allSong().CopyRow(r));
        ++resets;
    }
    // Begin and end events must pair up. The test checks the count is back to zero after each
    // step.
    void BatchBegun(BatchKind) override { ++openBatches; }
    void BatchEnded(BatchKind) override { --openBatches; }

    bool EqualsAllSong() const {
        // Equal only when the row counts match and every row equals AllSong's copy.
        if (rows.size() != lib_.allSong().size()) return false;
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (rows[r] != lib_.allSong().CopyRow(r)) return false;
        return true;
    }

    std::vector<SongRow> rows;
    int resets = 0;
    int cellEvents = 0;
    int openBatches = 0;

private:
    const Library& lib_;
};

class ChangeEventsTest : public ::testing::Test, protected test::CoreLibrary {
protected:
    void SetUp() override {
        fs::create_directories(dir.path() / "000");
        test::WriteBytes(dir / "song.qj2", "");
        // Observers are registered before OpenLibrary, so they also receive the events sent while
        // the library opens.
        lib.events().Add(mirror);
        lib.events().Add(grid);
        ASSERT_TRUE(OpenLibrary(lib));
        lib.settings().songNameFormat = 1;
        // Seeded after opening, so every singer the adds and edits use is known to the picker.
        for (const char* singer : {"鄧麗君", "張三", "李四"})
            StoreTestAccess::Picker(lib.store()).Add(B(singer), 2, 1);
    }
    fs::path Media(const std::string& utf8Name) {
        const fs::path p = src.path() / fs::path(utf8Name);
        test::WriteBytes(p, "media");
        return p;
    }

    test::TempDir src;
    // Built from lib, which the test::CoreLibrary base has already constructed.
    Mirror mirror{lib};
    GridView grid;
};

TEST_F(ChangeEventsTest, MirrorFollowsEveryCommandThatChangesSongs) {
    // Opening sends two resets: one when the table is emptied and one after the catalogue is read.
    EXPECT_EQ(mirror.resets, 2);  // emptied, then read from the catalogue
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    // Builds an add form with a name, a singer and classes. SetSongName fills the name and
    // whatever it derives from it.
    auto form = [&](const char* name, const char* singer) {
        AddForm f;
        f.songClass = 1;
        SetSongName(f, lib.intakeContext(), B(name));
        f.singer = B(singer);
        f.singerClass = 2;
        return f;
    };
    // The single add and the batch of three create the four songs 00101 to 00104 that the later
    // steps edit. Each step must keep the mirror equal to AllSong.
    const std::vector<Step> steps = {
        {"add one song",
         [&] {
             AddForm f = form("春風", "張三");
             const std::vector<fs::path> files{Media("a.mpg")};
             EXPECT_TRUE(AddOneSong(lib, f, files));
         }},
        {"batch add",
         [&] {
             const BatchResult r =
                 AddSongBatch(lib, BatchSelection{{Media("甜蜜蜜_鄧麗君_女_國語.mpg"),
                                                   Media("小城故事_鄧麗君_女_國語.mpg"),
                                                   Media("月亮_李四_女_國語.mpg")},
                                                  src.path()});
             EXPECT_EQ(r.successes.size(), 3u);
         }},
        {"rename a song", [&] { EXPECT_TRUE(EditText(lib, "00102", SongName, B("甜蜜蜜2"))); }},
        {"new singer", [&] { EXPECT_TRUE(EditText(lib, "00101", SingerName, B("王五"))); }},
        {"phonetic code", [&] { EXPECT_TRUE(EditText(lib, "00103", PingYing, "abc")); }},
        {"word count", [&] { EXPECT_TRUE(EditText(lib, "00104", NameWords, "3")); }},
        {"song class", [&] { EXPECT_TRUE(EditChoice(lib, grid, "00104", SongClass, B("台語"))); }},
        {"singer class",
         [&] { EXPECT_TRUE(EditChoice(lib, grid, "00102", SingerClass, B("團體歌手"))); }},
        {"priority of a singer with two songs",
         [&] { EXPECT_TRUE(EditChoice(lib, grid, "00102", SingerPriority, "3")); }},
        {"volume", [&] { EXPECT_TRUE(EditChoice(lib, grid, "00101", Volume, "12")); }},
        {"channel", [&] { EXPECT_TRUE(EditChoice(lib, grid, "00101", Channel, B("右"))); }},
        {"toggle a mark", [&] { EXPECT_TRUE(ToggleMark(lib, "00103", FavouriteMark)); }},
        {"mark for deletion", [&] { EXPECT_TRUE(ToggleMark(lib, "00104", DeleteMark)); }},
        {"select one", [&] { EXPECT_TRUE(ToggleMark(lib, "00102", SelectMark)); }},
        {"invert the selection", [&] { EXPECT_TRUE(InvertSelection(lib)); }},
        {"clear the selection", [&] { EXPECT_TRUE(ClearSelection(lib)); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int cellsBefore = mirror.cellEvents;
        step.run();
        EXPECT_TRUE(mirror.EqualsAllSong());
        EXPECT_EQ(mirror.openBatches, 0);
        // Steps named with "add" only append rows. Every other step must raise at least one cell
        // event.
        if (std::string_view(step.what).find("add") == std::string_view::npos) {
            EXPECT_GT(mirror.cellEvents, cellsBefore);  // every edit changed something
        }
    }
    EXPECT_EQ(lib.allSong().size(), 4u);
    // The grid the front end owns showed each new song as it came.
    EXPECT_EQ(grid.visibleRows, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(grid.refreshSuspended);
}

}  // namespace
}  // namespace songdisk
