// Every writing command with the k-th change of a file failing, as on a disk that fills up or
// turns read-only half-way: whatever the command managed, memory and the catalogue agree, the
// library opens again with no song lost or doubled, and every song keeps its media file.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <vector>

#include "app/core/add_batch.h"
#include "app/core/add_song.h"
#include "app/core/grid_commands.h"
#include "app/core/library.h"
#include "app/core/startup.h"
#include "catalogue/song_numbers.h"
#include "intake/add_form.h"
#include "intake/library_disk.h"
#include "platform/clock.h"
#include "platform/file_faults.h"
#include "test_support.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/texts.h"
#include "ui/core/grid_view.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

// The catalogue's records as the file holds them, and memory's rows in the same form.
std::vector<SongRecord> FileRecords(const Library& lib) {
    auto records = lib.catalogue().ReadRecords();
    return records ? *records : std::vector<SongRecord>{};
}
std::vector<SongRecord> MemoryRecords(const Library& lib) {
    std::vector<SongRecord> out;
    for (std::size_t r = 0; r < lib.allSong().size(); ++r) {
        SongRecord record = lib.allSong().Record(r);
        for (std::string& field : record) field = TrimRightBlanks(field);
        out.push_back(record);
    }
    return out;
}

struct Command {
    const char* name;
    std::function<Outcome(Library&, GridView&, const fs::path& media)> run;
};

class WriteFaults : public ::testing::TestWithParam<int> {
protected:
    // A library of three songs with their media files.
    void MakeLibrary(const fs::path& root) {
        fs::create_directories(root / "000");
        test::WriteBytes(root / "song.qj2", "");
        ScriptedPrompts quiet;
        Library lib{root, {clock, quiet, &sound}};
        ASSERT_TRUE(OpenLibrary(lib));
        for (const char* name : {"春風", "夏雨", "秋月"}) {
            AddForm form;
            form.songClass = 1;
            SetSongName(form, lib.intakeContext(), B(name));
            form.singer = B("張三");
            form.singerClass = 1;
            const std::vector<fs::path> files{Media(name)};
            ASSERT_TRUE(AddOneSong(lib, form, files));
        }
    }
    fs::path Media(const std::string& utf8Name) {
        const fs::path p = src.path() / fs::path(utf8Name + ".mpg");
        test::WriteBytes(p, "media");
        return p;
    }

    test::TempDir src;
    ManualClock clock;
    RecordingSoundPlayer sound;
};

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"add",
         [](Library& lib, GridView&, const fs::path& media) {
             AddForm form;
             form.songClass = 1;
             SetSongName(form, lib.intakeContext(), B("冬雪"));
             form.singer = B("李四");
             form.singerClass = 2;
             const std::vector<fs::path> files{media / "a.mpg"};
             return AddOneSong(lib, form, files);
         }},
        {"batch add",
         [](Library& lib, GridView&, const fs::path& media) {
             lib.settings().songNameFormat = 1;
             return BatchOutcome(
                 AddSongBatch(lib, BatchSelection{{media / fs::path("甜蜜蜜_張三_男_國語.mpg"),
                                                   media / fs::path("小城故事_張三_男_國語.mpg")},
                                                  media}));
         }},
        {"rename", [](Library& lib, GridView&,
                      const fs::path&) { return EditText(lib, "00102", SongName, B("夏天")); }},
        {"new singer",
         [](Library& lib, GridView&, const fs::path&) {
             return EditText(lib, "00101", SingerName, B("王五"));
         }},
        {"song class",
         [](Library& lib, GridView& grid, const fs::path&) {
             return EditChoice(lib, grid, "00103", SongClass, B("台語"));
         }},
        {"volume", [](Library& lib, GridView& grid,
                      const fs::path&) { return EditChoice(lib, grid, "00101", Volume, "12"); }},
        {"priority",
         [](Library& lib, GridView& grid, const fs::path&) {
             return EditChoice(lib, grid, "00102", SingerPriority, "3");
         }},
        {"toggle", [](Library& lib, GridView&,
                      const fs::path&) { return ToggleMark(lib, "00102", NewMark); }},
        {"select", [](Library& lib, GridView&,
                      const fs::path&) { return ToggleMark(lib, "00103", SelectMark); }},
        {"invert", [](Library& lib, GridView&, const fs::path&) { return InvertSelection(lib); }},
        {"clear", [](Library& lib, GridView&, const fs::path&) { return ClearSelection(lib); }},
    };
    return commands;
}

TEST_P(WriteFaults, NothingIsLostWhenAWriteFails) {
    const Command& command = Commands()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(command.name);
    test::WriteBytes(src / "a.mpg", "media a");
    test::WriteBytes(src.path() / fs::path("甜蜜蜜_張三_男_國語.mpg"), "media b");
    test::WriteBytes(src.path() / fs::path("小城故事_張三_男_國語.mpg"), "media c");
    for (int k = 1; k <= 60; ++k) {
        SCOPED_TRACE(k);
        test::TempDir dir;
        MakeLibrary(dir.path());

        ScriptedPrompts prompts;
        prompts.Answer(true);
        Library lib{dir.path(), {clock, prompts, &sound}};
        ASSERT_TRUE(OpenLibrary(lib));
        const std::size_t songsBefore = lib.allSong().size();
        GridView grid;
        Outcome outcome;
        bool hit = false;
        {
            FileFault fault(k, k % 2 ? ENOSPC : EACCES);
            outcome = command.run(lib, grid, src.path());
            hit = fault.Hit();
        }
        if (!hit) {
            EXPECT_TRUE(outcome.Succeeded()) << "without a fault";
            break;
        }
        // A failed write never passes for success, except where nothing of the song's data
        // was at stake and the command says so itself: a list file the change could not
        // update (the next start writes every list again from the catalogue).
        if (outcome.Succeeded()) {
            for (const std::string& error : prompts.TextsOf(ScriptedPrompts::Kind::Error))
                EXPECT_TRUE(error.ends_with(T(Txt::ListsUpdatedAtNextStart))) << error;
        } else {
            EXPECT_FALSE(prompts.entries.empty()) << "a failure must be told";
        }
        // Memory holds what the catalogue holds.
        EXPECT_EQ(MemoryRecords(lib), FileRecords(lib));

        // The library opens again: no song lost or doubled, numbers dense, media in place.
        ScriptedPrompts again;
        lib.store().Close();  // the stopped program's lock went with it
        Library reopened{dir.path(), {clock, again, &sound}};
        ASSERT_TRUE(OpenLibrary(reopened));
        EXPECT_EQ(MemoryRecords(reopened), FileRecords(lib));
        const std::size_t songs = reopened.allSong().size();
        EXPECT_GE(songs, songsBefore);
        EXPECT_LE(songs, songsBefore + 2);
        std::string number;
        for (std::size_t r = 0; r < songs; ++r) {
            number = NextSongNumber(number);
            ASSERT_EQ(reopened.allSong().Cell(r, SongNumber), number);
            EXPECT_NE(FindMediaFile(SongDirectory(dir.path(), number), number), "") << number;
        }
        // No media file is left under a number that no song has.
        EXPECT_EQ(FindMediaFile(SongDirectory(dir.path(), NextSongNumber(number)),
                                NextSongNumber(number)),
                  "");
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, WriteFaults,
                         ::testing::Range(0, static_cast<int>(Commands().size())));

}  // namespace
}  // namespace songdisk
