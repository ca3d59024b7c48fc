// Every entry of every ZR index file locates a whole line of okdata.zrx, and the line it
// locates is the right one: the song of the entry, of its singer group, language or mark.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/core/library.h"
#include "app/core/zr_commands.h"
#include "list_fixture.h"
#include "lists/zr_cipher.h"
#include "test_support.h"
#include "text/codec.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

// Splits at every `by` and keeps empty parts, so the result always has at least one element. A
// trailing separator yields a final empty part: "a;b;" gives {"a","b",""}. That is why a song line
// ending in ';' splits into 6 fields and a singer line into 4.
std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(by, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The entries of an index file of fixed-length entries.
std::vector<std::string> Entries(const std::string& data, std::size_t length) {
    // A size that is not a multiple of `length` is flagged. The loop bound then drops the
    // incomplete tail.
    EXPECT_EQ(data.size() % length, 0u) << length;
    std::vector<std::string> out;
    for (std::size_t i = 0; i + length <= data.size(); i += length)
        out.push_back(data.substr(i, length));
    return out;
}

// Holds the deciphered text of `okdata.zrx` that every index entry points into.
class Okdata {
public:
    explicit Okdata(std::string plain) : plain_(std::move(plain)) {}
    // The line that an entry's last 12 characters locate; it must be a whole line.
    std::string LineOf(const std::string& entry) const {
        // The locator is an 8-digit offset followed by a 4-digit length. For "00101000000000038"
        // that gives offset 0 and length 38.
        const std::string loc = entry.substr(entry.size() - 12);
        const std::size_t offset = std::stoul(loc.substr(0, 8));
        const std::size_t length = std::stoul(loc.substr(8));
        // The line must start at the beginning of the text or just after a CRLF.
        EXPECT_TRUE(offset == 0 || (offset >= 2 && plain_.compare(offset - 2, 2, "\r\n") == 0))
            << entry;
        EXPECT_LE(offset + length + 2, plain_.size()) << entry;
        // An out-of-range locator returns an empty line instead of letting `substr` throw. Callers
        // then fail their field-count checks.
        if (offset + length + 2 > plain_.size()) return {};
        // The length excludes the line's CRLF, which must follow immediately.
        EXPECT_EQ(plain_.substr(offset + length, 2), "\r\n") << entry;
        return plain_.substr(offset, length);
    }

private:
    std::string plain_;
};

TEST(ZrRoundTrip, EveryEntryLocatesItsLine) {
    test::ListLibrary t;
    const fs::path media = t.root() / "001";
    fs::create_directories(media);
    fs::create_directories(t.root() / "002");
    // The singers at indexes 2, 3 and 4 join two names: by a full-width space, by '&' and by an
    // ASCII space. Below they get SingerClass 6 and are counted as duets.
    const std::vector<std::string> singers = {
        Big5Literal("張三"),      Big5Literal("李四"), Big5Literal("王五　趙六"), "Amy&Bob",
        Big5Literal("陳七 林八"), "The Band",          Big5Literal("周杰倫")};
    const char* names[] = {"月亮", "Hello World", "愛你一萬年", "天天", "夢", "大海"};
    std::map<std::string, SongRecord> songs;
    std::string number = "00100";
    // The first 80 songs are numbered 00101 to 00180, the rest 00201 to 00240. For example, i=9
    // gives "00110" and i=80 gives "00201".
    for (int i = 0; i < 120; ++i) {
        number = i < 80 ? "001" + std::string(i + 1 < 10 ? "0" : "") + std::to_string(i + 1)
                        : "002" + std::string(i - 79 < 10 ? "0" : "") + std::to_string(i - 79);
        SongRecord r = test::Song(number, Big5Literal(names[i % 6]) + std::to_string(i),
                                  singers[i % singers.size()]);
        r[SingerClass] =
            i % singers.size() == 2 || i % singers.size() == 3 || i % singers.size() == 4
                ? "6"
                : std::to_string(1 + i % 5);
        r[SongClass] = std::to_string(1 + i % 9);
        r[NameWords] = std::to_string(1 + i % 11);
        r[Strokes] = std::to_string(i % 17);
        r[PingYing] = i % 3 ? "5b6a" : "";
        r[SingerPriority] = i % 7 == 0 ? "2" : "";
        r[NewMark] = i % 4 == 0 ? "*" : "";
        r[ClassicMark] = i % 5 == 0 ? "*" : "";
        r[Volume] = i % 2 ? "C" : "";
        t.Add(r);
        // The media file goes into the directory named by the number's first three digits, which
        // is the C/DDD/ path that `songOf` checks.
        test::WriteBytes(t.root() / number.substr(0, 3) / (number + ".mpg"), "media");
        songs[number] = r;
    }
    ASSERT_EQ(ExportZrIndex(t.lib()).status, Status::Done);
    const fs::path list = t.lib().ListDirectory();
    const Okdata okdata(zr::DecipherOkdata(test::ReadBytes(list / "okdata.zrx")));
    const auto read = [&](const char* name) { return test::ReadBytes(list / name); };
    // A song line: C/DDD/FILE;NAME;SINGERS;NUMBER;LEVELS;
    const auto songOf = [&](const std::string& entry) {
        const std::vector<std::string> f = Split(okdata.LineOf(entry), ';');
        EXPECT_EQ(f.size(), 6u) << entry;
        if (f.size() != 6) return std::pair<std::string, std::vector<std::string>>{};
        EXPECT_EQ(f[0], "C/" + f[3].substr(0, 3) + "/" + f[3] + ".mpg");
        EXPECT_TRUE(songs.count(f[3])) << f[3];
        return std::pair{f[3], f};
    };

    std::multiset<std::string> numbers;
    for (const std::string& e : Entries(read("index.zrx"), 17)) {
        EXPECT_EQ(songOf(e).first, e.substr(0, 5));
        numbers.insert(e.substr(0, 5));
    }
    std::multiset<std::string> all;
    for (const auto& [n, r] : songs) all.insert(n);
    // Multiset equality means `index.zrx` names every song exactly once.
    EXPECT_EQ(numbers, all);

    // Singer groups: each singer line's key, and every song of the group shows that singer.
    std::map<std::string, std::string> keyOfGroup;
    std::string lastCode;
    // Each entry is a 2-character code plus locator, pointing at a "KEY;NAME;0000;" line. Codes
    // must not decrease.
    for (const std::string& e : Entries(read("singer.zrx"), 14)) {
        const std::vector<std::string> f = Split(okdata.LineOf(e), ';');
        ASSERT_EQ(f.size(), 4u) << e;
        EXPECT_EQ(f[2], "0000");
        keyOfGroup[f[0]] = f[1];
        EXPECT_GE(e.substr(0, 2), lastCode);
        lastCode = e.substr(0, 2);
    }
    const std::vector<std::string> exported = Entries(read("sislist.zrx"), 16);
    for (const std::string& e : exported) {
        const std::vector<std::string> f = songOf(e).second;
        ASSERT_TRUE(keyOfGroup.count(e.substr(0, 4))) << e;
        // `rfind(..., 0) == 0` is a starts-with test: a song's singers field begins with its
        // group's name, which also holds for the per-member copies.
        EXPECT_EQ(f[2].rfind(keyOfGroup[e.substr(0, 4)], 0), 0u) << e;
    }
    // 120 = 7·17 + 1, so residues 2, 3 and 4 of i mod 7 each occur 17 times, giving 51 duets. Each
    // duet has two extra entries, one per member.
    EXPECT_EQ(exported.size(), 120u + 2 * 51);  // every song, and two copies of each duet

    for (const std::string& e : Entries(read("language.zrx"), 14)) {
        const int songClass = std::stoi(songs[songOf(e).first][SongClass]);
        // SongClass 1 to 4 keep their digit, 6 becomes '5', and 5, 7, 8 and 9 become '6'.
        const char language = songClass <= 4   ? static_cast<char>('0' + songClass)
                              : songClass == 6 ? '5'
                                               : '6';
        EXPECT_EQ(e[0], language) << e;
    }
    std::map<char, int> kinds;
    for (const std::string& e : Entries(read("like.zrx"), 13)) {
        const SongRecord& r = songs[songOf(e).first];
        ++kinds[e[0]];
        if (e[0] == '1') {
            EXPECT_EQ(r[NewMark], "*");
        }
        if (e[0] == '5') {
            EXPECT_EQ(r[ClassicMark], "*");
        }
    }
    // Kind 6 lists all 120 songs. Kind 1 lists i%4==0, which is 30 songs, and kind 5 lists i%5==0,
    // which is 24 songs.
    EXPECT_EQ(kinds['6'], 120);
    EXPECT_EQ(kinds['1'], 30);
    EXPECT_EQ(kinds['5'], 24);
    // The 22-character phonetic entries are only required to locate valid song lines.
    for (const char* name : {"sopinyin.zrx", "sozhuyin.zrx"})
        for (const std::string& e : Entries(read(name), 22)) songOf(e);

    // The split files hold the entries of their index file, each locating its line too.
    const std::map<std::string, std::pair<const char*, std::size_t>> splits = {
        {"Index", {"index.zrx", 17}},    {"SiSlist", {"sislist.zrx", 16}},
        {"Singer", {"singer.zrx", 14}},  {"Language", {"language.zrx", 14}},
        {"Like", {"like.zrx", 13}},      {"PinYin", {"sopinyin.zrx", 22}},
        {"ZhuYin", {"sozhuyin.zrx", 22}}};
    // A split file's entries start with its file stem, and together they number as many as the
    // main file. ZhuYin split keys are digits, while `sozhuyin.zrx` holds zhuyin symbols, so their
    // entries are not looked up in the main file.
    for (const auto& [dir, main] : splits) {
        std::size_t count = 0;
        for (const auto& f : fs::directory_iterator(list / "SPEED" / dir))
            for (const std::string& e : Entries(test::ReadBytes(f.path()), main.second)) {
                okdata.LineOf(e);
                ++count;
                if (dir != "ZhuYin") {
                    EXPECT_NE(read(main.first).find(e), std::string::npos) << dir << " " << e;
                }
                EXPECT_EQ(e.substr(0, f.path().stem().string().size()), f.path().stem().string());
            }
        EXPECT_EQ(count, read(main.first).size() / main.second) << dir;
    }
}

}  // namespace
}  // namespace songdisk
