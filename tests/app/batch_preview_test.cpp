// "預覽" of a batch: every file's outcome, number and reason as the real batch afterwards gives
// them, with nothing written before.
#include <gtest/gtest.h>

#include <map>

#include "app/core/add_batch.h"
#include "app/core/library.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "test_support.h"
#include "text/codec.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

// Wraps Big5Literal so that singer names seeded into the picker use the same encoding that Show
// later turns back into UTF-8 with Utf8FromBig5.
std::string B(const std::string& utf8) {
    return Big5Literal(utf8);
}

// 2600 bytes of 'x' with the marker "TMPGEnc" written over the seven bytes from offset 2010. The
// file that carries these bytes is the one the test expects to end as a warning, not a failure.
std::string SpecialBytes() {
    std::string bytes(2600, 'x');
    bytes.replace(2010, 7, "TMPGEnc");
    return bytes;
}

// One BatchFile flattened into plain values, so the preview and the real batch can be compared
// field by field with the defaulted == and printed readably when they differ.
struct Shown {
    std::string path, name, singer;
    int singerClass, songClass;
    std::string number, outcome, reason;
    bool operator==(const Shown&) const = default;
};
// Found by gtest through argument-dependent lookup, so a mismatch prints each field separated by "
// | ", with the two classes shown as singer/song.
void PrintTo(const Shown& s, std::ostream* os) {
    *os << s.path << " | " << s.name << " | " << s.singer << " | " << s.singerClass << "/"
        << s.songClass << " | " << s.number << " | " << s.outcome << " | " << s.reason;
}

// Cuts the path down to its file name and turns the Big5 texts back into UTF-8. Any outcome other
// than Added or Warning prints as "failed", so the preview and the real run compare the same way
// whatever directory they used.
std::vector<Shown> Show(const std::vector<BatchFile>& files) {
    std::vector<Shown> shown;
    for (const BatchFile& f : files)
        shown.push_back({f.path.filename().string(), Utf8FromBig5(f.name), Utf8FromBig5(f.singer),
                         f.singerClass, f.songClass, f.number,
                         f.outcome == BatchFileOutcome::Added     ? "added"
                         : f.outcome == BatchFileOutcome::Warning ? "warning"
                                                                  : "failed",
                         Utf8FromBig5(f.reason)});
    return shown;
}

// src holds the source media of each test. The clock, prompts and sound player are handed to every
// Library the tests build.
class BatchPreviewTest : public ::testing::Test {
protected:
    // Writing the same name twice overwrites the earlier file, so each call leaves exactly the
    // given bytes, "media" unless told otherwise.
    fs::path File(const std::string& utf8Name, std::string_view bytes = "media") {
        const fs::path p = src.path() / fs::path(utf8Name);
        test::WriteBytes(p, bytes);
        return p;
    }

    test::TempDir src;
    ManualClock clock;
    ScriptedPrompts prompts;
    RecordingSoundPlayer sound;
};

TEST_F(BatchPreviewTest, TheBatchAfterwardsDoesWhatThePreviewSaid) {
    const std::vector<fs::path> files = {
        File("甜蜜蜜_鄧麗君_女_國語.mpg"),
        File("春風_王五_男_國語.mpg"),                    // a singer nobody knows
        File("小城故事_鄧麗君_女_國語.wmv"),              // not a media file of the jukebox
        File("月亮_鄧麗君_女_國語.mpg", SpecialBytes()),  // plays badly
        File("甜蜜蜜_鄧麗君_女_國語.vob"),                // the same song as the first
        File("往事_鄧麗君_女_國語.dat"),                  // the same song as one in the catalogue
        File("甜\x01蜜_鄧麗君_女_國語.mpg"),              // a control character
        File("春天_張三&&鄧麗君_對唱_台語.vob"),          // a duet
        File("夏天_張三_男_台語.avi"),                    // a singer of a duet only
    };
    // Runs once with warning songs included in the batch and once without. Each round gets a fresh
    // library directory, so the numbers in both rounds count from the same catalogue.
    for (const bool include : {true, false}) {
        SCOPED_TRACE(include);
        test::TempDir dir;
        fs::create_directories(dir.path() / "000");
        // An empty song.qj2, so the library opens with no songs.
        test::WriteBytes(dir / "song.qj2", "");
        Library lib{dir.path(), {clock, prompts, &sound}};
        // Format 1 reads a file name as name_singer&&singer_gender_language, which is how every
        // name in the list is written.
        lib.settings().songNameFormat = 1;
        lib.settings().isBatchAddIncludeWarningSong = include;
        // Only this singer is known to the picker, so 王五 fails for an unknown singer and 張三 is
        // known only through the duet.
        StoreTestAccess::Picker(lib.store()).Add(B("鄧麗君"), 2, 1);
        // One song already in the catalogue. The 往事 .dat file later clashes with it, and the
        // batch's own numbers start after it, at 00102.
        ASSERT_EQ(AddSongBatch(lib, {{File("往事_鄧麗君_女_國語.mpg")}, {}}).successes.size(), 1u);

        // The preview must leave every file of the library unchanged, and must add no song or
        // singer in memory either.
        const auto before = test::TreeContents(dir.path());
        const std::vector<BatchFile> preview = PreviewSongBatch(lib, {files, src.path()});
        EXPECT_EQ(test::TreeContents(dir.path()), before);
        EXPECT_EQ(lib.allSong().size(), 1u);
        EXPECT_EQ(lib.singerPicker().Entries().size(), 1u);

        // The real batch runs on the same library and must match the preview in every field,
        // including the number and the reason.
        const BatchResult real = AddSongBatch(lib, {files, src.path()});
        EXPECT_EQ(Show(preview), Show(real.perFile));
        ASSERT_EQ(preview.size(), files.size());
        // Only files that are added get a number. With warnings included, 甜蜜蜜 takes 00102, the
        // badly playing 月亮 takes 00103 and the duet 00104. Without warnings, 月亮 gets none and the
        // duet moves up to 00103.
        const std::vector<std::string> numbers = {
            "00102", "", "", include ? "00103" : "", "", "", "", include ? "00104" : "00103", ""};
        for (std::size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(preview[i].number, numbers[i]) << i;
        // Index 1 fails because its singer is not in the database. Indexes 4 and 5 both fail
        // because the singer already has a song of that name in that language: one clashes with
        // the first file of this batch, the other with the song already catalogued.
        EXPECT_EQ(Show(preview)[1].reason, " 原因:資料庫內找不到該歌手");
        EXPECT_EQ(Show(preview)[3].outcome, "warning");
        EXPECT_EQ(Show(preview)[4].reason, " 原因:該歌手已有相同語言的同名歌曲存在");
        EXPECT_EQ(Show(preview)[5].reason, " 原因:該歌手已有相同語言的同名歌曲存在");
    }
}

TEST_F(BatchPreviewTest, TheFreeSpaceReserveCountsTheWholeBatch) {
    test::TempDir dir;
    test::WriteBytes(dir / "song.qj2", "");
    Library lib{dir.path(), {clock, prompts, &sound}};
    lib.settings().songNameFormat = 1;
    StoreTestAccess::Picker(lib.store()).Add(B("鄧麗君"), 2, 1);
    // The free bytes of the file system that holds the library; the file sizes below are derived
    // from this number.
    const std::optional<std::uint64_t> free = FreeBytes(dir.path());
    ASSERT_TRUE(free);
    // Two files of 60% of the free bytes each (sparse: they take no room themselves): the first
    // fits, the second would not fit beside it.
    const std::vector<fs::path> files = {File("甜蜜蜜_鄧麗君_女_國語.mpg"),
                                         File("小城故事_鄧麗君_女_國語.mpg")};
    // Each file is resized to 60% of the free space. With 1000 free bytes, each file is 600: the
    // first fits, but 600 + 600 = 1200 exceeds 1000, so the reserve for the whole batch rejects
    // the second.
    for (const fs::path& f : files) fs::resize_file(f, *free / 10 * 6);
    const std::vector<BatchFile> preview = PreviewSongBatch(lib, {files, src.path()});
    ASSERT_EQ(preview.size(), 2u);
    EXPECT_EQ(preview[0].outcome, BatchFileOutcome::Added);
    EXPECT_EQ(preview[0].number, "00101");
    EXPECT_EQ(preview[1].outcome, BatchFileOutcome::Failed);
    EXPECT_EQ(Utf8FromBig5(preview[1].reason), " 原因:磁碟已滿，無法複製影音檔案");
    // A preview writes nothing, even for the file it says would be added.
    EXPECT_TRUE(lib.allSong().empty());
}

TEST_F(BatchPreviewTest, NothingSelectedIsTheBatchsWarning) {
    test::TempDir dir;
    test::WriteBytes(dir / "song.qj2", "");
    Library lib{dir.path(), {clock, prompts, &sound}};
    lib.settings().songNameFormat = 1;
    // An empty selection gives an empty preview and raises the one warning that the batch itself
    // shows.
    EXPECT_TRUE(PreviewSongBatch(lib, {{}, src.path()}).empty());
    EXPECT_EQ(prompts.TextsOf(ScriptedPrompts::Kind::Warning).size(), 1u);
}

}  // namespace
}  // namespace songdisk
