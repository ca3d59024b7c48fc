#include "list_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "lists/list_ops.h"
#include "platform/files.h"
#include "text/big5.h"
#include "text/lines.h"

namespace songdisk::test {

namespace fs = std::filesystem;

SongRecord Song(std::string_view number, std::string_view name, std::string_view singer,
                char singerClass, char songClass) {
    SongRecord r;
    r[SongNumber] = number;
    r[SongName] = name;
    r[NameWords] = "1";
    r[SingerName] = singer;
    r[SingerClass] = std::string(1, singerClass);
    r[SongClass] = std::string(1, songClass);
    r[Strokes] = "0";
    return r;
}

std::string ListFileOf(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (std::string_view line : lines) {
        out += line;
        out += "\r\n";
    }
    return out + ";\r\n";
}

std::string ListFileOrMissing(const fs::path& path) {
    if (!FileExists(path)) return std::string(kListFileMissing);
    return ReadBytes(path);
}

// The key of the singer entry each M1 line points to, by the library's own singer file. Which
// spelling of a name the entry keeps depends on the song that made it, so case is ignored.
static std::vector<std::string> SingerOfEachSong(const std::string& m1File,
                                                 const std::string& singerFile) {
    std::map<std::string, std::string> keyOfCode;
    for (const std::string& line : SplitLines(singerFile))
        if (line.size() > 13) keyOfCode[line.substr(9, 4)] = LowerBig5(line.substr(0, 8));
    std::vector<std::string> out;
    for (const std::string& line : SplitLines(m1File)) {
        auto it = keyOfCode.find(line);
        out.push_back(it == keyOfCode.end() ? "<" + line + ">" : it->second);
    }
    return out;
}

void ExpectSameAsRebuild(const Store& kept, const Store& rebuilt) {
    const auto file = [&](std::string_view name) {
        return ListFileOrMissing(kept.ListDirectory() / std::string(name));
    };
    const auto rebuiltFile = [&](std::string_view name) {
        return ListFileOrMissing(rebuilt.ListDirectory() / std::string(name));
    };
    // The catalogue file holds what memory holds, as stored: memory keeps a blank volume or
    // channel as " ", which the file stores padded like an empty field.
    ASSERT_EQ(kept.allSong().size(), rebuilt.allSong().size());
    for (std::size_t row = 0; row < kept.allSong().size(); ++row) {
        SongRecord stored = kept.allSong().Record(row);
        for (std::string& field : stored) field = TrimRightBlanks(field);
        ASSERT_EQ(stored, rebuilt.allSong().Record(row)) << "row " << row;
    }

    for (auto name : {"M2.txt", "3M2.txt", "M3.txt", "M4.txt", "3M4.txt", "M5.txt", "3M5.txt",
                      "3M51.txt", "M51.txt", "M52.txt", "M53.txt", "M54.txt", "M55.txt", "3M3.txt",
                      "autolist.txt", "slist.txt", "3Slist.txt"})
        EXPECT_EQ(file(name), rebuiltFile(name)) << name;

    // Singer codes depend on the order of removals, so M1 is compared by the entry each line
    // leads to; the entries themselves must be the same singers with the same song counts.
    EXPECT_EQ(file("M1.txt"), file("3M1.txt"));
    EXPECT_EQ(SingerOfEachSong(file("M1.txt"), file("Singerlist.txt")),
              SingerOfEachSong(rebuiltFile("M1.txt"), rebuiltFile("Singerlist.txt")));
    std::map<std::string, int> keptCounts, freshCounts;
    std::set<int> codes;
    for (std::size_t i = 0; i < kept.lists().singers.size(); ++i) {
        keptCounts[LowerBig5(kept.lists().singers[i].key)] = kept.lists().singers[i].songs;
        codes.insert(kept.lists().singers[i].code);
    }
    for (std::size_t i = 0; i < rebuilt.lists().singers.size(); ++i)
        freshCounts[LowerBig5(rebuilt.lists().singers[i].key)] = rebuilt.lists().singers[i].songs;
    EXPECT_EQ(keptCounts, freshCounts);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(*codes.begin(), 2001);
    EXPECT_EQ(*codes.rbegin(), 2000 + static_cast<int>(codes.size()));
    EXPECT_EQ(codes.size(), kept.lists().singers.size());
    // The singer files follow the table in memory.
    std::vector<std::string> lines = kept.lists().singers.Lines();
    EXPECT_EQ(file("Singerlist.txt"), JoinLinesCrLf(lines) + ";\r\n");
    lines = kept.lists().singers.Lines3();
    EXPECT_EQ(file("3Singerlist.txt"), JoinLinesCrLf(lines) + ";\r\n");
}

}  // namespace songdisk::test
