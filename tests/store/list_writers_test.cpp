// The fixed-length line writers of the list files.
#include <gtest/gtest.h>

#include "list_fixture.h"
#include "lists/list_ops.h"
#include "platform/files.h"

namespace songdisk::test {
namespace {

// Exercises the low-level list writers directly on files in the fixture's list directory. The
// cases are appending before or after the ';' terminator line, rewriting from a given line,
// cutting a file, building and saving whole-file images, and the suspended-write and
// missing-directory cases. A list file is CRLF-ended lines, usually closed by a ';' line. The
// writers take the catalogue flags, which is how writesSuspended reaches them. Lines builds a
// FixedLines from literals for the rewrite calls.
FixedLines Lines(std::initializer_list<std::string_view> lines) {
    FixedLines list;
    for (std::string_view line : lines) list.push_back(line);
    return list;
}

class ListWriters : public ::testing::Test {
protected:
    std::filesystem::path File(const char* name) { return t.lib().ListDirectory() / name; }
    ListStore t;
};

TEST_F(ListWriters, AppendGoesBeforeTheTerminator) {
    const auto path = File("x.txt");
    // With true the line goes in before the terminator; a file that does not exist yet is created
    // with one.
    ASSERT_TRUE(AppendListLine(t.lib().catalogue().flags(), path, "aa", true));
    EXPECT_EQ(ReadBytes(path), "aa\r\n;\r\n");  // a new file gets the terminator
    ASSERT_TRUE(AppendListLine(t.lib().catalogue().flags(), path, "bb", true));
    EXPECT_EQ(ReadBytes(path), "aa\r\nbb\r\n;\r\n");
    // With false the line is added at the very end, after the terminator.
    ASSERT_TRUE(AppendListLine(t.lib().catalogue().flags(), path, "cc", false));
    EXPECT_EQ(ReadBytes(path), "aa\r\nbb\r\n;\r\ncc\r\n");
}

TEST_F(ListWriters, RewriteAndTruncateCutTheFile) {
    const auto path = File("x.txt");
    WriteBytes(path, "aa\r\nbb\r\ncc\r\n;\r\n");
    // Lines before index 1 are kept and the given lines replace the rest from that index on, so bb
    // and cc are gone and the terminator is written back.
    ASSERT_TRUE(RewriteListFrom(t.lib().catalogue().flags(), path, Lines({"aa", "xx"}), true, 1));
    EXPECT_EQ(ReadBytes(path), "aa\r\nxx\r\n;\r\n");
    // Rewritten from index 2 without a terminator: yy is added and the ';' line is dropped.
    ASSERT_TRUE(
        RewriteListFrom(t.lib().catalogue().flags(), path, Lines({"aa", "xx", "yy"}), false, 2));
    EXPECT_EQ(ReadBytes(path), "aa\r\nxx\r\nyy\r\n");
    ASSERT_TRUE(RewriteListFrom(t.lib().catalogue().flags(), path, Lines({}), true,
                                0));  // nothing to write
    EXPECT_EQ(ReadBytes(path), "aa\r\nxx\r\nyy\r\n");
    // Only the first line survives here and true adds a terminator back; the next call, with 0 and
    // false, leaves nothing.
    ASSERT_TRUE(TruncateListAt(t.lib().catalogue().flags(), path, 2, true, 1));
    EXPECT_EQ(ReadBytes(path), "aa\r\n;\r\n");
    ASSERT_TRUE(TruncateListAt(t.lib().catalogue().flags(), path, 2, false, 0));
    EXPECT_EQ(ReadBytes(path), "");
}

TEST_F(ListWriters, WholeFileImages) {
    struct Case {
        std::vector<std::string> lines;
        std::string bytes;
    };
    // Every line gets CRLF and a final ';' line follows; empty lines, duplicates and raw high
    // bytes pass through unchanged, and no lines at all gives just the terminator.
    const Case cases[] = {
        {{}, ";\r\n"},
        {{"1"}, "1\r\n;\r\n"},
        {{"ab  ;cd", "\xA7\x41 ;ef"}, "ab  ;cd\r\n\xA7\x41 ;ef\r\n;\r\n"},
        {{"", ""}, "\r\n\r\n;\r\n"},
        {{"2001", "2002", "2001"}, "2001\r\n2002\r\n2001\r\n;\r\n"},
    };
    const auto path = File("x.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(ListFileImage(c.lines), c.bytes);
        // The callback form must produce the same bytes as the vector form.
        EXPECT_EQ(ListFileImage(c.lines.size(),
                                [&](std::size_t i) -> const std::string& { return c.lines[i]; }),
                  c.bytes);
        // A longer file is replaced whole, and no temporary file stays behind.
        WriteBytes(path, std::string(64, 'z'));
        ASSERT_TRUE(SaveListFile(path, c.lines));
        EXPECT_EQ(ReadBytes(path), c.bytes);
        ASSERT_TRUE(SaveListImage(File("y.txt"), ListFileImage(c.lines)));
        EXPECT_EQ(ReadBytes(File("y.txt")), c.bytes);
    }
    const auto names = DirContents(t.lib().ListDirectory());
    for (const auto& [name, bytes] : names) EXPECT_FALSE(name.starts_with(kTempPrefix)) << name;
}

TEST_F(ListWriters, NothingIsWrittenWhileWritesAreSuspended) {
    t.Add(Song("00101", "a", "x"));
    const auto before = DirContents(t.lib().ListDirectory());
    // With writesSuspended set, every writer reports success and Update goes ahead, yet the
    // directory stays byte for byte as it was.
    StoreTestAccess::Flags(t.lib().store()).writesSuspended = true;
    EXPECT_TRUE(AppendListLine(t.lib().catalogue().flags(), File("x.txt"), "aa", true));
    EXPECT_TRUE(RewriteListFrom(t.lib().catalogue().flags(), File("M2.txt"), {"9"}, true, 0));
    EXPECT_TRUE(TruncateListAt(t.lib().catalogue().flags(), File("M2.txt"), 1, true, 0));
    EXPECT_TRUE(Rewrite3M3From(StoreTestAccess::Ctx(t.lib().store()), 0));
    EXPECT_TRUE(Update3M3Record(StoreTestAccess::Ctx(t.lib().store()), 0));
    t.Update("00101", SongName, "b");
    t.Update("00101", SingerName, "y");
    t.Update("00101", SelectMark, "*");
    EXPECT_EQ(DirContents(t.lib().ListDirectory()), before);
    EXPECT_TRUE(t.prompts().entries.empty());
}

TEST_F(ListWriters, MissingFiles) {
    t.Add(Song("00101", "a", "x"));
    // 3M3.txt is not made by a single record.
    EXPECT_TRUE(RemoveFile(File("3M3.txt")));
    // Updating a record in a missing 3M3 fails rather than creating the file.
    EXPECT_FALSE(Update3M3Record(StoreTestAccess::Ctx(t.lib().store()), 0));
    EXPECT_FALSE(FileExists(File("3M3.txt")));
    // A list directory that is gone: the writers fail quietly, the in-place writes say so.
    std::filesystem::remove_all(t.lib().ListDirectory());
    EXPECT_FALSE(AppendListLine(t.lib().catalogue().flags(), File("x.txt"), "aa", true));
    // SaveAllLists fails without raising a prompt.
    EXPECT_FALSE(SaveAllLists(StoreTestAccess::Ctx(t.lib().store()), t.prompts()));
    EXPECT_TRUE(t.prompts().entries.empty());
    // UpdateSlistLine raises exactly one message, beginning "Open file:".
    EXPECT_FALSE(UpdateSlistLine(StoreTestAccess::Ctx(t.lib().store()), t.prompts(), 0));
    ASSERT_EQ(t.prompts().entries.size(), 1u);
    EXPECT_EQ(t.prompts().entries[0].text.rfind("Open file:", 0), 0u);
    // The in-memory slist keeps its one line even though the write failed.
    EXPECT_EQ(t.lib().lists().slist.size(), 1u);
}

}  // namespace
}  // namespace songdisk::test
