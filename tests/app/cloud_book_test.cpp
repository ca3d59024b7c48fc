// cbook.txt as the upload writes it and the synchronisation reads it, and the favourite marks a
// received book changes in the catalogue and in the jukebox's mark lists.
#include "online/cloud_book.h"

#include <gtest/gtest.h>

#include "app/core/library.h"
#include "app/core/online_commands.h"
#include "catalogue/record.h"
#include "catalogue/settings.h"
#include "list_fixture.h"
#include "lists/list_files.h"
#include "platform/files.h"
#include "text/codec.h"

namespace songdisk {
namespace {

// B turns a UTF-8 literal into the Big5 bytes the catalogue stores, so expected book lines can be
// compared byte for byte.
std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

// Full builds a record through test::Song with its third argument fixed at '1', then sets the word
// count, the stroke count and both marks. Empty marks mean none.
SongRecord Full(const char* number, const std::string& name, const std::string& singer,
                char songClass, const char* words, const char* strokes, const char* newMark = "",
                const char* favourite = "") {
    SongRecord r = test::Song(number, name, singer, '1', songClass);
    r[NameWords] = words;
    r[Strokes] = strokes;
    r[NewMark] = newMark;
    r[FavouriteMark] = favourite;
    return r;
}

TEST(CloudBook, ThreeSongsInSongBookOrderWithCrLf) {
    test::ListLibrary t;
    // The book lists 00103, 00101, 00102, not in number order. Each line has eight ##-separated
    // fields, ending with the stroke count, the new mark and the favourite mark, where a mark is *
    // or 0.
    t.Add(Full("00101", B("月亮"), B("張三"), '2', "2", "8"));
    t.Add(Full("00102", "Hello", "Amy", '4', "1", "0", "*"));
    t.Add(Full("00103", B("太陽"), B("李四"), '1', "2", "4", "", "*"));
    // Every line ends in CRLF, including the last.
    EXPECT_EQ(CloudBookOf(t.lib()), "00103##" + B("太陽") + "##" + B("李四") +
                                        "##1##2##4##0##*\r\n" + "00101##" + B("月亮") + "##" +
                                        B("張三") + "##2##2##8##0##0\r\n" +
                                        "00102##Hello##Amy##4##1##0##*##0\r\n");
}

TEST(CloudBook, EmptyCatalogueGivesAnEmptyFile) {
    test::ListLibrary t;
    EXPECT_EQ(CloudBookOf(t.lib()), "");
    // With no songs, even a well-formed book line has nothing to change.
    EXPECT_TRUE(CloudFavouriteChanges(t.lib().allSong(), "00101##a##b##1##1##0##0##*\r\n").empty());
}

class CloudFavourites : public ::testing::Test {
protected:
    // The fixture holds five songs, 00101 to 00105, with identical fields. Only 00104 starts
    // marked as a favourite.
    CloudFavourites() {
        t.Add(Full("00101", "A", "s", '1', "1", "0"));
        t.Add(Full("00102", "B", "s", '1', "1", "0"));
        t.Add(Full("00103", "C", "s", '1', "1", "0"));
        t.Add(Full("00104", "D", "s", '1', "1", "0", "", "*"));
        t.Add(Full("00105", "E", "s", '1', "1", "0"));
    }
    using Changes = std::vector<std::pair<std::size_t, std::string>>;
    // Of returns (row, new favourite mark) pairs. Rows count from 0, so 00101 is row 0 and 00104
    // is row 3.
    Changes Of(const std::string& file) { return CloudFavouriteChanges(t.lib().allSong(), file); }
    test::ListLibrary t;
};

TEST_F(CloudFavourites, TheWalkOverLinesInAnyOrder) {
    const std::string file =
        "00105##E##s##1##1##0##0##*\r\n"
        "00101##A##s##1##1##0##0##*\r\n"
        "00102##WRONG##s##1##1##0##0##*\r\n"  // another name: nothing
        "00103##C##s\r\n"                     // too few fields: passed over
        "00104##D##s##1##1##0##0##0\r\n"      // clears
        "00199##X##s##1##1##0##0##*\r\n";     // beyond the last song: compared with it only
    // The changes come out in row order although the file lists 00105 first. 00101 and 00105 gain
    // the mark and 00104 loses it. The other lines, as their comments say, change nothing.
    EXPECT_EQ(Of(file), (Changes{{0, "*"}, {3, ""}, {4, "*"}}));
}

TEST_F(CloudFavourites, AnythingButAStarClears) {
    // Each of these eighth-field values clears 00104's mark, including a star with a leading space
    // and two stars.
    for (const char* mark : {"0", "", "x", "**", " *"}) {
        EXPECT_EQ(Of(std::string("00104##D##s##1##1##0##0##") + mark + "\r\n"), (Changes{{3, ""}}))
            << mark;
    }
    // A star on a song that already has the mark is no change, so nothing is reported.
    EXPECT_TRUE(Of("00104##D##s##1##1##0##0##*\r\n").empty());
    // More fields than eight: the eighth counts.
    EXPECT_EQ(Of("00101##A##s##1##1##0##0##*##extra"), (Changes{{0, "*"}}));
    // Lines ended by LF alone, a last line without its end.
    EXPECT_EQ(Of("00101##A##s##1##1##0##0##*\n00102##B##s##1##1##0##0##*"),
              (Changes{{0, "*"}, {1, "*"}}));
}

TEST_F(CloudFavourites, ANumberNotInTheCatalogueChangesNothing) {
    // 00100 lies below the first song and the four-digit 0010 matches no number, so neither line
    // changes anything.
    EXPECT_TRUE(Of("00100##A##s##1##1##0##0##*\r\n0010##A##s##1##1##0##0##*\r\n").empty());
    EXPECT_TRUE(Of("").empty());
    // Blank lines and a line of separators alone are passed over.
    EXPECT_TRUE(Of("\r\n\r\n########").empty());
}

TEST_F(CloudFavourites, StoredInTheCatalogueAndTheJukeboxMarkLists) {
    // M53.txt is read first so the test can show that applying the book rewrites it.
    const std::string m53Before = t.File("M53.txt");
    // ApplyCloudFavourites writes the changes to the catalogue and the mark lists, and reports
    // success.
    ASSERT_TRUE(ApplyCloudFavourites(t.lib(),
                                     "00102##B##s##1##1##0##0##*\r\n"
                                     "00104##D##s##1##1##0##0##0\r\n"));
    const SongTable& songs = t.lib().allSong();
    // Rows 1 and 3 are 00102, which gains the mark, and 00104, which loses it.
    EXPECT_EQ(songs.Cell(1, FavouriteMark), "*");
    EXPECT_EQ(songs.Cell(3, FavouriteMark), "");
    EXPECT_NE(t.File("M53.txt"), m53Before);
    // The catalogue, M53.txt and 3M3.txt as a fresh start-up would write them.
    test::ExpectSameAsRebuild(t);
}

// ---- The settings page "雲端歌簿" ----

std::optional<std::string> Stored(const test::ListLibrary& t, const char* key) {
    // A missing setting.ini reads as empty text, so Stored gives nullopt for a key that was never
    // written.
    return IniText(ReadFile(t.root() / "setting.ini").value_or("")).Value(kCbookSection, key);
}

TEST(CloudPageTest, LoadsTheStoredPasswordDeciphered) {
    test::ListLibrary t;
    test::WriteBytes(t.root() / "setting.ini",
                     "[Cbook Setting]\r\nEnable=yes\r\nPassword=6389C2\r\n");
    // The password is stored enciphered and loads deciphered. Enable=yes switches cbookEnable on
    // in the library's settings as well.
    EXPECT_EQ(LoadCloudPage(t.lib()), (CloudPage{true, "abc"}));
    EXPECT_TRUE(t.lib().settings().cbookEnable);
    // With Enable=Yes and Password=zz, the page loads switched off with no password, and
    // cbookEnable follows it.
    test::WriteBytes(t.root() / "setting.ini", "[Cbook Setting]\r\nEnable=Yes\r\nPassword=zz\r\n");
    EXPECT_EQ(LoadCloudPage(t.lib()), (CloudPage{false, ""}));
    EXPECT_FALSE(t.lib().settings().cbookEnable);
}

TEST(CloudPageTest, ApplyChecksSwitchesOnAndOff) {
    test::ListLibrary t;
    CloudPage page{true, ""};
    // Switching on with an empty password is refused with one error prompt, and setting.ini gets
    // no Enable key.
    EXPECT_EQ(ApplyCloudPage(t.lib(), page).status, Status::Refused);
    EXPECT_EQ(t.prompts().TextsOf(ScriptedPrompts::Kind::Error),
              std::vector<std::string>{B("請輸入自訂密碼.")});
    EXPECT_EQ(Stored(t, "Enable"), std::nullopt);

    page.password = "abc";
    EXPECT_EQ(ApplyCloudPage(t.lib(), page).status, Status::Done);
    EXPECT_EQ(Stored(t, "Enable"), "yes");
    // The password is stored in the same enciphered form the loading test reads back as abc.
    EXPECT_EQ(Stored(t, "Password"), "6389C2");
    EXPECT_TRUE(t.lib().settings().cbookEnable);
    // Success shows exactly one info prompt.
    EXPECT_EQ(t.prompts().TextsOf(ScriptedPrompts::Kind::Info),
              std::vector<std::string>{B("啟用成功")});

    page.enable = false;
    EXPECT_EQ(ApplyCloudPage(t.lib(), page).status, Status::Done);
    // Switching off empties the page's own password field as well as the stored one.
    EXPECT_EQ(page.password, "");
    EXPECT_EQ(Stored(t, "Enable"), "no");
    EXPECT_EQ(Stored(t, "Password"), "");
    EXPECT_FALSE(t.lib().settings().cbookEnable);
    // Switching off adds no second info prompt; the count stays at one.
    EXPECT_EQ(t.prompts().TextsOf(ScriptedPrompts::Kind::Info).size(), 1u);
}

}  // namespace
}  // namespace songdisk
