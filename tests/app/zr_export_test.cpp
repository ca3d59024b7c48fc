// The ZR index of a small library, byte for byte: every file written out by hand below.
//
// The library: 王傑 sings five songs (with a priority); 林一 one; the duet 林一　陳二 (a
// full-width space between the two) is exported under its own field and as copies under 林一
// and 陳二; an English song by Tom (the pinyin index leaves English songs out by default) and a
// Japanese one by Mika (never in the zhuyin index). Volume A / channel 1 and volume 3 / channel
// 0 give the levels "15" and "01". 新進 on 00101, 00104, 00106 (newest first in like.zrx),
// 流行 on 00103, nothing selected. Phonetic method 0: the 拼音 cells hold zhuyin codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/core/library.h"
#include "app/core/zr_commands.h"
#include "list_fixture.h"
#include "lists/zr_cipher.h"
#include "platform/files.h"
#include "test_support.h"
#include "text/codec.h"
#include "text/kana_tables.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

// The okdata cipher as written down for the jukebox: c = p ^ (k >> 8) ^ 0x3B, then
// k = (k + c) * 67670 + 99502 on 16 bits, k starting at 37529.
std::string Encipher(std::string_view plain) {
    std::string out;
    unsigned k = 37529;
    for (unsigned char p : plain) {
        const unsigned c = (p ^ (k >> 8) ^ 0x3B) & 0xFF;
        out += static_cast<char>(c);
        k = ((k + c) * 67670 + 99502) & 0xFFFF;
    }
    return out;
}

TEST(ZrCipher, FirstBytesAsComputedByHand) {
    const std::string stored = "\xEA\x3E\x6B\x8C\xDB\x18";
    EXPECT_EQ(zr::EncipherOkdata("C/001/"), stored);
    EXPECT_EQ(Encipher("C/001/"), stored);
    EXPECT_EQ(zr::DecipherOkdata(stored), "C/001/");
}

struct Row {
    const char *number, *name, *phonetic, *words, *singer, *priority, *singerClass, *songClass,
        *strokes, *newMark, *popularMark, *volume, *channel;
};

SongRecord Record(const Row& r) {
    SongRecord s;
    s[SongNumber] = r.number;
    s[SongName] = B(r.name);
    s[PingYing] = r.phonetic;
    s[NameWords] = r.words;
    s[SingerName] = B(r.singer);
    s[SingerPriority] = r.priority;
    s[SingerClass] = r.singerClass;
    s[SongClass] = r.songClass;
    s[Strokes] = r.strokes;
    s[NewMark] = r.newMark;
    s[PopularMark] = r.popularMark;
    s[Volume] = r.volume;
    s[Channel] = r.channel;
    return s;
}

// The library above, with a media file for every song, a phonetic table of the characters of
// its names and 林一 as a male singer in the singer database.
class ZrLibrary : public test::ListLibrary {
public:
    ZrLibrary() {
        const Row rows[] = {
            {"00101", "大海", "5b", "2", "王傑", "2", "1", "1", "3", "*", "", "", ""},
            {"00102", "天空", "6a", "2", "王傑", "2", "1", "1", "4", "", "", "", ""},
            {"00103", "夢", "3", "1", "王傑", "2", "1", "1", "14", "", "*", "", ""},
            {"00104", "大海天空", "5b6a", "4", "王傑", "2", "1", "1", "3", "*", "", "", ""},
            {"00105", "愛你", "u7", "2", "王傑", "2", "1", "2", "13", "", "", "A", "1"},
            {"00106", "花", "b", "1", "林一", "3", "1", "1", "8", "*", "", "3", "0"},
            {"00107", "天天", "66", "2", "林一　陳二", "", "6", "1", "4", "", "", "", ""},
            {"00108", "Hello 你", "7", "2", "Tom", "", "4", "4", "0", "", "", "", ""},
            {"00109", "さくら", "SKR", "3", "Mika", "", "2", "6", "0", "", "", "", ""},
        };
        fs::create_directories(root() / "001");
        for (const Row& r : rows) {
            Add(Record(r));
            test::WriteBytes(root() / "001" / (std::string(r.number) + ".mpg"), "media");
        }
        // Keys of the zhuyin keyboard: the first symbol of each character's reading.
        const std::pair<const char*, char> keys[] = {{"大", '2'}, {"海", 'c'}, {"天", 'w'},
                                                     {"空", 'd'}, {"夢", 'a'}, {"愛", '9'},
                                                     {"你", 's'}, {"花", 'c'}};
        for (const auto& [character, key] : keys) {
            const std::string c = B(character);
            lib().phoneticTable().Add(static_cast<unsigned char>(c[0]),
                                      static_cast<unsigned char>(c[1]), key);
        }
        EXPECT_EQ(BuildBuiltInKanaTables(LibraryTestAccess::Kana(lib())),
                  "");  // as the start-up does
        lib().singerDatabase().names.push_back(B("林一"));
        lib().singerDatabase().languages.push_back("1");
        lib().singerDatabase().classes.push_back("1");
    }

    fs::path List() { return lib().ListDirectory(); }
};

std::string Lines(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* l : lines) out += B(l) + "\r\n";
    return out;
}

std::string Cat(std::initializer_list<const char*> entries) {
    std::string out;
    for (const char* e : entries) out += B(e);
    return out;
}

const std::string kPlainOkdata = Lines({
    "C/001/00109.mpg;さくら;Mika;00109;00;",      // 0, 37
    "0001;Mika;0000;",                            // 39, 15
    "C/001/00108.mpg;Hello 你;Tom;00108;00;",     // 56, 38
    "0002;Tom;0000;",                             // 96, 14
    "C/001/00103.mpg;夢;王傑;00103;00;",          // 112, 33
    "0003;王傑;0000;",                            // 147, 15
    "C/001/00101.mpg;大海;王傑;00101;00;",        // 164, 35
    "C/001/00102.mpg;天空;王傑;00102;00;",        // 201, 35
    "C/001/00105.mpg;愛你;王傑;00105;15;",        // 238, 35
    "C/001/00104.mpg;大海天空;王傑;00104;00;",    // 275, 39
    "C/001/00106.mpg;花;林一;00106;01;",          // 316, 33
    "0004;林一;0000;",                            // 351, 15
    "C/001/00107.mpg;天天;林一 陳二;00107;00;",   // 368, 40: the copy under 林一
    "C/001/00107.mpg;天天;林一　陳二;00107;00;",  // 410, 41: the duet itself
    "0005;林一　陳二;0000;",                      // 453, 21
    "C/001/00107.mpg;天天;陳二 林一;00107;00;",   // 476, 40: the copy under 陳二
    "0006;陳二;0000;",                            // 518, 15
});

const std::string kSingers =
    Cat({"12000001470015", "13000003510015", "16000001470015", "16000003510015", "21000000390015",
         "24000005180015", "41000000960014", "53000004530021"});
const std::string kSingerSongs =
    Cat({"0001000000000037", "0002000000560038", "0003000001120033", "0003000001640035",
         "0003000002010035", "0003000002380035", "0003000002750039", "0004000003160033",
         "0004000003680040", "0005000004100041", "0006000004760040"});
const std::string kNumbers = Cat({"00109000000000037", "00108000000560038", "00103000001120033",
                                  "00101000001640035", "00102000002010035", "00105000002380035",
                                  "00104000002750039", "00106000003160033", "00107000004100041"});
const std::string kLanguages11 =
    Cat({"11000003160033", "11000001120033", "11000001640035", "11000004100041", "11000002010035"});
const std::string kLikes1 = Cat({"1000003160033", "1000002750039", "1000001640035"});
const std::string kLikes6 =
    Cat({"6000000000037", "6000000560038", "6000001120033", "6000001640035", "6000002010035",
         "6000002380035", "6000002750039", "6000003160033", "6000004100041"});

const std::string kMenu = Lines({
    "[00]◎主要選單◎", "[01]1.歌星點歌", "[02]2.語言點歌", "[03]3.收藏歌曲",   "[04]4.點播排行榜",
    "[05]5.拼音點歌", "[06]6.注音點歌", "[07]◎歌星點歌◎", "[08]1.男歌星  ",   "[09]2.女歌星  ",
    "[10]3.團體歌星", "[11]4.外語歌星", "[12]5.雙人對唱", "[13]6.其他歌星",   "[14]◎語言點歌◎",
    "[15]1.國語歌曲", "[16]2.台語歌曲", "[17]3.粵語歌曲", "[18]4.英文歌曲",   "[19]5.日韓歌曲",
    "[20]6.其他語言", "[21]◎收藏歌曲◎", "[22]1.新進歌曲", "[23]2.流行歌曲",   "[24]3.我的最愛",
    "[25]4.懷舊歌曲", "[26]5.經典歌曲", "[27]6.所有歌曲", "[28]歌手姓氏筆劃", "[29]1. 3劃以下",
    "[30]2. 3到 7劃", "[31]3. 8到10劃", "[32]4.11到13劃", "[33]5.13劃以上",   "[34]6.最愛歌手",
    "[35]◎歌曲字數◎", "[36]1.一到二字", "[37]2.三字歌曲", "[38]3.四字歌曲",   "[39]4.五字歌曲",
    "[40]5.六字歌曲", "[41]6.七字以上",
});

TEST(ZrExport, SingersDifferingOnlyInLetterCaseStayApart) {
    // Tom, TOM and tom collate alike; by name their songs would interleave and the jukebox's
    // singer menu would list Tom twice.
    test::ListLibrary t;
    const Row rows[] = {
        {"00101", "a", "", "1", "Tom", "", "4", "4", "0", "", "", "", ""},
        {"00102", "b", "", "1", "TOM", "", "4", "4", "0", "", "", "", ""},
        {"00103", "c", "", "1", "tom", "", "4", "4", "0", "", "", "", ""},
        {"00104", "d", "", "1", "Tom", "", "4", "4", "0", "", "", "", ""},
    };
    fs::create_directories(t.root() / "001");
    for (const Row& r : rows) {
        t.Add(Record(r));
        test::WriteBytes(t.root() / "001" / (std::string(r.number) + ".mpg"), "media");
    }
    ASSERT_EQ(ExportZrIndex(t.lib()).status, Status::Done);
    const std::string okdata =
        zr::DecipherOkdata(test::ReadBytes(t.lib().ListDirectory() / "okdata.zrx"));
    std::vector<std::string> singerLines;
    for (std::size_t start = 0; start < okdata.size();) {
        const std::size_t end = okdata.find("\r\n", start);
        const std::string line = okdata.substr(start, end - start);
        if (!line.starts_with("C/")) singerLines.push_back(line.substr(5));
        start = end == std::string::npos ? okdata.size() : end + 2;
    }
    std::sort(singerLines.begin(), singerLines.end());
    EXPECT_EQ(singerLines, (std::vector<std::string>{"TOM;0000;", "Tom;0000;", "tom;0000;"}));
}

TEST(ZrExport, SmallLibraryGivesTheseBytes) {
    ZrLibrary t;
    // What an earlier export left: a play list, a plain okdata, split files of groups that
    // are gone. Other files of the directories stay.
    test::WriteBytes(t.List() / "PlayList.zrx", "[LIST]\r\n00101;\r\n");
    test::WriteBytes(t.List() / "okData_ori.zrx", "old");
    fs::create_directories(t.List() / "SPEED" / "PinYin");
    test::WriteBytes(t.List() / "SPEED" / "PinYin" / "q.zrx", "old");
    test::WriteBytes(t.List() / "SPEED" / "PinYin" / "notes.txt", "mine");
    fs::create_directories(t.List() / "SPEED" / "Index");
    test::WriteBytes(t.List() / "SPEED" / "Index" / "99.zrx", "old");

    const Outcome outcome = ExportZrIndex(t.lib());
    EXPECT_EQ(outcome.status, Status::Done);
    using K = ScriptedPrompts::Kind;
    EXPECT_EQ(t.prompts().TextsOf(K::Wait),
              std::vector<std::string>{B("ZR索引檔產生中, 請稍候 ...")});
    EXPECT_EQ(t.prompts().TextsOf(K::Info), std::vector<std::string>{B("ZR索引檔產生完成")});
    EXPECT_TRUE(t.prompts().TextsOf(K::Error).empty());

    EXPECT_EQ(test::ReadBytes(t.List() / "okdata.zrx"), Encipher(kPlainOkdata));
    EXPECT_EQ(zr::DecipherOkdata(test::ReadBytes(t.List() / "okdata.zrx")), kPlainOkdata);
    EXPECT_EQ(kPlainOkdata.size(), 535u);
    EXPECT_EQ(test::ReadBytes(t.List() / "singer.zrx"), kSingers);
    EXPECT_EQ(test::ReadBytes(t.List() / "sislist.zrx"), kSingerSongs);
    EXPECT_EQ(test::ReadBytes(t.List() / "index.zrx"), kNumbers);
    EXPECT_EQ(test::ReadBytes(t.List() / "language.zrx"),
              kLanguages11 +
                  Cat({"13000002750039", "21000002380035", "41000000560038", "52000000000037"}));
    EXPECT_EQ(test::ReadBytes(t.List() / "like.zrx"), kLikes1 + "2000001120033" + kLikes6);
    EXPECT_EQ(test::ReadBytes(t.List() / "sopinyin.zrx"),
              Cat({"AN        000002380035", "DH        000001640035", "DHTK      000002750039",
                   "H         000003160033", "M         000001120033", "SKR       000000000037",
                   "TK        000002010035", "TT        000004100041"}));
    EXPECT_EQ(test::ReadBytes(t.List() / "sozhuyin.zrx"),
              Cat({"ㄇ        000001120033", "ㄉㄏ      000001640035", "ㄉㄏㄊㄎ  000002750039",
                   "ㄊㄊ      000004100041", "ㄊㄎ      000002010035", "ㄋ        000000560038",
                   "ㄏ        000003160033", "ㄞㄋ      000002380035"}));
    EXPECT_EQ(test::ReadBytes(t.List() / "menu.zrx"), kMenu);
    EXPECT_FALSE(FileExists(t.List() / "PlayList.zrx"));
    EXPECT_FALSE(FileExists(t.List() / "okData_ori.zrx"));

    const std::map<std::string, std::string> speed = {
        {"Index/00.zrx", kNumbers},
        {"SiSlist/00.zrx", kSingerSongs},
        {"Singer/12.zrx", "12000001470015"},
        {"Singer/13.zrx", "13000003510015"},
        {"Singer/16.zrx", "1600000147001516000003510015"},
        {"Singer/21.zrx", "21000000390015"},
        {"Singer/24.zrx", "24000005180015"},
        {"Singer/41.zrx", "41000000960014"},
        {"Singer/53.zrx", "53000004530021"},
        {"Language/11.zrx", kLanguages11},
        {"Language/13.zrx", "13000002750039"},
        {"Language/21.zrx", "21000002380035"},
        {"Language/41.zrx", "41000000560038"},
        {"Language/52.zrx", "52000000000037"},
        {"Like/1.zrx", kLikes1},
        {"Like/2.zrx", "2000001120033"},
        {"Like/6.zrx", kLikes6},
        {"PinYin/A.zrx", "AN        000002380035"},
        {"PinYin/D.zrx", "DH        000001640035DHTK      000002750039"},
        {"PinYin/H.zrx", "H         000003160033"},
        {"PinYin/M.zrx", "M         000001120033"},
        {"PinYin/S.zrx", "SKR       000000000037"},
        {"PinYin/T.zrx", "TK        000002010035TT        000004100041"},
        {"PinYin/notes.txt", "mine"},
        {"ZhuYin/13.zrx", "13        000001120033"},
        {"ZhuYin/21.zrx", "2133      00000164003521332232  000002750039"},
        {"ZhuYin/22.zrx", "2222      0000041000412232      000002010035"},
        {"ZhuYin/23.zrx", "23        000000560038"},
        {"ZhuYin/33.zrx", "33        000003160033"},
        {"ZhuYin/91.zrx", "9123      000002380035"},
    };
    EXPECT_EQ(test::FilesBelow(t.List() / "SPEED"), speed);

    // Nothing changed, nothing new: a second run writes the same bytes; an existing menu.zrx
    // is the operator's and stays.
    test::WriteBytes(t.List() / "menu.zrx", "mine\r\n");
    const auto before = test::FilesBelow(t.List());
    EXPECT_EQ(ExportZrIndex(t.lib()).status, Status::Done);
    EXPECT_EQ(test::FilesBelow(t.List()), before);
}

}  // namespace
}  // namespace songdisk
