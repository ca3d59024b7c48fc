// The list files written for a small library, byte for byte.
#include <gtest/gtest.h>

#include "list_fixture.h"
#include "lists/list_ops.h"
#include "store/song_operations.h"
#include "text/codec.h"

namespace songdisk::test {
namespace {

// Checks, byte for byte, the list files a ListStore writes as songs are added through t.Add and
// cells are changed through t.Update. The files covered are the song list, the M and 3M code
// lists, the singer lists, the 3M3 mark records, the phonetic lists and autolist. Each test builds
// a small catalogue and compares t.File(name) with ListFileOf(lines), or with the same file from
// Rebuild, which writes everything again from the catalogue. The last test feeds list operations
// bad list numbers and lost codes and checks the error prompts they raise. B passes UTF-8 literals
// through Big5Literal so that expected lines carry the same encoding as the files.
std::string B(std::string_view utf8) {
    return Big5Literal(utf8);
}

TEST(ListFiles, ThreeSongsGiveEveryLineLayout) {
    ListStore t;
    // Song takes number, name, singer and two class characters; the fifth is the song class, which
    // drives M2 and is what an Update of SongClass changes.
    t.Add(Song("00101", B("月亮代表我的心"), B("鄧麗君"), '2', '1'));
    // 21 bytes of name: the cut falls inside the last character, which becomes a blank.
    t.Add(Song("00102", B("A一二三四五六七八九十"), "Adele  Sam", '4', '4'));
    // Class 7 shows this song under the pseudo-singer 客語 instead of 張三, in slist as well as in the
    // singer lists.
    t.Add(Song("00103", B("客家山歌"), B("張三"), '1', '7'));

    // Each slist line is the name cut or padded to 20 bytes, then ';', then the singer padded to
    // 8; for "Adele  Sam" only the part before the double blank is shown.
    const std::string slist = ListFileOf({
        B("月亮代表我的心      ;鄧麗君  "),
        B("A一二三四五六七八九 ;Adele   "),
        B("客家山歌            ;客語    "),
    });
    EXPECT_EQ(t.File("slist.txt"), slist);
    EXPECT_EQ(t.File("3Slist.txt"), slist);
    // M1 holds one singer code per song, in catalogue order; codes count up from 2001 in order of
    // first arrival.
    const std::string m1 = ListFileOf({"2001", "2002", "2003"});
    EXPECT_EQ(t.File("M1.txt"), m1);
    EXPECT_EQ(t.File("3M1.txt"), m1);
    // Song classes 1, 4 and 7 map to 1, 4 and 5; 3M2 appends the word-count group, which is 1 for
    // each of these songs.
    EXPECT_EQ(t.File("M2.txt"), ListFileOf({"1", "4", "5"}));
    EXPECT_EQ(t.File("3M2.txt"), ListFileOf({"11", "41", "51"}));
    // M4 lists the song numbers themselves, in the same form in both files.
    EXPECT_EQ(t.File("M4.txt"), ListFileOf({"00101", "00102", "00103"}));
    EXPECT_EQ(t.File("3M4.txt"), ListFileOf({"00101", "00102", "00103"}));
    // Shorter keys first; the third entry keeps code 2003 although it is placed first. The
    // song of class 7 counts under the pseudo-singer of its class.
    EXPECT_EQ(t.File("Singerlist.txt"), ListFileOf({
                                            B("客語    ;2003;5;"),
                                            "Adele   ;2002;5;",
                                            B("鄧麗君  ;2001;2;"),
                                        }));
    EXPECT_EQ(t.File("3Singerlist.txt"), ListFileOf({
                                             B("客語    ;2003;52;"),
                                             "Adele   ;2002;41;",
                                             B("鄧麗君  ;2001;24;"),
                                         }));
    // 3M3 is a single line with no line break: five mark digits and two blanks per song, then ';'
    // and six blanks; with no marks set, every digit is 0.
    EXPECT_EQ(t.File("3M3.txt"), "00000  00000  00000  ;      ");

    // The start-up rebuild of the same catalogue writes the same files.
    auto fresh = t.Rebuild();
    // A selection of the files must match what the rebuild writes from the catalogue alone.
    for (auto name :
         {"slist.txt", "M1.txt", "3M2.txt", "Singerlist.txt", "3Singerlist.txt", "3M3.txt"})
        EXPECT_EQ(fresh->File(name), t.File(name)) << name;
    // No step of the test raised any prompt.
    EXPECT_TRUE(t.prompts().entries.empty());
}

TEST(ListFiles, MarkListsAndTheirRecords) {
    ListStore t;
    SongRecord first = Song("00101", "a", "x");
    // With NewMark and ClassicMark set, M51 and M55 hold that list's own digit for this song and 0
    // for the other, and 3M3 digits 1 and 5 become 1.
    first[NewMark] = "*";
    first[ClassicMark] = "*";
    t.Add(first);
    t.Add(Song("00102", "b", "x"));
    EXPECT_EQ(t.File("M51.txt"), ListFileOf({"1", "0"}));
    EXPECT_EQ(t.File("M52.txt"), ListFileOf({"0", "0"}));
    EXPECT_EQ(t.File("M55.txt"), ListFileOf({"5", "0"}));
    EXPECT_EQ(t.File("3M3.txt"), "10001  00000  ;      ");

    // The grid's mark toggles: the mark list line and the song's record.
    t.Update("00102", PopularMark, "*");
    t.Update("00101", NewMark, "");
    // Setting PopularMark writes 2 into M52 and into the second 3M3 digit, and clearing NewMark
    // writes 0 back into M51.
    EXPECT_EQ(t.File("M51.txt"), ListFileOf({"0", "0"}));
    EXPECT_EQ(t.File("M52.txt"), ListFileOf({"0", "2"}));
    EXPECT_EQ(t.File("3M3.txt"), "00001  01000  ;      ");
}

TEST(ListFiles, WordCountGroups) {
    ListStore t;
    const char* words[] = {"1", "3", "4", "5", "6", "7", "11"};
    int n = 1;
    for (const char* w : words) {
        // Numbers 00101 to 00107, all of song class 3, each given one word count from the array.
        SongRecord s = Song("0010" + std::to_string(n++), "a", "x", '1', '3');
        s[NameWords] = w;
        t.Add(s);
    }
    // Word counts 1 and 3 fall in group 1, 4 in 2, 5 in 3, 6 in 4, and 7 and 11 in 5; 3M2 puts the
    // class digit 3 in front of each group.
    EXPECT_EQ(t.File("M3.txt"), ListFileOf({"1", "1", "2", "3", "4", "5", "5"}));
    EXPECT_EQ(t.File("3M2.txt"), ListFileOf({"31", "31", "32", "33", "34", "35", "35"}));

    // A changed word count reaches M3 and 3M2; a changed class M2 and 3M2.
    t.Update("00101", NameWords, "6");
    t.Update("00102", SongClass, "1");
    EXPECT_EQ(t.File("M3.txt"), ListFileOf({"4", "1", "2", "3", "4", "5", "5"}));
    EXPECT_EQ(t.File("M2.txt"), ListFileOf({"3", "1", "3", "3", "3", "3", "3"}));
    // Both changes meet in 3M2: 00101 becomes 34 through its new group, and 00102 becomes 11
    // through its new class.
    EXPECT_EQ(t.File("3M2.txt"), ListFileOf({"34", "11", "32", "33", "34", "35", "35"}));
}

TEST(ListFiles, RenamingChangesOnlyTheSlistLine) {
    ListStore t;
    t.Add(Song("00101", "old", "x"));
    // Snapshot of every file taken before the rename, for comparison below.
    auto before = t.Rebuild();
    t.Update("00101", SongName, "new");
    const std::string slist = ListFileOf({"new                 ;x       "});
    EXPECT_EQ(t.File("slist.txt"), slist);
    EXPECT_EQ(t.File("3Slist.txt"), slist);
    // 3M51 is in the list too, so a rename leaves the phonetic list alone.
    for (auto name : {"M1.txt", "M2.txt", "3M2.txt", "M3.txt", "M4.txt", "3M51.txt",
                      "Singerlist.txt", "3Singerlist.txt", "3M3.txt"})
        EXPECT_EQ(t.File(name), before->File(name)) << name;
}

TEST(PhoneticList, MethodZeroWritesFourLettersTo3M51AndLeavesM5) {
    // Method 0 keeps the first four PingYing letters, padded with blanks when shorter, and writes
    // them to 3M51.
    ListStore t(0);
    const std::string kept = "kept as it was\r\n";
    // This M5.txt written beforehand must come through every write below unchanged.
    WriteBytes(t.lib().ListDirectory() / "M5.txt", kept);
    SongRecord s = Song("00101", "a", "x");
    s[PingYing] = "ABCDEFGHIJ";
    t.Add(s);
    t.Add(Song("00102", "b", "x"));
    EXPECT_EQ(t.File("3M51.txt"), ListFileOf({"ABCD", "    "}));

    t.Update("00102", PingYing, "XY");
    EXPECT_EQ(t.File("3M51.txt"), ListFileOf({"ABCD", "XY  "}));
    // A full rebuild under method 0 gives the same 3M51 as the step-by-step updates did.
    ASSERT_TRUE(RebuildLists(t.lib().store()));
    EXPECT_EQ(t.File("3M51.txt"), ListFileOf({"ABCD", "XY  "}));
    EXPECT_EQ(t.File("M5.txt"), kept);
    EXPECT_EQ(t.File("3M5.txt"), ";\r\n");  // made by the first rebuild, when it was missing
}

TEST(PhoneticList, OtherMethodsWriteTenLettersToM5And3M5) {
    // A non-zero method keeps PingYing padded to ten letters in both M5 and 3M5, while 3M51 stays
    // an empty list.
    ListStore t(1);
    SongRecord s = Song("00101", "a", "x");
    s[PingYing] = "ABCDEFGHIJ";
    t.Add(s);
    t.Update("00101", PingYing, "XY");
    EXPECT_EQ(t.File("M5.txt"), ListFileOf({"XY        "}));
    EXPECT_EQ(t.File("3M5.txt"), ListFileOf({"XY        "}));
    EXPECT_EQ(t.File("3M51.txt"), ";\r\n");

    // Switching to method 0 rebuilds the list into 3M51.txt only.
    t.lib().settings().pingYing = 0;
    // RebuildPhoneticList reads the changed setting through the store context; the M5 check below
    // shows this rebuild leaves M5 as it was.
    ASSERT_TRUE(RebuildPhoneticList(StoreTestAccess::Ctx(t.lib().store())));
    EXPECT_EQ(t.File("3M51.txt"), ListFileOf({"XY  "}));
    EXPECT_EQ(t.File("M5.txt"), ListFileOf({"XY        "}));
}

TEST(Autolist, KeptInNumberOrderAndRemovedWhenEmpty) {
    ListStore t;
    for (const char* n : {"00101", "00102", "00103", "00104", "00105"}) t.Add(Song(n, "a", "x"));
    // With no song selected there is no autolist file at all, not even an empty list.
    EXPECT_EQ(t.File("autolist.txt"), ListStore::kMissing);
    // Songs are selected out of order, but autolist lists them by song number.
    for (const char* n : {"00105", "00101", "00103"}) t.Update(n, SelectMark, "*");
    EXPECT_EQ(t.File("autolist.txt"), ListFileOf({"00101", "00103", "00105"}));

    t.Update("00103", SelectMark, "");  // from the middle
    EXPECT_EQ(t.File("autolist.txt"), ListFileOf({"00101", "00105"}));
    t.Update("00105", SelectMark, "");  // the last one
    EXPECT_EQ(t.File("autolist.txt"), ListFileOf({"00101"}));
    t.Update("00101", SelectMark, "");
    EXPECT_EQ(t.File("autolist.txt"), ListStore::kMissing);
    // The in-memory autolist is emptied along with the file.
    EXPECT_TRUE(t.lib().lists().autolist.empty());
}

TEST(ListMessages, WrongListNumbersAndLostCodes) {
    ListStore t;
    t.Add(Song("00101", "a", "x"));
    t.Add(Song("00102", "b", "x"));
    StoreLibrary& lib = t.lib();
    // List numbers 0 and 6 both fail and each raises the message below; 0 also fails for the M5
    // variant.
    EXPECT_FALSE(UpdateAndSaveMX(StoreTestAccess::Ctx(lib.store()), t.prompts(), 0, 0));
    EXPECT_FALSE(UpdateAndSaveMX(StoreTestAccess::Ctx(lib.store()), t.prompts(), 6, 0));
    EXPECT_FALSE(UpdateAndSaveM5X(StoreTestAccess::Ctx(lib.store()), t.prompts(), 0, 0));
    // No song carries the code of the entry that keeps a song.
    StoreTestAccess::Ctx(lib.store()).lists.m1.clear();
    // Both M1 entries become blanks, so the lookup behind RemoveSongFromSingerLists finds no song
    // and reports -1.
    StoreTestAccess::Ctx(lib.store()).lists.m1.push_back("    ");
    StoreTestAccess::Ctx(lib.store()).lists.m1.push_back("    ");
    RemoveSongFromSingerLists(StoreTestAccess::Ctx(lib.store()), t.prompts(), "x", 1);
    EXPECT_EQ(t.prompts().TextsOf(ScriptedPrompts::Kind::Error),
              (std::vector<std::string>{
                  "Integer X in UpdateAndSaveMX Error!", "Integer X in UpdateAndSaveMX Error!",
                  "Integer X in UpdateAndSaveM5X Error!", "Error: tmpint=-1"}));
    // M1.txt still holds the codes the two adds wrote; the blanks put in memory never reach the
    // file.
    EXPECT_EQ(t.File("M1.txt"), ListFileOf({"2001", "2001"}));
}

}  // namespace
}  // namespace songdisk::test
