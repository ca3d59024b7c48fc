// The ZR export as a command: what it tells the operator when a media file is missing, a
// directory cannot be made or a write fails, and the ZR settings page.
#include "app/core/zr_commands.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>

#include "app/core/library.h"
#include "catalogue/settings.h"
#include "list_fixture.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "test_support.h"
#include "text/codec.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using K = ScriptedPrompts::Kind;

std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

// Three songs of two singers, each with its media file but the ones named in `missing`.
class ZrCommand : public ::testing::Test {
protected:
    void AddSongs(std::initializer_list<const char*> missing = {}) {
        fs::create_directories(t.root() / "001");
        int i = 0;
        for (const char* number : {"00101", "00102", "00103"}) {
            t.Add(test::Song(number, B("月亮"), i++ < 2 ? B("張三") : B("李四")));
            if (std::find(missing.begin(), missing.end(), std::string(number)) == missing.end())
                test::WriteBytes(t.root() / "001" / (std::string(number) + ".mpg"), "media");
        }
    }
    fs::path List() { return t.lib().ListDirectory(); }
    std::vector<std::string> Errors() { return t.prompts().TextsOf(K::Error); }

    test::ListLibrary t;
};

TEST_F(ZrCommand, SongWithoutMediaFileIsReportedAndLeftOut) {
    AddSongs({"00102"});
    const Outcome outcome = ExportZrIndex(t.lib());
    EXPECT_EQ(outcome.status, Status::Partial);
    EXPECT_EQ(Errors(),
              std::vector<std::string>{B("找不到") + PathText(t.root() / "001" / "00102.*")});
    EXPECT_EQ(t.prompts().TextsOf(K::Info), std::vector<std::string>{B("ZR索引檔產生完成")});
    EXPECT_EQ(test::ReadBytes(List() / "index.zrx").size(), 2u * 17);
    EXPECT_EQ(test::ReadBytes(List() / "index.zrx").find("00102"), std::string::npos);
}

TEST_F(ZrCommand, DirectoryThatCannotBeMadeStopsBeforeAnythingIsWritten) {
    AddSongs();
    test::WriteBytes(List() / "SPEED", "a file in the way");
    EXPECT_EQ(ExportZrIndex(t.lib()).status, Status::Failed);
    EXPECT_EQ(Errors(),
              std::vector<std::string>{B("無法產生") + PathText(List() / "SPEED") + B("目錄")});
    EXPECT_EQ(t.prompts().TextsOf(K::WaitClosed).size(), 1u);
    EXPECT_FALSE(FileExists(List() / "okdata.zrx"));
    EXPECT_TRUE(t.prompts().TextsOf(K::Info).empty());
}

// With the k-th file change failing, the export says it did not complete, and what it leaves
// is either the index of before, untouched, or no okdata.zrx at all (no jukebox then reads
// index files that do not belong to the data file); never a temporary or half-written file.
TEST_F(ZrCommand, WriteFailureIsReportedAndLeavesNoHalfWrittenIndex) {
    AddSongs();
    ASSERT_EQ(ExportZrIndex(t.lib()).status, Status::Done);
    t.Update("00101", NewMark, "*");  // the next index differs from this one
    t.Update("00103", SelectMark, "*");
    const auto before = test::FilesBelow(List());
    bool reachedEnd = false;
    for (int k = 1; k < 200 && !reachedEnd; ++k) {
        SCOPED_TRACE(k);
        t.prompts().entries.clear();
        Outcome outcome;
        bool hit = false;
        {
            FileFault fault(k, k % 2 ? ENOSPC : EACCES);
            outcome = ExportZrIndex(t.lib());
            hit = fault.Hit();
        }
        if (!hit) {
            EXPECT_EQ(outcome.status, Status::Done);
            reachedEnd = true;
            break;
        }
        EXPECT_EQ(outcome.status, Status::Failed);
        ASSERT_EQ(Errors().size(), 2u) << Utf8FromBig5(Errors()[0]);
        EXPECT_EQ(Errors()[0].rfind(B("無法寫入檔案: "), 0), 0u) << Utf8FromBig5(Errors()[0]);
        EXPECT_EQ(Errors()[1], B("ZR索引檔輸出未完成, 請排除問題後重新輸出."));
        EXPECT_TRUE(t.prompts().TextsOf(K::Info).empty());
        const auto after = test::FilesBelow(List());
        for (const auto& [path, bytes] : after)
            EXPECT_EQ(path.find(".songdisk-tmp."), std::string::npos) << path;
        if (after.count("okdata.zrx")) {
            EXPECT_EQ(after, before);
        }
        // Put the index of before back for the next fault.
        for (const auto& [path, bytes] : after) fs::remove(List() / path);
        for (const auto& [path, bytes] : before) {
            fs::create_directories((List() / path).parent_path());
            test::WriteBytes(List() / path, bytes);
        }
    }
    EXPECT_TRUE(reachedEnd);
    EXPECT_NE(test::FilesBelow(List()), before);
    EXPECT_TRUE(FileExists(List() / "PlayList.zrx"));
}

TEST(ZrPageItems, MenuTopSetFirstLine) {
    const std::pair<const char*, int> cases[] = {{"03", 3}, {"7", 7},   {"0", 0},
                                                 {"8", -1}, {"88", -1}, {"89", 3},
                                                 {"-1", 3}, {"x", 3},   {"", 3}};
    for (const auto& [line, item] : cases) EXPECT_EQ(zr::MenuTopItemOf(line), item) << line;
}

TEST_F(ZrCommand, PageLoadsAppliesAndGoesBackToItsDefaults) {
    // The first start made OKMODE.zrx and RandPlay.zrx; the start-up MenuTopSet.zrx.
    test::WriteBytes(List() / "OKMODE.zrx", "");
    test::WriteBytes(List() / "MenuTopSet.zrx", "05\r\n");
    t.lib().settings().zrSelectedSongPlayMode = "RANDOM";
    zr::ZrPage page = LoadZrPage(t.lib());
    EXPECT_EQ(page, (zr::ZrPage{5, true, true, false, 2, true, false}));

    page.menuTop = -1;
    page.includeEng = true;
    page.includeJpn = false;
    page.playMode = 0;
    page.okMode = false;
    page.randPlay = true;
    EXPECT_EQ(ApplyZrPage(t.lib(), page).status, Status::Done);
    EXPECT_EQ(test::ReadBytes(t.root() / "setting.ini"),
              "[Zr Setting]\r\nZrPinYinIncludeJpn=no\r\nZrPinYinIncludeChi=yes\r\n"
              "ZrPinYinIncludeEng=yes\r\nZrSelectedSongPlayMode=LIST\r\n");
    EXPECT_EQ(t.lib().settings().zrSelectedSongPlayMode, "LIST");
    EXPECT_TRUE(t.lib().settings().zrPinYinIncludeEng);
    EXPECT_FALSE(FileExists(List() / "OKMODE.zrx"));
    EXPECT_EQ(test::ReadBytes(List() / "RandPlay.zrx"), "");
    EXPECT_EQ(test::ReadBytes(List() / "MenuTopSet.zrx"), "03\r\n");
    EXPECT_EQ(LoadZrPage(t.lib()), (zr::ZrPage{3, true, false, true, 0, false, true}));

    EXPECT_EQ(ZrPageDefaults(t.lib()).status, Status::Done);
    EXPECT_EQ(LoadZrPage(t.lib()), zr::ZrPage{});
    EXPECT_EQ(t.lib().settings().zrSelectedSongPlayMode, "REPLAY");
    EXPECT_TRUE(FileExists(List() / "OKMODE.zrx"));
    EXPECT_EQ(test::ReadBytes(List() / "MenuTopSet.zrx"), "03\r\n");
    EXPECT_TRUE(Errors().empty());

    // A switch file that cannot be made is told, and the page says so.
    fs::remove(List() / "OKMODE.zrx");
    {
        FileFault fault(2, EACCES);
        EXPECT_EQ(ApplyZrPage(t.lib(), zr::ZrPage{}).status, Status::Failed);
    }
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].rfind(B("無法寫入檔案: "), 0), 0u);
}

}  // namespace
}  // namespace songdisk
