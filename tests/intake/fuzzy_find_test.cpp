/*
 * Tests FuzzyFindSongs, which compares a name with every song in a SongTable and shows the similar
 * ones in one information prompt, returning whether it found any. The fixture adds songs numbered
 * from 1 in the order added, and Shown builds the exact message expected: a fixed heading, then
 * one "name(singer)" line for each match in catalogue order.
 */
#include "intake/fuzzy_find.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/song_table.h"
#include "platform/prompts.h"
#include "scripted_prompts.h"
#include "text/codec.h"

namespace songdisk {
namespace {

// Test text is written in UTF-8 and stored as Big5, the form the catalogue holds.
std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

class FuzzyFindSongsTest : public ::testing::Test {
protected:
    void AddSong(std::string name, std::string singer) {
        SongRow row;
        // The song number is the row's place in the table, counted from 1, as a string.
        row[SongNumber] = std::to_string(songs.size() + 1);
        row[SongName] = std::move(name);
        row[SingerName] = std::move(singer);
        songs.Append(std::move(row));
    }
    // The information message listing the given "name(singer)" entries.
    std::vector<ScriptedPrompts::Entry> Shown(const std::vector<std::string>& entries) const {
        std::string text = B("模糊比對結果相似的歌曲:");
        // Each entry is preceded by "\n\r", in that order, so a single match still gives the
        // heading, the two bytes and the entry.
        for (const auto& e : entries) text += "\n\r" + e;
        return {{ScriptedPrompts::Kind::Info, text}};
    }
    SongTable songs;
    ScriptedPrompts prompts;
};

TEST_F(FuzzyFindSongsTest, EmptyCatalogueShowsNothing) {
    EXPECT_FALSE(FuzzyFindSongs(songs, "Love", prompts));
    EXPECT_TRUE(prompts.entries.empty());
}

TEST_F(FuzzyFindSongsTest, ListsSimilarSongsInCatalogueOrder) {
    AddSong("Love Song", "Amy");
    AddSong(B("你好嗎"), B("王菲"));
    AddSong("Other Tune", "Bob");
    AddSong("LOVE SONGS", "Cat  Dan");
    AddSong("Love Sang", "Eve");
    // Letter case is ignored and small differences pass: "LOVE SONGS" adds one letter and "Love
    // Sang" changes one, while "Other Tune" and the Chinese title are left out.
    EXPECT_TRUE(FuzzyFindSongs(songs, "love song", prompts));
    EXPECT_EQ(prompts.entries, Shown({"Love Song(Amy)", "LOVE SONGS(Cat  Dan)", "Love Sang(Eve)"}));
}

TEST_F(FuzzyFindSongsTest, ChineseNames) {
    AddSong(B("你好嗎"), B("王菲"));
    struct Case {
        std::string name;
        bool found;
    };
    const Case cases[] = {
        {B("你好嗎"), true},   {B("我好嗎"), true},  // same lead byte: distance 1
        {B("他好嗎"), true},                         // both bytes differ: distance 2
        {B("他好吧"), false},                        // two such characters
        {B("你好嗎啊"), true}, {B("你好嗎啊啊"), false},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so each expectation sees only the messages of its own
        // search.
        ScriptedPrompts shown;
        EXPECT_EQ(FuzzyFindSongs(songs, c.name, shown), c.found) << Utf8FromBig5(c.name);
        EXPECT_EQ(shown.entries,
                  c.found ? Shown({B("你好嗎(王菲)")}) : std::vector<ScriptedPrompts::Entry>{})
            << Utf8FromBig5(c.name);
    }
}

// With 255 equal bytes in front, the differing tails are not compared at all, so the match holds
// however different they are.
TEST_F(FuzzyFindSongsTest, LongNamesCompareOnTheirFirst255Bytes) {
    const std::string head(255, 'x');
    AddSong(head + "tail one", "S");
    EXPECT_TRUE(FuzzyFindSongs(songs, head + "something else entirely", prompts));
    EXPECT_EQ(prompts.entries, Shown({head + "tail one(S)"}));
}

}  // namespace
}  // namespace songdisk
