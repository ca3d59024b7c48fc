// Deleting, specially deleting and replacing songs on small libraries: the catalogue bytes,
// every list file (against a rebuild from the catalogue, and some by hand), the media
// directories, what the operator is told, and what the next start does with a change that a
// stopped program left half-way.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "app/core/delete_commands.h"
#include "app/core/library.h"
#include "app/core/maintenance_journal.h"
#include "app/core/startup.h"
#include "maintenance/media_moves.h"
#include "platform/clock.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "store/song_operations.h"
#include "test_support.h"
#include "text/codec.h"
#include "text/texts.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptedPrompts::Kind;
using Files = std::map<std::string, std::string>;
using test::Pad;

// A plain catalogue line written field by field (Big5 texts).
struct L {
    // A five-digit number whose first three digits name the media directory, for example 00203
    // lives in 002.
    std::string number;
    std::string name = "song";
    std::string singer = "singer";
    char songClass = '1';
    // special 'X' marks a special-deleted song. volume and channel are level characters that Open
    // also puts into the media file name. select '*' puts the song in autolist.txt.
    char special = ' ';
    char volume = ' ';
    char channel = ' ';
    char select = ' ';

    // Pad gives fixed widths: the 5-digit number, a colon, the 60-byte name, a 10-byte blank
    // field, then "1 " and the 16-byte singer, followed by single-character fields each closed by
    // ';'.
    std::string Text() const {
        return Pad(number, 5) + ":" + Pad(name, 60) + ";" + Pad("", 10) + ";1 ;" + Pad(singer, 16) +
               "; ;1;" + songClass + ";0 ; ;" + special + "; ; ; ; ;" + volume + ";" + channel +
               ";" + select + ";";
    }
};

// Songs 00101 .. of the count given, each named after its number, singer "s" + number.
std::vector<L> Songs(int count) {
    std::vector<L> songs;
    for (int i = 0; i < count; ++i) {
        // There are 80 songs per directory: i = 0 gives 00101, i = 79 gives 00180 and i = 80 gives
        // 00201, so 83 songs end at 00203.
        const int dir = 1 + i / 80;
        const int place = 1 + i % 80;
        char number[32];
        std::snprintf(number, sizeof number, "%03d%02d", dir, place);
        L song{number};
        song.name = std::string("n") + number;
        song.singer = std::string("s") + number;
        songs.push_back(song);
    }
    return songs;
}

std::string MediaOf(const std::string& number) {
    // The media bytes name their song, so after a move each file shows whose media it holds.
    return "media of " + number;
}

// The test::CoreLibrary base gives the fixture a library lib in dir, with prompts, a test clock
// and sound that record what the operator is shown.
class DeleteSongTest : public ::testing::Test, protected test::CoreLibrary {
protected:
    // The library holds these songs, each with its media file NUMBER.mpg holding MediaOf(NUMBER)
    // (the level characters of its volume and channel in the name when it has them).
    void Open(const std::vector<L>& songs) {
        fs::create_directories(dir.path() / "000");
        std::vector<std::string> lines;
        for (const L& s : songs) {
            lines.push_back(s.Text());
            const fs::path d = dir.path() / s.number.substr(0, 3);
            fs::create_directories(d);
            std::string name = s.number;
            // If either level is set, the name gets both, with volume defaulting to '9' and
            // channel to '0'. Volume C with channel 1 gives 00105C1.mpg; volume A alone gives
            // 00104A0.mpg.
            if (s.volume != ' ' || s.channel != ' ')
                name += std::string(1, s.volume == ' ' ? '9' : s.volume) +
                        std::string(1, s.channel == ' ' ? '0' : s.channel);
            test::WriteBytes(d / (name + ".mpg"), MediaOf(s.number));
        }
        test::WriteBytes(dir / "song.qj2", test::PlainFile(lines));
        // Opening converts the plain catalogue, so later checks compare it with ScrambledFile.
        // Clearing prompts leaves each test only its own messages.
        ASSERT_TRUE(OpenLibrary(lib));
        prompts.entries.clear();
    }
    std::string Catalogue() { return test::ReadBytes(dir / "song.qj2"); }
    static std::string Expected(const std::vector<L>& songs) {
        std::vector<std::string> lines;
        for (const L& s : songs) lines.push_back(s.Text());
        // Expected is the scrambled form the library writes after any change.
        return test::ScrambledFile(lines);
    }
    std::string List(const char* name) { return test::ReadBytes(dir.path() / "000" / name); }
    Files Media(const char* d) { return test::DirContents(dir.path() / d); }
    // The list files as a rebuild from the catalogue writes them: the library copied without
    // its lists and opened anew.
    void ExpectListsAsRebuilt() {
        // A fresh copy of the library gets its list files deleted, and opening it makes start-up
        // write them from the catalogue alone.
        test::TempDir copy;
        fs::copy(dir.path(), copy.path(), fs::copy_options::recursive);
        for (const auto& entry : fs::directory_iterator(copy.path() / "000"))
            if (entry.path().extension() == ".txt") fs::remove(entry.path());
        ScriptedPrompts p;
        // fresh shares the fixture's clock and sound but has its own prompts, so the fixture's
        // prompt record stays clean.
        Library fresh{copy.path(), {clock, p, &sound}};
        ASSERT_TRUE(OpenLibrary(fresh));
        const Files mine = test::DirContents(dir.path() / "000");
        const Files rebuilt = test::DirContents(copy.path() / "000");
        // Every rebuilt file must exist here with the same bytes. The size check then catches list
        // files here that the rebuild does not write.
        for (const auto& [name, bytes] : rebuilt) {
            const auto it = mine.find(name);
            EXPECT_TRUE(it != mine.end() && it->second == bytes) << name << " differs";
        }
        EXPECT_EQ(mine.size(), rebuilt.size());
    }
};

TEST_F(DeleteSongTest, DeletingAMiddleSongMovesTheLastIntoItsPlace) {
    std::vector<L> songs = Songs(5);
    // The last song gets levels C and 1, so its media name carries a suffix that must survive the
    // move.
    songs[4].volume = 'C';
    songs[4].channel = '1';
    Open(songs);
    prompts.Answer(true);
    const Outcome r = DeleteOneSong(lib, "00103");
    EXPECT_EQ(r.status, Status::Done);
    // The last song, 00105, takes the deleted song's place and number 00103, keeping its own name,
    // singer and levels.
    std::vector<L> after = {songs[0], songs[1], songs[4], songs[3]};
    after[2].number = "00103";
    EXPECT_EQ(Catalogue(), Expected(after));
    // Its media file becomes 00103C1.mpg, with the level suffix kept.
    EXPECT_EQ(Media("001"), (Files{{"00101.mpg", MediaOf("00101")},
                                   {"00102.mpg", MediaOf("00102")},
                                   {"00103C1.mpg", MediaOf("00105")},
                                   {"00104.mpg", MediaOf("00104")}}));
    EXPECT_EQ(List("M4.txt"), "00101\r\n00102\r\n00103\r\n00104\r\n;\r\n");
    // 3M3.txt uses 7 bytes per entry: four songs plus the 7-byte end marker give 35 bytes.
    EXPECT_EQ(List("3M3.txt").size(), 5u * 7u);
    ExpectListsAsRebuilt();
    EXPECT_EQ(lib.allSong().size(), 4u);
    EXPECT_EQ(lib.allSong().Cell(2, SongName), "n00105");
    // The number 00105 no longer exists.
    EXPECT_EQ(lib.allSong().FindRowByNumber("00105"), -1);
    // The operator sees the question, a wait, its close, then the done message, in that order.
    EXPECT_EQ(prompts.entries,
              (std::vector<ScriptedPrompts::Entry>{{Kind::Question, DeleteSongQuestion("n00103")},
                                                   {Kind::Wait, T(Txt::DelWait)},
                                                   {Kind::WaitClosed, ""},
                                                   {Kind::Info, T(Txt::DelDone)}}));
    EXPECT_EQ(sound.played,
              (std::vector<std::string>{T(Txt::SoundDeleteAsk), T(Txt::SoundDeleteDone)}));
    // A finished delete removes its note of moves.
    EXPECT_FALSE(fs::exists(MovesJournalPath(dir.path())));
}

TEST_F(DeleteSongTest, TheLastSongMovesAcrossDirectories) {
    Open(Songs(83));  // 00101 .. 00180, 00201 .. 00203
    // Deleting 00105 moves the last song, 00203, from directory 002 into 001 as 00105.mpg.
    ASSERT_TRUE(DeleteSong(lib, "00105"));
    EXPECT_EQ(Media("002"),
              (Files{{"00201.mpg", MediaOf("00201")}, {"00202.mpg", MediaOf("00202")}}));
    EXPECT_EQ(Media("001").at("00105.mpg"), MediaOf("00203"));
    // The expected catalogue is the first 82 songs with row 4 replaced by the former 83rd record,
    // renumbered 00105.
    std::vector<L> after = Songs(82);
    after[4] = Songs(83)[82];
    after[4].number = "00105";
    EXPECT_EQ(Catalogue(), Expected(after));
    ExpectListsAsRebuilt();
}

TEST_F(DeleteSongTest, DeletingTheLastOrTheOnlySongMovesNothing) {
    Open(Songs(3));
    // Deleting the last song moves nothing; the catalogue simply loses its last record.
    ASSERT_TRUE(DeleteSong(lib, "00103"));
    EXPECT_EQ(Catalogue(), Expected(Songs(2)));
    EXPECT_EQ(Media("001"),
              (Files{{"00101.mpg", MediaOf("00101")}, {"00102.mpg", MediaOf("00102")}}));
    ExpectListsAsRebuilt();
    ASSERT_TRUE(DeleteSong(lib, "00102"));
    ASSERT_TRUE(DeleteSong(lib, "00101"));
    // With every song gone, the catalogue is empty and 001 holds no media.
    EXPECT_EQ(Catalogue(), "");
    EXPECT_EQ(Media("001"), Files{});
    // Each emptied list holds only its end line, while 3M3.txt holds its fixed-width 7-byte end.
    for (const char* name : {"slist.txt", "3Slist.txt", "M1.txt", "3M1.txt", "M2.txt", "3M2.txt",
                             "M3.txt", "M4.txt", "3M4.txt", "M51.txt", "M55.txt"})
        EXPECT_EQ(List(name), ";\r\n") << name;
    EXPECT_EQ(List("3M3.txt"), ";      ");
    EXPECT_EQ(List("Singerlist.txt"), ";\r\n");
    ExpectListsAsRebuilt();
}

TEST_F(DeleteSongTest, DeletingTheMarkedSongsWalksFromTheEnd) {
    const std::vector<L> songs = Songs(5);
    Open(songs);
    // Rows 1 and 3 are 00102 and 00104.
    SetDeleteMark(lib.store(), 1, true);
    SetDeleteMark(lib.store(), 3, true);
    prompts.Answer(true);
    EXPECT_EQ(DeleteMarkedSongs(lib).status, Status::Done);
    // 00104 first (00105 takes its place), then 00102 (the former 00105, last now, takes it).
    std::vector<L> after = {songs[0], songs[4], songs[2]};
    // The record now at 00102 is the former 00105, and 00103 keeps its place.
    after[1].number = "00102";
    after[2].number = "00103";
    EXPECT_EQ(Catalogue(), Expected(after));
    EXPECT_EQ(Media("001"), (Files{{"00101.mpg", MediaOf("00101")},
                                   {"00102.mpg", MediaOf("00105")},
                                   {"00103.mpg", MediaOf("00103")}}));
    ExpectListsAsRebuilt();
    EXPECT_EQ(prompts.TextsOf(Kind::Question),
              std::vector<std::string>{T(Txt::DelMarkedQuestionPrefix) + "2" +
                                       T(Txt::DelMarkedQuestionSuffix)});
    EXPECT_EQ(prompts.TextsOf(Kind::Info), std::vector<std::string>{T(Txt::DelAllDone)});
    // Progress runs 0, 50, 100, one half for each of the two songs, then returns to 0.
    EXPECT_EQ(prompts.progress, (std::vector<int>{0, 50, 100, 0}));
}

TEST_F(DeleteSongTest, DeletingMarkedSongsWithoutMarksOnlyWarns) {
    Open(Songs(2));
    // Without marks the command is refused with one warning, and the catalogue is unchanged.
    EXPECT_EQ(DeleteMarkedSongs(lib).status, Status::Refused);
    EXPECT_EQ(prompts.TextsOf(Kind::Warning), std::vector<std::string>{T(Txt::DelMarkFirst)});
    EXPECT_EQ(Catalogue(), Expected(Songs(2)));
}

TEST_F(DeleteSongTest, TheAutolistFollowsTheMovedSong) {
    // selected lists 0-based places marked with '*'. after is autolist.txt once 00103 is deleted.
    const struct {
        int songs;
        std::vector<int> selected;  // places in the song list, 0-based
        const char* after;
    } cases[] = {
        {5, {1, 4}, "00102\r\n00103\r\n;\r\n"},
        {10, {0, 3, 8, 9}, "00101\r\n00103\r\n00104\r\n00109\r\n;\r\n"},
        {5, {2}, ";\r\n"},
        {5, {1, 2}, "00102\r\n;\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        // Each case builds its own library in its own directory, because the autolist comes from
        // the select fields written at the start.
        test::TempDir d;
        ScriptedPrompts p;
        Library l{d.path(), {clock, p, &sound}};
        std::vector<L> songs = Songs(c.songs);
        for (int i : c.selected) songs[static_cast<std::size_t>(i)].select = '*';
        fs::create_directories(d.path() / "000");
        fs::create_directories(d.path() / "001");
        std::vector<std::string> lines;
        for (const L& s : songs) {
            lines.push_back(s.Text());
            test::WriteBytes(d.path() / "001" / (s.number + ".mpg"), MediaOf(s.number));
        }
        test::WriteBytes(d / "song.qj2", test::PlainFile(lines));
        ASSERT_TRUE(OpenLibrary(l));
        // DeleteSong asks no question, so no answer is scripted.
        ASSERT_TRUE(DeleteSong(l, "00103"));
        EXPECT_EQ(test::ReadBytes(d.path() / "000" / "autolist.txt"), c.after);
    }
}

TEST_F(DeleteSongTest, AMissingMediaFileStopsBeforeAnythingChanges) {
    Open(Songs(3));
    // Deleting 00101 would move the last song 00103, whose file is now missing, so it stops with
    // an error naming 00103.*.
    fs::remove(dir.path() / "001" / "00103.mpg");
    EXPECT_FALSE(DeleteSong(lib, "00101"));
    EXPECT_EQ(prompts.TextsOf(Kind::Error),
              std::vector<std::string>{T(Txt::DelMoveMediaMissing) +
                                       PathText(dir.path() / "001" / "00103.*")});
    fs::remove(dir.path() / "001" / "00102.mpg");
    // With both 00102.mpg and 00103.mpg missing, deleting 00102 reports the song's own file,
    // 00102.*.
    EXPECT_FALSE(DeleteSong(lib, "00102"));
    EXPECT_EQ(prompts.TextsOf(Kind::Error).back(),
              T(Txt::DelMediaMissing) + PathText(dir.path() / "001" / "00102.*"));
    EXPECT_FALSE(DeleteSong(lib, "00109"));  // no such song: no message
    // The missing song added no error, so there are still two.
    EXPECT_EQ(prompts.TextsOf(Kind::Error).size(), 2u);
    EXPECT_EQ(Catalogue(), Expected(Songs(3)));
    // No note was written, so nothing had started.
    EXPECT_FALSE(fs::exists(MovesJournalPath(dir.path())));
}

TEST_F(DeleteSongTest, FilesHeldForAWhileGoOnTheClocksRetries) {
    test::WriteBytes(dir / "a.mpg", "a");
    {
        // FileFault(1, EBUSY) makes the first file operation fail with EBUSY. One retry after a
        // 200 ms sleep on the test clock succeeds.
        FileFault fault(1, EBUSY);  // the first attempt fails
        EXPECT_TRUE(DeleteWithRetry(dir / "a.mpg", clock));
        EXPECT_TRUE(fault.Hit());
    }
    EXPECT_FALSE(fs::exists(dir / "a.mpg"));
    // TotalSlept is cumulative over the test, so the next checks add to this 200 ms.
    EXPECT_EQ(clock.TotalSlept(), std::chrono::milliseconds(200));
    test::WriteBytes(dir / "b.mpg", "b");
    {
        FileFault fault(1, EBUSY);
        EXPECT_TRUE(MoveWithRetry(dir / "b.mpg", dir / "c.mpg", clock));
    }
    EXPECT_EQ(clock.TotalSlept(), std::chrono::milliseconds(400));
    // A taken name is never replaced: 51 attempts, 50 waits of 200 ms.
    test::WriteBytes(dir / "d.mpg", "d");
    EXPECT_FALSE(MoveWithRetry(dir / "d.mpg", dir / "c.mpg", clock));
    EXPECT_EQ(clock.TotalSlept(), std::chrono::milliseconds(400 + 50 * 200));
    // The existing c.mpg keeps b's bytes.
    EXPECT_EQ(test::ReadBytes(dir / "c.mpg"), "b");
    // A file that never goes: 100 attempts, 99 waits.
    fs::create_directories(dir / "e" / "inside");
    // A non-empty directory cannot be deleted, so every attempt fails and the total grows by 99 ×
    // 200 ms.
    EXPECT_FALSE(DeleteWithRetry(dir / "e", clock));
    EXPECT_EQ(clock.TotalSlept(), std::chrono::milliseconds(400 + 50 * 200 + 99 * 200));
}

// A program stopped half-way: the state on disk and the note of the moves, as a stop at each
// step leaves them; the next start finishes the delete.
TEST_F(DeleteSongTest, ADeleteStoppedAtAnyStepIsFinishedAtTheNextStart) {
    // The steps follow the order of a delete. Each setup below adds a step's effects with >=, so a
    // later step includes every earlier one.
    enum Step { NoteOnly, FileDeleted, LastMoved, LastInListDir, RecordWritten, CatalogueCut };
    for (Step step :
         {NoteOnly, FileDeleted, LastMoved, LastInListDir, RecordWritten, CatalogueCut}) {
        SCOPED_TRACE(step);
        test::TempDir d;
        std::vector<L> songs = Songs(4);
        // Volume A alone gives the last song's file the name 00104A0.mpg.
        songs[3].volume = 'A';
        fs::create_directories(d.path() / "000");
        fs::create_directories(d.path() / "001");
        std::vector<L> catalogue = songs;
        Files media = {{"00101.mpg", MediaOf("00101")},
                       {"00102.mpg", MediaOf("00102")},
                       {"00103.mpg", MediaOf("00103")},
                       {"00104A0.mpg", MediaOf("00104")}};
        if (step >= FileDeleted) media.erase("00102.mpg");
        if (step >= LastMoved) {
            media.erase("00104A0.mpg");
            media["00102.mpg"] = MediaOf("00104");
        }
        if (step >= RecordWritten) {
            catalogue[1] = songs[3];
            catalogue[1].number = "00102";
        }
        if (step >= CatalogueCut) catalogue.pop_back();
        for (const auto& [name, bytes] : media) test::WriteBytes(d.path() / "001" / name, bytes);
        // LastInListDir alone leaves 00101.mpg and 00102.mpg in 000 instead of 001.
        if (step == LastInListDir) {
            fs::rename(d.path() / "001" / "00101.mpg", d.path() / "000" / "00101.mpg");
            fs::rename(d.path() / "001" / "00102.mpg", d.path() / "000" / "00102.mpg");
        }
        std::vector<std::string> lines;
        for (const L& s : catalogue) lines.push_back(s.Text());
        // The catalogue is written scrambled here, as the library itself stores it.
        test::WriteBytes(d / "song.qj2", test::ScrambledFile(lines));
        // The note records the song count before the delete, the deleted song and its file, the
        // last song and its file, and the target name.
        test::WriteBytes(
            MovesJournalPath(d.path()),
            "songdisk moves 1\r\nchange=delete\r\ncount=4\r\nfile=00102.mpg\r\n"
            "last=00104\r\nlastfile=00104A0.mpg\r\nsong=00102\r\ntarget=00102.mpg\r\n");
        ScriptedPrompts p;
        Library l{d.path(), {clock, p, &sound}};
        ASSERT_TRUE(OpenLibrary(l));
        // Every step ends in the same state: 00104 becomes 00102, and its file becomes 00102A0.mpg
        // with the level suffix kept.
        std::vector<L> after = {songs[0], songs[3], songs[2]};
        after[1].number = "00102";
        EXPECT_EQ(test::ReadBytes(d / "song.qj2"), Expected(after));
        EXPECT_EQ(test::DirContents(d.path() / "001"), (Files{{"00101.mpg", MediaOf("00101")},
                                                              {"00102A0.mpg", MediaOf("00104")},
                                                              {"00103.mpg", MediaOf("00103")}}));
        EXPECT_EQ(test::ReadBytes(d.path() / "000" / "M4.txt"), "00101\r\n00102\r\n00103\r\n;\r\n");
        EXPECT_FALSE(fs::exists(MovesJournalPath(d.path())));
        // Recovery reports one info message naming the song.
        EXPECT_EQ(p.TextsOf(Kind::Info),
                  std::vector<std::string>{T(Txt::RecoveredDelete) + "00102"});
    }
}

TEST_F(DeleteSongTest, ACatalogueThatCannotBeWrittenLeavesTheDeleteForTheNextStart) {
    Open(Songs(3));
    // The ".bak" copy that every record change makes first cannot be made.
    fs::remove(dir / "song.qj2.bak");
    fs::create_directories(dir / "song.qj2.bak" / "in the way");
    EXPECT_FALSE(DeleteSong(lib, "00101"));
    // The obstacle goes before the restart so the next start can finish the delete.
    fs::remove_all(dir / "song.qj2.bak");
    // The operator is told the change is left for the next start, and the note stays on disk.
    EXPECT_EQ(prompts.TextsOf(Kind::Error).back(), T(Txt::JournalNextStart));
    EXPECT_TRUE(fs::exists(MovesJournalPath(dir.path())));
    ScriptedPrompts p;
    const std::unique_ptr<Library> reopened = Restart(p);
    ASSERT_TRUE(OpenLibrary(*reopened));
    // The finished delete of 00101 moves 00103 into its place under the number 00101.
    std::vector<L> after = {Songs(3)[2], Songs(3)[1]};
    after[0].number = "00101";
    EXPECT_EQ(Catalogue(), Expected(after));
    EXPECT_EQ(Media("001"),
              (Files{{"00101.mpg", MediaOf("00103")}, {"00102.mpg", MediaOf("00102")}}));
}

TEST_F(DeleteSongTest, SpecialDeleteOnceThenRefusedAndReplaceUndoesIt) {
    std::vector<L> songs = Songs(3);
    Open(songs);
    // kPlaceholderName is the picture file that special-delete needs in 000.
    test::WriteBytes(dir.path() / "000" / kPlaceholderName, "picture");
    prompts.Answer(true);
    EXPECT_EQ(SpecialDeleteOneSong(lib, "00102").status, Status::Done);
    std::vector<L> marked = songs;
    // The record gets special 'X' and an X before its name, and its media becomes a copy of the
    // picture as 00102.jpg.
    marked[1].special = 'X';
    marked[1].name = "Xn00102";
    EXPECT_EQ(Catalogue(), Expected(marked));
    EXPECT_EQ(Media("001"), (Files{{"00101.mpg", MediaOf("00101")},
                                   {"00102.jpg", "picture"},
                                   {"00103.mpg", MediaOf("00103")}}));
    ExpectListsAsRebuilt();
    EXPECT_EQ(prompts.entries, (std::vector<ScriptedPrompts::Entry>{
                                   {Kind::Question, T(Txt::SpecialQuestionPrefix) + "n00102" +
                                                        T(Txt::SpecialQuestionSuffix)},
                                   {Kind::Info, T(Txt::SpecialDone)}}));
    prompts.entries.clear();

    // A second special delete is refused with an error naming the already-marked name.
    EXPECT_EQ(SpecialDeleteOneSong(lib, "00102").status, Status::Refused);
    EXPECT_EQ(prompts.TextsOf(Kind::Error),
              std::vector<std::string>{T(Txt::SpecialAlreadyPrefix) + "Xn00102" +
                                       T(Txt::SpecialAlreadySuffix)});
    prompts.entries.clear();

    const fs::path source = dir / "new.vob";
    test::WriteBytes(source, "new media");
    prompts.Answer(true);
    // Replacing restores the original record, with the mark and the X gone. The new media takes
    // the song number with the source's extension, and the picture file goes.
    EXPECT_EQ(ReplaceSongMedia(lib, {source}, "00102").status, Status::Done);
    EXPECT_EQ(Catalogue(), Expected(songs));
    EXPECT_EQ(Media("001"), (Files{{"00101.mpg", MediaOf("00101")},
                                   {"00102.vob", "new media"},
                                   {"00103.mpg", MediaOf("00103")}}));
    ExpectListsAsRebuilt();
    EXPECT_EQ(
        prompts.entries,
        (std::vector<ScriptedPrompts::Entry>{
            {Kind::Question,
             T(Txt::ReplaceQuestionPrefix) + PathText(source) + T(Txt::ReplaceQuestionMiddle) +
                 PathText(dir.path() / "001" / "00102.jpg") + T(Txt::ReplaceQuestionSuffix)},
            {Kind::Wait, T(Txt::ReplaceWait)},
            {Kind::WaitClosed, ""},
            {Kind::Info, T(Txt::ReplaceDone)}}));
}

TEST_F(DeleteSongTest, SpecialDeleteNeedsThePlaceholderPicture) {
    Open(Songs(1));
    // Without the placeholder picture, special delete is refused with an error naming 000/000.jpg,
    // and the catalogue is unchanged.
    EXPECT_EQ(SpecialDeleteOneSong(lib, "00101").status, Status::Refused);
    EXPECT_EQ(prompts.TextsOf(Kind::Error),
              std::vector<std::string>{T(Txt::NotFoundPrefix) +
                                       PathText(dir.path() / "000" / "000.jpg")});
    EXPECT_EQ(Catalogue(), Expected(Songs(1)));
}

TEST_F(DeleteSongTest, ReplaceChecksTheSelectionAndTheSong) {
    Open(Songs(1));
    const fs::path a = dir / "a.mpg";
    test::WriteBytes(a, "a");
    // No source, two sources and no song each get their own message.
    EXPECT_EQ(ReplaceSongMedia(lib, {}, "00101").message, T(Txt::ReplaceNoSource));
    EXPECT_EQ(ReplaceSongMedia(lib, {a, a}, "00101").message, T(Txt::ReplaceManySources));
    EXPECT_EQ(ReplaceSongMedia(lib, {a}, "").message, T(Txt::ReplaceNoSong));
    // Without a media file the question asks to force it; the file takes the number.
    fs::remove(dir.path() / "001" / "00101.mpg");
    prompts.Answer(true);
    // Without an existing media file, a forced replace gives 00101 the source's bytes under its
    // extension, .mpg.
    EXPECT_EQ(ReplaceSongMedia(lib, {a}, "00101").status, Status::Done);
    EXPECT_EQ(prompts.TextsOf(Kind::Question),
              std::vector<std::string>{T(Txt::ReplaceForcePrefix) +
                                       PathText(dir.path() / "001" / "00101") +
                                       T(Txt::ReplaceForceSuffix)});
    EXPECT_EQ(Media("001"), (Files{{"00101.mpg", "a"}}));
}

TEST_F(DeleteSongTest, AReplaceStoppedAfterTheCopyIsFinishedAtTheNextStart) {
    // 00102 starts special-deleted, so the note's unmark=1 has a mark to clear.
    std::vector<L> songs = Songs(2);
    songs[1].special = 'X';
    songs[1].name = "Xn00102";
    Open(songs);
    const fs::path source = dir / "new.vob";
    test::WriteBytes(source, "new media");
    // The copy is in, the old picture still there, the record still marked.
    test::WriteBytes(dir.path() / "001" / "00102.vob", "new media");
    MovesNote note;
    note.change = "replace";
    note.Set("song", "00102").Set("file", "00102.mpg").Set("new", "00102.vob");
    note.Set("source", source.string()).Set("unmark", "1");
    test::WriteBytes(MovesJournalPath(dir.path()), FormatMovesNote(note));
    ScriptedPrompts p;
    const std::unique_ptr<Library> reopened = Restart(p);
    ASSERT_TRUE(OpenLibrary(*reopened));
    std::vector<L> after = Songs(2);
    // After the restart the catalogue equals Songs(2), so the mark and the X prefix are gone.
    EXPECT_EQ(Catalogue(), Expected(after));
    // The old 00102.mpg has been removed.
    EXPECT_EQ(Media("001"), (Files{{"00101.mpg", MediaOf("00101")}, {"00102.vob", "new media"}}));
    EXPECT_EQ(p.TextsOf(Kind::Info), std::vector<std::string>{T(Txt::RecoveredReplace) + "00102"});
}

TEST(ReplaceReserveTest, WhatStaysFreeOnceTheOldFileIsGone) {
    const struct {
        std::uint64_t free, oldSize, newSize;
        bool allowed;
    } cases[] = {
        {10'000'000, 700, 700, true},  // the same size needs only the reserve
        {9'999'999, 700, 700, false}, {10'000'000, 0, 1, false},  // no old file
        {10'000'001, 0, 1, true},     {5'000'000, 6'000'000, 1'000'000, true},
        {0, 0, 20'000'000, false},
    };
    // Every case fits free + oldSize − newSize ≥ 10,000,000. For example, 5,000,000 + 6,000,000 −
    // 1,000,000 is exactly the reserve, while 10,000,000 + 0 − 1 falls one byte short.
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceKeepsReserve(c.free, c.oldSize, c.newSize), c.allowed)
            << c.free << " " << c.oldSize << " " << c.newSize;
}

TEST_F(DeleteSongTest, TheNoteReadsBackAsWritten) {
    MovesNote note;
    note.change = "delete";
    note.Set("song", "00102").Set("file", "00102 a.mpg");
    // Parsing the formatted note gives back its change and values.
    const auto back = ParseMovesNote(FormatMovesNote(note));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->change, "delete");
    EXPECT_EQ(back->values, note.values);
    // The text is the header, the change line, then the values with keys in sorted order, so file
    // comes before song although song was set first. Every line ends in CRLF.
    EXPECT_EQ(FormatMovesNote(note),
              "songdisk moves 1\r\nchange=delete\r\nfile=00102 a.mpg\r\nsong=00102\r\n");
    // Rejected inputs are an empty text, a header alone, a wrong header, and a line without '='.
    for (const char* bad : {"", "songdisk moves 1\r\n", "other\r\nchange=delete\r\n",
                            "songdisk moves 1\r\nchange=delete\r\nno equals\r\n"})
        EXPECT_FALSE(ParseMovesNote(bad)) << bad;
}

}  // namespace
}  // namespace songdisk

namespace songdisk {
namespace {

// Notes that do not fit the library (damaged, or of another library): nothing moves, the note
// is kept under a dated name, the operator reads what it said, and no command moves media
// files until the operator has looked.
TEST_F(DeleteSongTest, ANoteThatDoesNotFitTheLibraryMovesNothing) {
    const struct {
        const char* what;
        std::string note;
        std::string said;  // UTF-8
    } cases[] = {
        {"a count one more than the songs",
         "songdisk moves 1\r\nchange=delete\r\ncount=5\r\nfile=00102.mpg\r\nlast=00104\r\n"
         "lastfile=00104.mpg\r\nsong=00102\r\ntarget=00102.mpg\r\n",
         "刪除歌曲 00102, 刪除前共 5 首, 由最後一首 00104 遞補"},
        {"a count one less, naming a song still there as the last",
         "songdisk moves 1\r\nchange=delete\r\ncount=3\r\nfile=00102.mpg\r\nlast=00103\r\n"
         "lastfile=00103.mpg\r\nsong=00102\r\ntarget=00102.mpg\r\n",
         "刪除歌曲 00102, 刪除前共 3 首, 由最後一首 00103 遞補"},
        {"a damaged name of the last song's file",
         "songdisk moves 1\r\nchange=delete\r\ncount=4\r\nfile=00102.mpg\r\nlast=00104\r\n"
         "lastfile=00104x.mpg\r\nsong=00102\r\ntarget=00102.mpg\r\n",
         "刪除歌曲 00102, 刪除前共 4 首, 由最後一首 00104 遞補"},
        {"a source that is no media file",
         "songdisk moves 1\r\nchange=replace\r\nfile=00101.mpg\r\nnew=00101.txt\r\n"
         "source=/etc/passwd\r\nsong=00101\r\nunmark=0\r\n",
         "以 /etc/passwd 取代歌曲 00101 的影音檔"},
        {"a new name that is not the source's",
         "songdisk moves 1\r\nchange=replace\r\nfile=00101.mpg\r\nnew=00101.mpg\r\n"
         "source=/etc/passwd\r\nsong=00101\r\nunmark=0\r\n",
         "以 /etc/passwd 取代歌曲 00101 的影音檔"},
        {"a song that is not there",
         "songdisk moves 1\r\nchange=special-delete\r\nfile=00109.mpg\r\nsong=00109\r\n",
         "特刪歌曲 00109"},
        {"a directory outside the library", "songdisk moves 1\r\nchange=reorder\r\ndir=../x\r\n",
         "重組目錄 ../x"},
        {"a folder form that is no whole path",
         "songdisk moves 1\r\nchange=folder-make\r\ntop=out\r\n", "產生資料夾形式的歌庫到 out"},
        {"a change of no kind known", "songdisk moves 1\r\nchange=format\r\n",
         "無法辨識的內容: format"},
        {"bytes of no note", "\x01garbage\r\n\xff", "無法辨識的內容: ?garbage  ?"},
    };
    // Four songs give every note a library to be checked against.
    Open(Songs(4));
    const std::string catalogue = Catalogue();
    const Files media = Media("001");
    // Each case writes its note, restarts, and checks that the catalogue and media are unchanged
    // and that the note was moved aside.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::WriteBytes(MovesJournalPath(dir.path()), c.note);
        ScriptedPrompts p;
        const std::unique_ptr<Library> reopened = Restart(p);
        ASSERT_TRUE(OpenLibrary(*reopened));
        EXPECT_EQ(Catalogue(), catalogue);
        EXPECT_EQ(Media("001"), media);
        EXPECT_FALSE(fs::exists(MovesJournalPath(dir.path())));
        // SetAsideMovesNotes lists the kept notes, and there must be exactly one, holding the
        // note's bytes unchanged.
        const auto aside = SetAsideMovesNotes(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(test::ReadBytes(aside[0]), c.note);
        // The warning is the prefix, what the note said in Big5, and the kept path.
        EXPECT_EQ(p.TextsOf(Kind::Warning),
                  std::vector<std::string>{T(Txt::NoteSetAsidePrefix) + Big5Literal(c.said) +
                                           T(Txt::NoteSetAsideKept) + PathText(aside[0])});
        EXPECT_TRUE(p.TextsOf(Kind::Error).empty());
        EXPECT_TRUE(p.TextsOf(Kind::Info).empty());
        ExpectListsAsRebuilt();

        // Until the operator removes it: one warning at each start, and no media file moves.
        ScriptedPrompts again;
        // The reopened library's store is closed before another library opens the same directory.
        reopened->store().Close();
        Library later{dir.path(), {clock, again, &sound}};
        ASSERT_TRUE(OpenLibrary(later));
        EXPECT_EQ(again.TextsOf(Kind::Warning),
                  std::vector<std::string>{T(Txt::NoteSetAsideRemains) + PathText(aside[0])});
        // A delete would move media, so it is refused with an error naming the kept note.
        EXPECT_FALSE(DeleteSong(later, "00102"));
        EXPECT_EQ(again.TextsOf(Kind::Error),
                  std::vector<std::string>{T(Txt::NoteSetAsideRefused) + PathText(aside[0])});
        EXPECT_EQ(Catalogue(), catalogue);
        EXPECT_EQ(Media("001"), media);
        // Removing the kept note lets the next case start with none.
        fs::remove(aside[0]);
    }
}

// A copy stopped half-way lies in the song's own directory, wherever that is: the start
// removes it with the note that names the song.
TEST_F(DeleteSongTest, TheTemporaryCopyOfAStoppedReplaceGoes) {
    // 81 songs fill 001 and start 002; song 00102 and its stray copy are in 001.
    Open(Songs(81));
    const fs::path source = dir / "new.vob";
    test::WriteBytes(source, "new media");
    // The copy is a partial one, shorter than the source.
    test::WriteBytes(dir.path() / "001" / ".songdisk-tmp.7.00102.vob", "new me");
    MovesNote note;
    note.change = "replace";
    note.Set("song", "00102").Set("file", "00102.mpg").Set("new", "00102.vob");
    note.Set("source", source.string()).Set("unmark", "0");
    test::WriteBytes(MovesJournalPath(dir.path()), FormatMovesNote(note));
    ScriptedPrompts p;
    const std::unique_ptr<Library> reopened = Restart(p);
    ASSERT_TRUE(OpenLibrary(*reopened));
    // The start removes the partial copy and finishes the replace from the source, and the old
    // .mpg goes.
    EXPECT_FALSE(fs::exists(dir.path() / "001" / ".songdisk-tmp.7.00102.vob"));
    EXPECT_EQ(test::ReadBytes(dir.path() / "001" / "00102.vob"), "new media");
    EXPECT_FALSE(fs::exists(dir.path() / "001" / "00102.mpg"));
    EXPECT_EQ(p.TextsOf(Kind::Info), std::vector<std::string>{T(Txt::RecoveredReplace) + "00102"});
}

// A delete finished at the start leaves the lists as a rebuild makes them, singer codes and all.
TEST_F(DeleteSongTest, AFinishedDeleteLeavesTheListsOfARebuild) {
    std::vector<L> songs = Songs(5);
    // 00102 and 00104 share the singer s2, and 00105 has s1. Moving 00105 into 00102's place
    // changes which songs each singer has, so the singer lists must be rebuilt.
    songs[1].singer = songs[3].singer = "s2";
    songs[4].singer = "s1";
    Open(songs);
    // The deleted song's file is already gone, the state a stop after that step leaves.
    fs::remove(dir.path() / "001" / "00102.mpg");
    test::WriteBytes(MovesJournalPath(dir.path()),
                     "songdisk moves 1\r\nchange=delete\r\ncount=5\r\nfile=00102.mpg\r\n"
                     "last=00105\r\nlastfile=00105.mpg\r\nsong=00102\r\ntarget=00102.mpg\r\n");
    ScriptedPrompts p;
    const std::unique_ptr<Library> reopened = Restart(p);
    ASSERT_TRUE(OpenLibrary(*reopened));
    EXPECT_EQ(p.TextsOf(Kind::Info), std::vector<std::string>{T(Txt::RecoveredDelete) + "00102"});
    // The finished delete leaves four songs.
    EXPECT_EQ(reopened->allSong().size(), 4u);
    ExpectListsAsRebuilt();
}

}  // namespace
}  // namespace songdisk
