// Reorganising the library disk and the folder-form library on small libraries: the
// directories and files they leave, what they tell the operator, the refusals of names that
// would leave the chosen folder, and what the next start does with a stopped reorganisation.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/library.h"
#include "app/core/maintenance_journal.h"
#include "app/core/reorganise_commands.h"
#include "app/core/startup.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/library_lock.h"
#include "test_support.h"
#include "text/codec.h"
#include "text/texts.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptedPrompts::Kind;
using Files = std::map<std::string, std::string>;
using test::Pad;

// Turns a UTF-8 literal into Big5 bytes, so catalogue lines carry Chinese names in the same
// encoding the library reads and the folder names are checked against.
std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

// Builds one plain catalogue line from fixed-width fields: the number padded to 5, the name to 60,
// an empty 10-wide field, and the singer to 16. The default singer class '2' with song class '1'
// is what the folder-form tests below expect under 國語/女歌手.
std::string Line(const std::string& number, const std::string& name, const std::string& singer,
                 char singerClass = '2', char songClass = '1') {
    return Pad(number, 5) + ":" + Pad(name, 60) + ";" + Pad("", 10) + ";1 ;" + Pad(singer, 16) +
           "; ;" + singerClass + ";" + songClass + ";0 ; ; ; ; ; ; ; ; ; ;";
}

// The dir, lib, prompts, clock and sound used in these tests, and Restart, come from
// test::CoreLibrary. This fixture only adds library setup and the expected warning text.
class ReorganiseTest : public ::testing::Test, protected test::CoreLibrary {
protected:
    // Writes the catalogue and every listed file, creating parent directories as needed, and then
    // opens the library. The 000 list directory is made first because the tests below read from it
    // or move through it.
    void Open(const std::vector<std::string>& lines, const Files& files) {
        fs::create_directories(dir.path() / "000");
        test::WriteBytes(dir / "song.qj2", test::PlainFile(lines));
        for (const auto& [path, bytes] : files) {
            fs::create_directories((dir.path() / path).parent_path());
            test::WriteBytes(dir.path() / path, bytes);
        }
        ASSERT_TRUE(OpenLibrary(lib));
        // Start-up may post its own messages. Clearing them here means each test sees only the
        // messages of the command it runs.
        prompts.entries.clear();
    }
    // The four warning texts are asked as a single question, joined by "\n\r". Comparing against
    // this one string checks both their order and the separator.
    std::vector<std::string> Warning() {
        return {T(Txt::ReorgWarning1) + "\n\r" + T(Txt::ReorgWarning2) + "\n\r" +
                T(Txt::ReorgWarning3) + "\n\r" + T(Txt::ReorgWarning4)};
    }
};

// Directory 001 is moved out and back under the song numbers. The stray readme and the odd-named
// 0010230.mpg must come back byte for byte, with nothing left behind.
TEST_F(ReorganiseTest, OneDirectoryGoesOutAndBackWithItsStrayFile) {
    Open({Line("00101", "a", "s"), Line("00102", "b", "s")},
         {{"001/0010230.mpg", "two"}, {"001/00101.mpg", "one"}, {"001/readme.txt", "stray"}});
    // The folder picker answers with 001, and Answer(true) confirms the warning question. Without
    // both, the command would stop before doing anything.
    prompts.folders.push_back(dir.path() / "001");
    prompts.Answer(true);
    EXPECT_EQ(ReorganiseCommand(lib).status, Status::Done);
    EXPECT_EQ(test::DirContents(dir.path() / "001"),
              (Files{{"00101.mpg", "one"}, {"0010230.mpg", "two"}, {"readme.txt", "stray"}}));
    EXPECT_EQ(prompts.TextsOf(Kind::Question), Warning());
    EXPECT_EQ(prompts.TextsOf(Kind::Info), std::vector<std::string>{T(Txt::ReorgDone)});
    // Progress is reported in quarters and reset to 0 at the end. That final 0 is why the list has
    // six entries, not five.
    EXPECT_EQ(prompts.progress, (std::vector<int>{0, 25, 50, 75, 100, 0}));
    // A finished run removes its moves journal. If the journal were left, the next start would
    // treat the run as stopped.
    EXPECT_FALSE(fs::exists(MovesJournalPath(dir.path())));
    // Moving out goes through 000, as the stray-file test below shows. None of the song's files
    // may stay there after a successful run.
    EXPECT_FALSE(fs::exists(dir.path() / "000" / "00101.mpg"));
}

// 003 exists but no catalogued song is numbered in it. The command reports ReorgNoSongs and
// returns Unchanged instead of Done.
TEST_F(ReorganiseTest, ADirectoryWithoutSongsSaysSo) {
    Open({Line("00101", "a", "s")}, {{"001/00101.mpg", "one"}});
    fs::create_directories(dir.path() / "003");
    prompts.folders.push_back(dir.path() / "003");
    prompts.Answer(true);
    EXPECT_EQ(ReorganiseCommand(lib).status, Status::Unchanged);
    EXPECT_EQ(prompts.TextsOf(Kind::Info), std::vector<std::string>{T(Txt::ReorgNoSongs)});
}

// Choosing the library root reorganises every numbered directory through the kStagingName
// directory. Files outside the numbered range (777), hidden files and other root files must
// survive untouched.
TEST_F(ReorganiseTest, TheWholeLibraryThroughTheStagingDirectory) {
    Open({Line("00101", "a", "s"), Line("00102", "b", "s"), Line("00201", "c", "s")},
         {{"001/00101.mpg", "one"},
          {"001/notes.txt", "stray"},
          {"002/00201.vob", "three"},
          {"000/000.jpg", "picture"},
          {".hidden", "stays"},
          {"other.txt", "root file"},
          {"777/x.mpg", "beyond 500"}});
    // This snapshot lets the loop below check that root files such as the lock file and
    // setting.ini are neither lost nor added.
    const auto rootBefore = test::DirContents(dir.path());
    prompts.folders.push_back(dir.path());
    prompts.Answer(true);
    EXPECT_EQ(ReorganiseCommand(lib).status, Status::Done);
    // 00102 has no media file: the placeholder picture takes its place.
    EXPECT_EQ(test::DirContents(dir.path() / "001"),
              (Files{{"00101.mpg", "one"}, {"00102.jpg", "picture"}, {"notes.txt", "stray"}}));
    EXPECT_EQ(test::DirContents(dir.path() / "002"), (Files{{"00201.vob", "three"}}));
    EXPECT_EQ(test::DirContents(dir.path() / "777"), (Files{{"x.mpg", "beyond 500"}}));
    // Every directory from 000 through 500 must exist afterwards, including those that hold no
    // song.
    for (int n = 0; n <= 500; ++n) {
        char name[8];
        std::snprintf(name, sizeof name, "%03d", n % 1000);
        EXPECT_TRUE(fs::is_directory(dir.path() / name)) << name;
    }
    // The staging directory is removed once everything has been moved back.
    EXPECT_FALSE(fs::exists(dir.path() / kStagingName));
    const auto rootAfter = test::DirContents(dir.path());
    // count() is 0 or 1, so comparing before with after catches a root file that was dropped or
    // one that appeared.
    for (const char* name : {".hidden", "other.txt", "song.qj2", "setting.ini", kLockFileName})
        EXPECT_EQ(rootAfter.count(name), rootBefore.count(name)) << name;
    EXPECT_EQ(test::ReadBytes(dir / "other.txt"), "root file");
    EXPECT_EQ(prompts.TextsOf(Kind::Info), std::vector<std::string>{T(Txt::ReorgDone)});
    // The progress bar is reset to 0 at the end of the whole-library run as well.
    EXPECT_EQ(prompts.progress.back(), 0);
    EXPECT_FALSE(fs::exists(MovesJournalPath(dir.path())));
}

// A plain file named 250 sits where the run must create directory 250. The run fails, and
// everything already moved aside has to return.
TEST_F(ReorganiseTest, ADirectoryThatCannotBeMadeBringsEverythingBack) {
    Open({Line("00101", "a", "s")}, {{"001/00101.mpg", "one"}, {"other.txt", "root file"}});
    // 250 lies inside the 000–500 range of directories that the whole-library run creates.
    test::WriteBytes(dir.path() / "250", "a file where directory 250 goes");
    // ReorganiseLibrary is called directly, so no folder or confirmation is scripted here.
    EXPECT_EQ(ReorganiseLibrary(lib).status, Status::Failed);
    // The error names the exact path that could not be made as a directory.
    EXPECT_EQ(prompts.TextsOf(Kind::Error),
              std::vector<std::string>{T(Txt::ReorgCannotCreatePrefix) +
                                       PathText(dir.path() / "250") + T(Txt::ReorgDirSuffix)});
    EXPECT_EQ(test::DirContents(dir.path() / "001"), (Files{{"00101.mpg", "one"}}));
    EXPECT_EQ(test::ReadBytes(dir / "other.txt"), "root file");
    // The catalogue is among the things moved aside. It must be back in the root after the
    // rollback.
    EXPECT_TRUE(fs::exists(dir / "song.qj2"));
    EXPECT_FALSE(fs::exists(dir.path() / kStagingName));
    // Neither the staging directory nor the journal may remain, or the next start would try to
    // recover a run that has already been undone.
    EXPECT_FALSE(fs::exists(MovesJournalPath(dir.path())));
    EXPECT_EQ(prompts.progress.back(), 0);
}

// Stopped while moving aside: undone at the next start. Stopped while moving back: finished.
TEST_F(ReorganiseTest, AStoppedReorganisationIsUndoneOrFinishedAtTheNextStart) {
    // Each phase builds, by hand, the disk a run would leave if stopped in that phase. A fresh
    // library is then opened over it.
    for (const char* phase : {"aside", "fill"}) {
        SCOPED_TRACE(phase);
        test::TempDir d;
        // kStagingName is the staging directory inside the library root where a stopped run left
        // its files.
        const fs::path t = d.path() / kStagingName;
        // The catalogue, the list directory and 001 are in qj_tmp; 002 is still in place; a
        // fresh 001 was made and holds the first song's file already.
        fs::create_directories(t / "000");
        // In both phases, 00102.mpg is still inside the staged 001 and must end up in the real
        // 001.
        fs::create_directories(t / "001");
        fs::create_directories(d.path() / "002");
        test::WriteBytes(t / "song.qj2",
                         test::PlainFile({Line("00101", "a", "s"), Line("00102", "b", "s"),
                                          Line("00201", "c", "s")}));
        test::WriteBytes(t / "000" / "000.jpg", "picture");
        test::WriteBytes(t / "001" / "00102.mpg", "two");
        test::WriteBytes(d.path() / "002" / "00201.mpg", "three");
        // An earlier run moved the lock file aside too; the next start makes its own.
        test::WriteBytes(t / kLockFileName, "");
        // In the "fill" phase 00101.mpg is already back in a fresh 001. In "aside" it is still
        // staged. Both must converge on the same final layout.
        if (std::string(phase) == "fill") {
            fs::create_directories(d.path() / "001");
            test::WriteBytes(d.path() / "001" / "00101.mpg", "one");
        } else {
            test::WriteBytes(t / "001" / "00101.mpg", "one");
        }
        // The note records which change was running and its phase. Opening the library reads this
        // note to decide whether to undo the run or finish it.
        MovesNote note;
        note.change = "reorganise";
        note.Set("phase", phase);
        test::WriteBytes(MovesJournalPath(d.path()), FormatMovesNote(note));
        ScriptedPrompts p;
        // Each phase gets its own prompts, so the recovery message can be checked on its own.
        Library l{d.path(), {clock, p, &sound}};
        ASSERT_TRUE(OpenLibrary(l));
        // The catalogue was staged in the setup above, so three songs can only appear if recovery
        // put it back before loading.
        EXPECT_EQ(l.allSong().size(), 3u);
        EXPECT_FALSE(fs::exists(t));
        EXPECT_FALSE(fs::exists(MovesJournalPath(d.path())));
        // Undoing and finishing give the same disk here. Only the info message tells the two
        // recoveries apart.
        EXPECT_EQ(test::DirContents(d.path() / "001"),
                  (Files{{"00101.mpg", "one"}, {"00102.mpg", "two"}}));
        EXPECT_EQ(test::DirContents(d.path() / "002"), (Files{{"00201.mpg", "three"}}));
        EXPECT_EQ(test::ReadBytes(d.path() / "000" / "000.jpg"), "picture");
        EXPECT_EQ(
            p.TextsOf(Kind::Info),
            std::vector<std::string>{T(std::string(phase) == "fill" ? Txt::RecoveredReorgDone
                                                                    : Txt::RecoveredReorgBack)});
    }
}

// The folder form places each media file at top/language/singer class/singer/name.extension.
// Restoring brings the files back under their numbers. 00103 has no file and is counted as
// missing.
TEST_F(ReorganiseTest, FolderFormOutAndBack) {
    Open({Line("00101", B("甜蜜蜜"), B("鄧麗君"), '2', '1'),
          Line("00102", B("家後"), B("江蕙"), '2', '2'), Line("00103", B("無檔"), B("某人"))},
         {{"001/0010130.mpg", "one"}, {"001/00102.vob", "two"}});
    // top is the folder chosen in the picker; the out directory under it is created by the
    // command.
    const fs::path top = dir.path() / "out";
    prompts.folders.push_back(top);
    prompts.Answer(true);
    EXPECT_EQ(MakeFolderLibrary(lib).status, Status::Done);
    // Singer class '2' with song class '1' maps to 國語/女歌手. With song class '2' the next check
    // expects 台語/女歌手.
    EXPECT_EQ(test::ReadBytes(top / "國語" / "女歌手" / "鄧麗君" / "甜蜜蜜.mpg"), "one");
    EXPECT_EQ(test::ReadBytes(top / "台語" / "女歌手" / "江蕙" / "家後.vob"), "two");
    // The files are moved, not copied, so 001 is left empty.
    EXPECT_EQ(test::DirContents(dir.path() / "001"), Files{});
    // The info message carries the missing count, here "1" for 00103.
    EXPECT_EQ(prompts.TextsOf(Kind::Info),
              std::vector<std::string>{T(Txt::FolderMadeMissingPrefix) + "1" +
                                       T(Txt::FolderMissingSuffix)});
    EXPECT_EQ(prompts.TextsOf(Kind::Wait), std::vector<std::string>{T(Txt::FolderMakeWait)});
    prompts.entries.clear();
    prompts.folders.push_back(top);
    prompts.Answer(true);
    // 0010130.mpg comes back as 00101.mpg. The catalogue keeps the volume, so the extra characters
    // after the number are not rebuilt.
    EXPECT_EQ(RestoreFolderLibrary(lib).status, Status::Done);
    // The level characters are gone: the catalogue keeps the volume.
    EXPECT_EQ(test::DirContents(dir.path() / "001"),
              (Files{{"00101.mpg", "one"}, {"00102.vob", "two"}}));
    EXPECT_EQ(prompts.TextsOf(Kind::Question),
              std::vector<std::string>{T(Txt::FolderRestoreQuestion)});
    EXPECT_EQ(prompts.TextsOf(Kind::Folder), std::vector<std::string>{T(Txt::FolderRestoreTitle)});
}

// Singer names that are empty, ".", "..", or contain a separator would place a file outside the
// chosen folder or collapse a level. Each such name is refused for its own song only.
TEST_F(ReorganiseTest, NamesThatWouldLeaveTheFolderAreRefused) {
    for (const char* singer : {"..", "a/b", "", "."}) {
        SCOPED_TRACE(singer);
        test::TempDir d;
        ScriptedPrompts p;
        Library l{d.path(), {clock, p, &sound}};
        fs::create_directories(d.path() / "000");
        test::WriteBytes(d / "song.qj2",
                         test::PlainFile({Line("00101", "ok", "s"), Line("00102", "bad", singer)}));
        fs::create_directories(d.path() / "001");
        test::WriteBytes(d.path() / "001" / "00101.mpg", "one");
        test::WriteBytes(d.path() / "001" / "00102.mpg", "two");
        ASSERT_TRUE(OpenLibrary(l));
        p.entries.clear();
        // top is nested one level down, so any escape through ".." would show up as an extra entry
        // in out.
        const fs::path top = d.path() / "out" / "inner";
        p.folders.push_back(top);
        p.Answer(true);
        (void)MakeFolderLibrary(l);
        const auto errors = p.TextsOf(Kind::Error);
        ASSERT_EQ(errors.size(), 1u);
        // rfind(..., 0) == 0 checks only that the single error starts with the prefix and the
        // source path of the refused song.
        EXPECT_EQ(errors[0].rfind(
                      T(Txt::FolderMoveFailedPrefix) + PathText(d.path() / "001" / "00102.mpg"), 0),
                  0u);
        // The song moved before stays in the folder form; the refused one stays home.
        EXPECT_EQ(test::ReadBytes(top / "國語" / "女歌手" / "s" / "ok.mpg"), "one");
        EXPECT_EQ(test::ReadBytes(d.path() / "001" / "00102.mpg"), "two");
        // Only inner may exist under out. A refused name must not create anything beside it.
        EXPECT_EQ(test::DirContents(d.path() / "out"), (Files{{"inner", "<dir>"}}));
    }
}

// A stray file of the same name in 000 stops the move out: what moved goes back, the note goes
// with it, and the operator hears that the directory is as before.
TEST_F(ReorganiseTest, ADirectoryThatRollsItselfBackLeavesNoNote) {
    // The stray 000/00102.mpg blocks moving 00102 out through 000. This forces the rollback, after
    // 00101 has already gone out.
    Open({Line("00101", "a", "s"), Line("00102", "b", "s")},
         {{"001/00101.mpg", "one"}, {"001/00102.mpg", "two"}, {"000/00102.mpg", "stray"}});
    // ReorganiseDirectory is called directly with 001, so no picker or question is scripted.
    EXPECT_EQ(ReorganiseDirectory(lib, dir.path() / "001").status, Status::Failed);
    EXPECT_EQ(test::DirContents(dir.path() / "001"),
              (Files{{"00101.mpg", "one"}, {"00102.mpg", "two"}}));
    EXPECT_FALSE(fs::exists(MovesJournalPath(dir.path())));
    EXPECT_EQ(prompts.TextsOf(Kind::Info),
              std::vector<std::string>{T(Txt::ReorgRolledBackNoteGone)});
    // Restart with fresh prompts plays the next start. With no note left, it must not report any
    // recovery.
    ScriptedPrompts p;
    const std::unique_ptr<Library> reopened = Restart(p);
    ASSERT_TRUE(OpenLibrary(*reopened));
    EXPECT_TRUE(p.TextsOf(Kind::Info).empty());
}

// The song's file is the one named by its name: "Hello Again.mpg" sorts before "Hello.mpg" and
// belongs to the other song.
TEST_F(ReorganiseTest, RestoringTakesTheFileNamedExactlyByTheSong) {
    // "Hell" matches no file exactly, even though "Hello" starts with it, so it counts as the one
    // missing song.
    Open({Line("00101", "Hello", "s"), Line("00102", "Hello Again", "s"),
          Line("00103", "Hell", "s")},
         {{"out/國語/女歌手/s/Hello Again.mpg", "again"},
          {"out/國語/女歌手/s/Hello.vob", "hello"},
          {"out/國語/女歌手/s/Hello.txt", "notes"}});
    prompts.folders.push_back(dir.path() / "out");
    prompts.Answer(true);
    EXPECT_EQ(RestoreFolderLibrary(lib).status, Status::Done);
    EXPECT_EQ(test::DirContents(dir.path() / "001"),
              (Files{{"00101.vob", "hello"}, {"00102.mpg", "again"}}));
    // Hello.txt is not taken by any song and stays in the singer folder.
    EXPECT_EQ(test::DirContents(dir.path() / "out" / "國語" / "女歌手" / "s"),
              (Files{{"Hello.txt", "notes"}}));
    EXPECT_EQ(prompts.TextsOf(Kind::Info),
              std::vector<std::string>{T(Txt::FolderRestoredMissingPrefix) + "1" +
                                       T(Txt::FolderMissingSuffix)});
}

// A folder-form move stopped half-way: a make is taken back, a restore finished, and the
// operator is told which.
TEST_F(ReorganiseTest, AStoppedFolderFormMoveIsTakenBackOrFinished) {
    // The layout is the same for both changes. 00101 is in the folder form, 00102 is already home,
    // and 00103 is under singer t. Only the recorded change differs.
    for (const char* change : {"folder-make", "folder-restore"}) {
        SCOPED_TRACE(change);
        test::TempDir d;
        fs::create_directories(d.path() / "000");
        fs::create_directories(d.path() / "001");
        test::WriteBytes(d / "song.qj2",
                         test::PlainFile({Line("00101", "a", "s"), Line("00102", "b", "s"),
                                          Line("00103", "c", "t")}));
        const fs::path top = d.path() / "out";
        fs::create_directories(top / "國語" / "女歌手" / "s");
        fs::create_directories(top / "國語" / "女歌手" / "t");
        test::WriteBytes(top / "國語" / "女歌手" / "s" / "a.mpg", "one");
        test::WriteBytes(top / "國語" / "女歌手" / "t" / "c.vob", "three");
        test::WriteBytes(d.path() / "001" / "00102.mpg", "two");
        MovesNote note;
        note.change = change;
        // The note records top, so the next start knows which folder tree to take files back from.
        note.Set("top", top.string());
        test::WriteBytes(MovesJournalPath(d.path()), FormatMovesNote(note));
        ScriptedPrompts p;
        Library l{d.path(), {clock, p, &sound}};
        ASSERT_TRUE(OpenLibrary(l));
        // Both changes end with all three songs home in 001. The folder-form files have gone back
        // under their numbers.
        EXPECT_EQ(test::DirContents(d.path() / "001"),
                  (Files{{"00101.mpg", "one"}, {"00102.mpg", "two"}, {"00103.vob", "three"}}));
        EXPECT_FALSE(fs::exists(MovesJournalPath(d.path())));
        // The message names the kind of recovery and ends with the top folder's path.
        EXPECT_EQ(p.TextsOf(Kind::Info),
                  std::vector<std::string>{T(std::string(change) == "folder-make"
                                                 ? Txt::RecoveredFolderMakeUndone
                                                 : Txt::RecoveredFolderRestore) +
                                           PathText(top)});
    }
}

// The folder-form commands note their moves, and end the note when they end.
TEST_F(ReorganiseTest, FolderFormMovesAreNoted) {
    // Folder-form commands write a moves note before moving anything and remove it when they
    // finish.
    Open({Line("00101", "a", "s")}, {{"001/00101.mpg", "one"}});
    const fs::path top = dir.path() / "out";
    // A note that cannot be written stops the command before anything moves.
    fs::create_directories(MovesJournalPath(dir.path()) / "in the way");
    prompts.folders.push_back(top);
    prompts.Answer(true);
    EXPECT_EQ(MakeFolderLibrary(lib).status, Status::Failed);
    EXPECT_EQ(test::DirContents(dir.path() / "001"), (Files{{"00101.mpg", "one"}}));
    // With the blocker removed the same command succeeds and leaves no note behind.
    fs::remove_all(MovesJournalPath(dir.path()));
    prompts.folders.push_back(top);
    prompts.Answer(true);
    EXPECT_EQ(MakeFolderLibrary(lib).status, Status::Done);
    EXPECT_FALSE(fs::exists(MovesJournalPath(dir.path())));
    EXPECT_EQ(test::ReadBytes(top / "國語" / "女歌手" / "s" / "a.mpg"), "one");
}

}  // namespace
}  // namespace songdisk
