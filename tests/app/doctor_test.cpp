// The health check of a library disk: a library the program made is clean; each kind of fault
// put into one is found where it is, and the safe ones are repaired; the check writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "app/core/doctor_command.h"
#include "app/core/library.h"
#include "app/core/startup.h"
#include "app/core/zr_commands.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/library_init.h"
#include "catalogue/record.h"
#include "intake/add_form.h"
#include "intake/library_disk.h"
#include "platform/clock.h"
#include "store/song_operations.h"
#include "test_support.h"
#include "text/codec.h"
#include "text/counts.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

// Builds a real library of three songs through the core API. Each test puts one fault into its
// files, then checks that CheckLibraryHealth finds it with the expected line and that
// RepairLibrary fixes only the kinds marked repairable. Check always reads a new Library from the
// disk, so it sees faults written behind the back of lib, and RepairLibrary then runs on that same
// fresh object with the report it produced. Finding lines are compared as UTF-8 after
// Utf8FromBig5, and B gives the Big5 form of a UTF-8 literal for stored fields. Snapshot records
// every file's bytes and write time, which proves that a check wrote nothing.
std::string B(const std::string& utf8) {
    return Big5Literal(utf8);
}

// Every file below dir with its bytes and time, for telling that nothing changed.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    // Keys are paths relative to dir with forward slashes, so the map compares the same on every
    // platform and is ordered.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = e.path().lexically_relative(dir).generic_string();
        if (e.is_directory()) {
            // For a directory only its presence is recorded; a folder that appears or disappears
            // still changes the map.
            files[name] = "<dir>";
            continue;
        }
        // Bytes plus the write-time tick count: a file rewritten with the same bytes still shows
        // as changed.
        files[name] = test::ReadBytes(e.path()) + "@" +
                      std::to_string(fs::last_write_time(e.path()).time_since_epoch().count());
    }
    return files;
}

// Fixture whose dir, lib, prompts, clock and sound come from test::CoreLibrary. The songs get
// 00101 甜蜜蜜, 00102 小城故事 and 00103 Hello, in the order they are stored.
class DoctorTest : public ::testing::Test, protected test::CoreLibrary {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitLibrary(dir.path(), SONGDISK_DATA_DIR, prompts));
        ASSERT_TRUE(OpenLibrary(lib));
        Store("甜蜜蜜", "鄧麗君", 2, 1);
        Store("小城故事", "鄧麗君", 2, 1);
        Store("Hello", "Adele", 4, 4);
    }
    void Store(const std::string& name, const std::string& singer, int singerClass, int songClass) {
        // The source file is named after the current song count (0.mpg, 1.mpg, 2.mpg), so each
        // song gets its own source file.
        const fs::path file = src.path() / (std::to_string(lib.allSong().size()) + ".mpg");
        test::WriteBytes(file, "media");
        const std::string n = B(name);
        // Every derived field is computed the way the program computes it: name code, word count
        // and stroke count. The library therefore starts with no findings.
        const SongRecord record = NewSongRecord(
            n, SongNameCode(lib.intakeContext(), n, songClass), StoredWordCount(WordCount(n)),
            B(singer), singerClass, songClass, std::to_string(StrokeCount(n)));
        ASSERT_EQ(StoreSong(lib.store(), record, file), CopyResult::Copied);
    }
    // The catalogue's records changed by f, written back scrambled.
    void EditCatalogue(const std::function<void(std::vector<SongRecord>&)>& f) {
        // Reads through lib, which SetUp opened, and dereferences on the assumption that the read
        // succeeded.
        auto records = *lib.catalogue().ReadRecords();
        f(records);
        std::vector<std::string> lines;
        for (const SongRecord& r : records) lines.push_back(ComposeRecord(r));
        // Writes the file directly and does not go through lib, so lib's in-memory state is stale.
        // Check reopens the library to see the change.
        test::WriteBytes(dir / "song.qj2", test::ScrambledFile(lines));
    }
    // The check as songdisk-cli doctor runs it: on a library read afresh from the disk.
    DoctorReport Check() {
        // Each call replaces the previous fresh library, so a later repair must use the report
        // from the latest Check.
        fresh = std::make_unique<Library>(dir.path(), Services{clock, prompts, &sound});
        return CheckLibraryHealth(*fresh, true);
    }
    static std::vector<std::string> Kinds(const DoctorReport& report) {
        std::vector<std::string> kinds;
        // KindName gives the tag that opens each finding line, such as "orphan-media".
        for (const Finding& f : report.findings) kinds.emplace_back(KindName(f.kind));
        return kinds;
    }
    static std::vector<std::string> Lines(const DoctorReport& report) {
        std::vector<std::string> lines;
        // FindingLine is Big5; converting it lets the expected texts stay UTF-8.
        for (const Finding& f : report.findings) lines.push_back(Utf8FromBig5(FindingLine(f)));
        return lines;
    }

    test::TempDir src;
    std::unique_ptr<Library> fresh;
};

TEST_F(DoctorTest, ALibraryTheProgramMadeIsClean) {
    const DoctorReport report = Check();
    EXPECT_TRUE(report.Clean()) << ::testing::PrintToString(Lines(report));
    EXPECT_TRUE(report.catalogueRead);
    // The last line of DoctorReportLines is the summary.
    EXPECT_EQ(Utf8FromBig5(DoctorReportLines(report).back()), "歌庫檢查完成, 沒有發現問題");
    // An exported ZR index that matches the catalogue is clean too.
    ASSERT_TRUE(ExportZrIndex(lib));
    // gtest only streams the message when the expectation fails, so the second Check runs only to
    // print the lines of a failure.
    EXPECT_TRUE(Check().Clean()) << ::testing::PrintToString(Lines(Check()));
}

TEST_F(DoctorTest, TheCheckWritesNothing) {
    // A library with faults of many kinds, which the start-up would repair or rewrite.
    test::WriteBytes(dir.path() / "001" / ".songdisk-tmp.1", "half");
    test::WriteBytes(dir.path() / "001" / "00150.mpg", "orphan");
    test::WriteBytes(dir / "songdisk.journal", "rename 00101\r\n");
    fs::remove(dir.path() / "000" / "M4.txt");
    fs::remove(dir.path() / "000" / "mlist1.txt");
    std::string catalogue = test::ReadBytes(dir / "song.qj2");
    // The appended 11-byte line makes the catalogue fail to load, which adds one more fault that
    // start-up would act on.
    test::WriteBytes(dir / "song.qj2", catalogue + "00104 short\r\n");
    const auto before = Snapshot(dir.path());
    const DoctorReport report = Check();
    EXPECT_FALSE(report.Clean());
    // Bytes and write times are unchanged, even though the check ran on a library with every one
    // of these faults.
    EXPECT_EQ(Snapshot(dir.path()), before);
}

// One fault to inject. name becomes the test name, put receives the fixture, and line is matched
// as a prefix of a finding.
struct FaultCase {
    std::string name;
    std::function<void(DoctorTest&)> put;
    std::string line;  // the finding expected (UTF-8), whole
    bool repaired;     // gone after the repair
};

// The parameter is an index into Cases(). Faults is a friend so it can reach the fixture's
// protected members through this type.
class DoctorFaultTest : public DoctorTest, public ::testing::WithParamInterface<int> {
public:
    static const std::vector<FaultCase>& Cases();
    fs::path Root() const { return dir.path(); }
    friend struct Faults;
};

// Every case receives the fixture as DoctorTest&, and the only object ever passed is a
// DoctorFaultTest (c.put(*this)). These helpers cast it back to reach EditCatalogue and the
// library root.
struct Faults {
    static void Catalogue(DoctorTest& t, const std::function<void(std::vector<SongRecord>&)>& f) {
        static_cast<DoctorFaultTest&>(t).EditCatalogue(f);
    }
    static fs::path Root(DoctorTest& t) { return static_cast<DoctorFaultTest&>(t).Root(); }
};

const std::vector<FaultCase>& DoctorFaultTest::Cases() {
    // A function-local static is built once and shared by the parameter-name generator and every
    // test.
    static const std::vector<FaultCase> cases = {
        {"TempFile",
         [](DoctorTest& t) { test::WriteBytes(Faults::Root(t) / "001" / ".songdisk-tmp.7", "x"); },
         "temp-file: 001/.songdisk-tmp.7: 程式留下的暫存檔", true},
        {"TempFileOfTheCatalogue",
         [](DoctorTest& t) { test::WriteBytes(Faults::Root(t) / ".songdisk-tmp.2", "x"); },
         "temp-file: .songdisk-tmp.2: 程式留下的暫存檔", true},
        {"OrphanMedia",
         [](DoctorTest& t) { test::WriteBytes(Faults::Root(t) / "001" / "00150.mpg", "x"); },
         "orphan-media: 001/00150.mpg: 檔案不屬於任何歌曲", true},
        {"MissingMedia", [](DoctorTest& t) { fs::remove(Faults::Root(t) / "001" / "00102.mpg"); },
         "media-missing: 00102: 找不到歌曲影音檔", false},
        {"VolumeInTheName",
         [](DoctorTest& t) {
             // Renaming 00101.mpg to 00101A1.mpg gives it a volume/channel suffix the catalogue
             // does not have. The repair renames it back to 00101.mpg.
             fs::rename(Faults::Root(t) / "001" / "00101.mpg",
                        Faults::Root(t) / "001" / "00101A1.mpg");
         },
         "media-suffix: 001/00101A1.mpg: 檔名的音量/聲道與歌庫不符, 應為 00101.mpg", true},
        {"SpecialEncoding",
         [](DoctorTest& t) {
             std::string bytes(2600, 'x');
             // Puts the marker string at byte 2010 of a 2600-byte file. The check reports it, and
             // the repair does not change it.
             bytes.replace(2010, 7, "TMPGEnc");
             test::WriteBytes(Faults::Root(t) / "001" / "00102.mpg", bytes);
         },
         "special-encoding: 001/00102.mpg: 特殊編碼的影音檔, 點歌機可能無法正常播放", false},
        {"StoppedRename",
         [](DoctorTest& t) {
             // A rename journal left beside media files that are already correct counts as
             // repairable, so the repair just removes it.
             test::WriteBytes(Faults::Root(t) / "songdisk.journal", "rename 00103\r\n");
         },
         "journal: songdisk.journal: 中斷的指令留下的記錄: rename 00103", true},
        {"ListLineDiffers",
         [](DoctorTest& t) {
             const fs::path m4 = Faults::Root(t) / "000" / "M4.txt";
             std::string bytes = test::ReadBytes(m4);
             const std::size_t second = bytes.find('\n') + 1;
             bytes[second] = 'X';
             test::WriteBytes(m4, bytes);
         },
         "list-differs: 000/M4.txt:2: 與重建的內容不同, 第一個不同的行: X0102", true},
        {"ListMissing", [](DoctorTest& t) { fs::remove(Faults::Root(t) / "000" / "slist.txt"); },
         "list-differs: 000/slist.txt: 清單檔不存在", true},
        {"ListCut",
         [](DoctorTest& t) {
             const fs::path m4 = Faults::Root(t) / "000" / "3M4.txt";
             std::string bytes = test::ReadBytes(m4);
             test::WriteBytes(m4, bytes.substr(0, bytes.find('\n') + 1));
         },
         "list-differs: 000/3M4.txt: 比重建的內容短, 少了第2行", true},
        {"MenuMissing", [](DoctorTest& t) { fs::remove(Faults::Root(t) / "000" / "3Mlist.txt"); },
         "menu-missing: 000/3Mlist.txt: 選單檔不存在", true},
        {"Strokes",
         [](DoctorTest& t) {
             // The expected text stops after "應為 ", so the match does not depend on the stroke
             // count the program computes for the name.
             Faults::Catalogue(t, [](std::vector<SongRecord>& r) { r[1][Strokes] = "9"; });
         },
         "derived-fields: 00102: 筆劃與歌名不符: 9, 應為 ", false},
        {"WordCount",
         [](DoctorTest& t) {
             // 甜蜜蜜 has three characters, hence "應為 3". A count that differs is reported as
             // possibly set by hand and is not corrected.
             Faults::Catalogue(t, [](std::vector<SongRecord>& r) { r[0][NameWords] = "7"; });
         },
         "derived-fields: 00101: 字數與歌名不符: 7, 應為 3 (可能是手動修改的值, 不會自動更正; "
         "要重新計算請用 重新產生拼音/筆劃)",
         false},
        {"SongClassOutOfRange",
         [](DoctorTest& t) {
             // The allowed range for song class is 1 to 9; 0 falls below it.
             Faults::Catalogue(t, [](std::vector<SongRecord>& r) { r[0][SongClass] = "0"; });
         },
         "field-value: 00101: 歌曲種類不在 1 到 9 之間: 0", false},
        {"SingerClassOutOfRange",
         [](DoctorTest& t) {
             // The allowed range for singer class is 1 to 6; 9 falls above it.
             Faults::Catalogue(t, [](std::vector<SongRecord>& r) { r[2][SingerClass] = "9"; });
         },
         "field-value: 00103: 歌手類別不在 1 到 6 之間: 9", false},
        {"MarkNeitherBlankNorStar",
         [](DoctorTest& t) {
             Faults::Catalogue(t, [](std::vector<SongRecord>& r) { r[1][NewMark] = "Q"; });
         },
         "field-value: 00102: 標記欄位只能是空白或 * : 新進=Q", false},
        {"DamagedNumber",
         [](DoctorTest& t) {
             // A number that is not all digits still appears in the finding as it stands, followed
             // by the number expected at that position.
             Faults::Catalogue(t, [](std::vector<SongRecord>& r) { r[1][SongNumber] = "0010x"; });
         },
         "numbering: 0010x: 歌號不連續或順序錯誤, 此處應為 00102", false},
        {"Numbering",
         [](DoctorTest& t) {
             // 00109 follows 00102, so the check reports that 00103 was expected at that position.
             Faults::Catalogue(t, [](std::vector<SongRecord>& r) { r[2][SongNumber] = "00109"; });
         },
         "numbering: 00109: 歌號不連續或順序錯誤, 此處應為 00103", false},
        {"SameSongTwice",
         [](DoctorTest& t) {
             Faults::Catalogue(t, [](std::vector<SongRecord>& r) {
                 // Copies name, phonetic, strokes, word count, singer and song class from 00101
                 // into 00103 and keeps 00103's own number. The later song is reported as the same
                 // as the earlier one.
                 r[2][SongName] = r[0][SongName];
                 r[2][PingYing] = r[0][PingYing];
                 r[2][Strokes] = r[0][Strokes];
                 r[2][NameWords] = r[0][NameWords];
                 r[2][SingerName] = r[0][SingerName];
                 r[2][SongClass] = r[0][SongClass];
             });
         },
         "same-song: 00103: 與此歌曲相同: 00101", false},
        {"ControlCharacter",
         [](DoctorTest& t) {
             // Byte 0x01 inside the singer field is reported by the field's name, not by its
             // value.
             Faults::Catalogue(t,
                               [](std::vector<SongRecord>& r) { r[2][SingerName] = "Ad\x01le"; });
         },
         "control-character: 00103: 欄位含有控制字元: 歌星名", false},
        {"ShortRecord",
         [](DoctorTest& t) {
             const fs::path qj2 = Faults::Root(t) / "song.qj2";
             // The records come from lib, the library SetUp opened. The injected file is then
             // composed by hand.
             const auto records = static_cast<DoctorFaultTest&>(t).lib.catalogue().ReadRecords();
             std::vector<std::string> lines;
             for (const SongRecord& r : *records) lines.push_back(ComposeRecord(r));
             lines.push_back("00104 short");
             test::WriteBytes(qj2, test::ScrambledFile(lines));
         },
         "catalogue-line: song.qj2:4: 記錄長度不是125個位元組: 11", false},
        {"SettingsLine",
         [](DoctorTest& t) {
             // The second line has no key=value form, so it is reported with its line number.
             test::WriteBytes(Faults::Root(t) / "setting.ini", "[Basic Setting]\r\ngarbage\r\n");
         },
         "settings-line: setting.ini:2: 無法讀取的設定行: garbage", false},
        {"SettingsValue",
         [](DoctorTest& t) {
             // The line is well-formed, but 12 is not an accepted value for this key.
             test::WriteBytes(Faults::Root(t) / "setting.ini",
                              "[Basic Setting]\r\nSongNameFormat=12\r\n");
         },
         "settings-value: setting.ini:2: 設定值不被接受: Basic Setting/SongNameFormat=12", false},
        {"SingerDatabaseLine",
         [](DoctorTest& t) {
             const fs::path bin = Faults::Root(t) / "singer.bin";
             // A bad line is put in front of the existing database. Only the kind and the file are
             // fixed in the expected prefix.
             test::WriteBytes(bin, "xyz\r\n" + test::ReadBytes(bin));
         },
         "singer-database: singer.bin: ", false},
        {"ZrIndexOlder",
         [](DoctorTest& t) {
             // Exports a matching index first, then dates okdata.zrx one hour earlier than
             // song.qj2.
             ASSERT_TRUE(ExportZrIndex(static_cast<DoctorFaultTest&>(t).lib));
             const fs::path okdata = Faults::Root(t) / "000" / "okdata.zrx";
             fs::last_write_time(
                 okdata, fs::last_write_time(Faults::Root(t) / "song.qj2") - std::chrono::hours(1));
         },
         "zr-stale: 000/okdata.zrx: ZR點歌機索引檔比歌庫檔舊, 請執行 輸出ZR點歌機索引檔 "
         "(songdisk-cli zr-export) 更新",
         false},
        {"ZrIndexDiffers",
         [](DoctorTest& t) {
             ASSERT_TRUE(ExportZrIndex(static_cast<DoctorFaultTest&>(t).lib));
             // One file of the exported index is overwritten. The finding is reported under
             // okdata.zrx and counts one file that differs.
             test::WriteBytes(Faults::Root(t) / "000" / "index.zrx", "x");
         },
         "zr-differs: 000/okdata.zrx: ZR點歌機索引檔與歌庫不符 (1 個檔案), 請執行 "
         "輸出ZR點歌機索引檔 (songdisk-cli zr-export) 更新",
         false},
    };
    return cases;
}

TEST_P(DoctorFaultTest, IsFoundWhereItIsAndRepairedWhenSafe) {
    const FaultCase& c = Cases()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(c.name);
    c.put(*this);
    const DoctorReport report = Check();
    const std::vector<std::string> lines = Lines(report);
    // Other findings may appear alongside the injected one, so the test looks for the expected
    // line by prefix.
    ASSERT_FALSE(report.findings.empty());
    const auto found = std::find_if(
        report.findings.begin(), report.findings.end(),
        [&](const Finding& f) { return Utf8FromBig5(FindingLine(f)).starts_with(c.line); });
    ASSERT_NE(found, report.findings.end()) << ::testing::PrintToString(lines);
    // The kind's repairability must agree with the case's flag.
    EXPECT_EQ(IsRepairable(found->kind), c.repaired);
    // Information kinds, such as a hand-edited derived field, leave the report clean. Only the
    // other kinds must make it unclean.
    if (!IsInformation(found->kind)) {
        EXPECT_FALSE(report.Clean());
    }
    // A finding of a value names the value (none ends in an empty one).
    for (const std::string& line : lines) {
        // A numbering or field-value line must end in the value it names, not in a trailing space.
        if (line.starts_with("numbering:") || line.starts_with("field-value:")) {
            EXPECT_FALSE(line.ends_with(" ")) << line;
        }
    }

    const auto songsBefore = fresh->allSong().size();
    const std::vector<std::string> done = RepairLibrary(*fresh, report);
    // The repair always says something, even when nothing in the report can be repaired.
    EXPECT_FALSE(done.empty());
    // A new look from the disk shows what the repair actually changed.
    const DoctorReport after = Check();
    const std::vector<std::string> left = Lines(after);
    if (c.repaired) {
        EXPECT_TRUE(after.Clean()) << ::testing::PrintToString(left);
    } else {
        // A fault that is not repairable must still be found, with the same line, after the
        // repair.
        EXPECT_TRUE(std::any_of(left.begin(), left.end(), [&](const std::string& l) {
            return l.starts_with(c.line);
        })) << ::testing::PrintToString(left);
    }
    // No song is ever deleted.
    if (report.catalogueRead) {
        EXPECT_EQ(fresh->allSong().size(), songsBefore);
    }
}

// Runs one test per case, named by FaultCase::name. Range excludes its upper bound, so every index
// is valid.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, DoctorFaultTest,
    ::testing::Range(0, static_cast<int>(DoctorFaultTest::Cases().size())),
    [](const ::testing::TestParamInfo<int>& info) {
        return DoctorFaultTest::Cases()[static_cast<std::size_t>(info.param)].name;
    });

// Folders other than the media folder also count. The notes file in 002 is reported as
// orphan-media too, and it is moved, not deleted.
TEST_F(DoctorTest, OrphanMediaMoveIntoADatedFolderAndAreNeverDeleted) {
    test::WriteBytes(dir.path() / "001" / "00150.mpg", "orphan");
    fs::create_directories(dir.path() / "002");
    test::WriteBytes(dir.path() / "002" / "notes.txt", "mine");
    const DoctorReport report = Check();
    EXPECT_EQ(Kinds(report), (std::vector<std::string>{"orphan-media", "orphan-media"}));
    const std::vector<std::string> done = RepairLibrary(*fresh, report);
    // The repair returns one line for each moved file.
    ASSERT_EQ(done.size(), 2u);
    fs::path folder;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("orphan-media-", 0) == 0) folder = e.path();
    ASSERT_FALSE(folder.empty());
    // Each file keeps its path relative to the library root inside the new folder.
    EXPECT_EQ(test::ReadBytes(folder / "001" / "00150.mpg"), "orphan");
    EXPECT_EQ(test::ReadBytes(folder / "002" / "notes.txt"), "mine");
    EXPECT_EQ(Utf8FromBig5(done[0]),
              "001/00150.mpg 已移到 " + folder.filename().string() + "/001/00150.mpg");
    EXPECT_TRUE(Check().Clean());
}

TEST_F(DoctorTest, AStoppedRenameIsFinishedFromTheCatalogue) {
    fs::rename(dir.path() / "001" / "00103.mpg", dir.path() / "001" / "00103F1.mpg");
    test::WriteBytes(dir / "songdisk.journal", "rename 00103\r\n");
    const DoctorReport report = Check();
    // The renamed file and the journal give two findings, in this order.
    EXPECT_EQ(Kinds(report), (std::vector<std::string>{"media-suffix", "journal"}));
    (void)RepairLibrary(*fresh, report);
    // The file gets its catalogue name back, and the journal is removed.
    EXPECT_TRUE(fs::exists(dir.path() / "001" / "00103.mpg"));
    EXPECT_FALSE(fs::exists(dir / "songdisk.journal"));
    EXPECT_TRUE(Check().Clean());
}

TEST_F(DoctorTest, AStoppedReorderIsFinishedAndTheRestWaitsForTheNextLook) {
    // The note asks for a reorder of 001. A temporary file lies beside it in the same folder.
    test::WriteBytes(dir / "songdisk-moves.journal",
                     "songdisk moves 1\r\nchange=reorder\r\ndir=001\r\n");
    test::WriteBytes(dir.path() / "001" / ".songdisk-tmp.9", "half");
    const DoctorReport report = Check();
    EXPECT_EQ(Kinds(report), (std::vector<std::string>{"temp-file", "journal"}));
    const std::vector<std::string> done = RepairLibrary(*fresh, report);
    // The first repair line reports the stopped command as finished.
    EXPECT_EQ(Utf8FromBig5(done.front()), "已完成中斷的指令: songdisk-moves.journal");
    EXPECT_FALSE(fs::exists(dir / "songdisk-moves.journal"));
    EXPECT_EQ(fresh->allSong().size(), 3u);
    // Found beside a stopped command, the temporary file is repaired after a new look.
    const DoctorReport again = Check();
    (void)RepairLibrary(*fresh, again);
    EXPECT_TRUE(Check().Clean()) << ::testing::PrintToString(Lines(Check()));
}

// 拼音 and 字數 are edited in the grid: a value that differs from the name's is the operator's,
// told for information and kept; a specially deleted song keeps the counts of its name before
// the "X".
TEST_F(DoctorTest, HandEditedFieldsAreToldAndKept) {
    // The first two songs get hand edits. The third is marked as specially deleted, with an "X" in
    // front of its name and X in the mark field.
    EditCatalogue([](std::vector<SongRecord>& r) {
        r[0][PingYing] = "ZZZ";
        r[1][NameWords] = "9";
        r[2][SongName] = "X" + r[2][SongName];
        r[2][SpecialDelMark] = "X";
    });
    const std::string catalogue = test::ReadBytes(dir / "song.qj2");
    const DoctorReport report = Check();
    const std::vector<std::string> kinds = Kinds(report);
    // Two findings, one for each hand-edited song; the specially deleted song yields none.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "derived-fields"), 2)
        << ::testing::PrintToString(Lines(report));
    (void)RepairLibrary(*fresh, report);
    // The repair leaves the catalogue byte for byte as it was.
    EXPECT_EQ(test::ReadBytes(dir / "song.qj2"), catalogue);
    const DoctorReport after = Check();
    // The findings remain, but they are information only, so the report counts as clean.
    EXPECT_EQ(Kinds(after), (std::vector<std::string>{"derived-fields", "derived-fields"}));
    EXPECT_TRUE(after.Clean());
}

TEST_F(DoctorTest, APlainCatalogueIsReadAsItIsAndLeftPlain) {
    const auto records = lib.catalogue().ReadRecords();
    std::vector<std::string> lines;
    for (const SongRecord& r : *records) lines.push_back(ComposeRecord(r));
    // Writes "9 " where the strokes field of the second record starts. The record keeps its
    // length, so the catalogue still loads.
    lines[1].replace(kFieldStart[Strokes] - 1, 2, "9 ");
    const std::string plain = test::PlainFile(lines);
    test::WriteBytes(dir / "song.qj2", plain);
    // A missing list gives a second, repairable finding beside the derived-field one.
    fs::remove(dir.path() / "000" / "slist.txt");
    const DoctorReport report = Check();
    EXPECT_EQ(Kinds(report), (std::vector<std::string>{"derived-fields", "list-differs"}))
        << ::testing::PrintToString(Lines(report));
    const std::vector<std::string> done = RepairLibrary(*fresh, report);
    // The repair rebuilds the lists but does not rewrite the catalogue, which stays a plain file.
    EXPECT_EQ(Utf8FromBig5(done.front()), "已重建清單檔");
    EXPECT_EQ(test::ReadBytes(dir / "song.qj2"), plain);
    const std::vector<std::string> left = Kinds(Check());
    EXPECT_EQ(left, (std::vector<std::string>{"derived-fields"}));
}

// The note of a stopped command is told by what finishing it does; one that does not fit the
// library is set aside by the repair, and said so, with its bytes shown cleaned.
TEST_F(DoctorTest, TheNoteOfAStoppedCommandSaysWhatTheRepairDoes) {
    // Each case holds a note, the whole expected finding line, the start of the first repair line,
    // and whether the command can be finished.
    const struct {
        std::string note;
        std::string line;  // UTF-8
        std::string done;  // the beginning of the first repair line
        bool finished;
    } cases[] = {
        {"songdisk moves 1\r\nchange=delete\r\ncount=3\r\nfile=00102.mpg\r\nlast=00103\r\n"
         "lastfile=00103.mpg\r\nsong=00102\r\ntarget=00102.mpg\r\n",
         "journal: songdisk-moves.journal: 中斷的指令留下的記錄: 刪除歌曲 00102, 刪除前共 3 首, "
         "由最後一首 00103 遞補 (修復時會完成這項作業)",
         "已完成中斷的指令: songdisk-moves.journal", true},
        {"\x1b[2Jgarbage\r\n",
         "journal: songdisk-moves.journal: 中斷的指令留下的記錄: 無法辨識的內容: ?[2Jgarbage   "
         "(與歌庫不符: 修復時會另存此記錄, 不移動任何檔案)",
         "中斷的指令留下的記錄與歌庫不符, 已另存, 沒有移動任何檔案: songdisk-moves.journal.",
         false},
        {"songdisk moves 1\r\nchange=replace\r\nfile=00101.mpg\r\nnew=00101.mpg\r\n"
         "source=../../etc/passwd\r\nsong=00101\r\nunmark=0\r\n",
         "journal: songdisk-moves.journal: 中斷的指令留下的記錄: 以 ../../etc/passwd 取代歌曲 "
         "00101 的影音檔 (與歌庫不符: 修復時會另存此記錄, 不移動任何檔案)",
         "中斷的指令留下的記錄與歌庫不符, 已另存, 沒有移動任何檔案: songdisk-moves.journal.",
         false},
    };
    // Cases run one after another on the same library. The finished delete leaves two songs, and
    // each later case must leave 001 as it found it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The media folder is captured before the note is written, to show later that a set-aside
        // note moved no file.
        const auto media = test::DirContents(dir.path() / "001");
        test::WriteBytes(dir / "songdisk-moves.journal", c.note);
        const DoctorReport report = Check();
        const std::vector<std::string> lines = Lines(report);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end())
            << ::testing::PrintToString(lines);
        const std::vector<std::string> done = RepairLibrary(*fresh, report);
        ASSERT_FALSE(done.empty());
        EXPECT_TRUE(Utf8FromBig5(done.front()).starts_with(c.done)) << Utf8FromBig5(done.front());
        // In every case the journal is gone after the repair, either finished or set aside.
        EXPECT_FALSE(fs::exists(dir / "songdisk-moves.journal"));
        if (c.finished) {
            EXPECT_EQ(fresh->allSong().size(), 2u);
        } else {
            EXPECT_EQ(test::DirContents(dir.path() / "001"), media);
            // Set-aside copies are deleted so they do not appear as findings in the next case.
            for (const auto& e : fs::directory_iterator(dir.path()))
                if (e.path().filename().string().ends_with(".set-aside")) fs::remove(e.path());
        }
    }
}

// Lists are written only from a catalogue that loads: never from one the load check refuses.
TEST_F(DoctorTest, ACatalogueThatDoesNotLoadGivesNoLists) {
    const auto records = lib.catalogue().ReadRecords();
    std::vector<std::string> lines;
    for (const SongRecord& r : *records) lines.push_back(ComposeRecord(r));
    // The short line makes the catalogue fail the load check. A reorder note is added, whose
    // finishing would otherwise lead to rebuilt lists.
    lines.push_back("00104 short");
    test::WriteBytes(dir / "song.qj2", test::ScrambledFile(lines));
    test::WriteBytes(dir / "songdisk-moves.journal",
                     "songdisk moves 1\r\nchange=reorder\r\ndir=001\r\n");
    const auto lists = Snapshot(dir.path() / "000");
    const DoctorReport report = Check();
    (void)RepairLibrary(*fresh, report);
    EXPECT_EQ(Snapshot(dir.path() / "000"), lists);
    (void)RepairLibrary(*fresh, Check());
    EXPECT_EQ(Snapshot(dir.path() / "000"), lists);
}

// A menu file that cannot be written is said so, not reported as written.
TEST_F(DoctorTest, AMenuFileThatCannotBeWrittenIsNotRepaired) {
    fs::remove(dir.path() / "000" / "mlist.txt");
    // A directory now sits where the menu file belongs, so the file cannot be written.
    fs::create_directories(dir.path() / "000" / "mlist.txt" / "in the way");
    const DoctorReport report = Check();
    const std::vector<std::string> done = RepairLibrary(*fresh, report);
    std::vector<std::string> said;
    for (const std::string& d : done) said.push_back(Utf8FromBig5(d));
    // The only repair line says the file could not be repaired; no line claims that it was
    // rebuilt.
    EXPECT_EQ(said, std::vector<std::string>{"無法修復: 000/mlist.txt"});
}

TEST_F(DoctorTest, AMissingCatalogueIsAFindingNotAStop) {
    fs::remove(dir / "song.qj2");
    const fs::path bin = dir / "singer.bin";
    // A damaged singer.bin shows that the rest of the check goes on without a catalogue.
    test::WriteBytes(bin, "xyz\r\n" + test::ReadBytes(bin));
    const DoctorReport report = Check();
    ASSERT_FALSE(report.Clean());
    // The missing catalogue is reported first.
    EXPECT_EQ(Lines(report).front(), "catalogue-missing: song.qj2: 找不到歌庫檔");
    EXPECT_FALSE(report.catalogueRead);
    // Without a catalogue no media file is taken for one of no song, and none is moved.
    const std::vector<std::string> kinds = Kinds(report);
    // Without a catalogue, no media file can be matched to a song, so none is reported as orphan
    // media.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "orphan-media"), 0);
    // The settings and singer.bin are looked at all the same, and no error is shown.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "singer-database"), 1);
    // The check reports through its findings and shows no error through the prompts.
    EXPECT_TRUE(prompts.TextsOf(ScriptedPrompts::Kind::Error).empty());
    (void)RepairLibrary(*fresh, report);
    // The repair leaves the media files where they are.
    EXPECT_TRUE(fs::exists(dir.path() / "001" / "00101.mpg"));
}

}  // namespace
}  // namespace songdisk
