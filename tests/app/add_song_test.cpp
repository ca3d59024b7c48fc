/*
 * Tests the core add-song path against a library in a temporary directory. On success, AddOneSong
 * checks a form in a fixed order, asks scripted prompts about unusual media or fuzzy matches,
 * stores the row, copies the media and clears the form. SetSongName and FillFormFromFile fill the
 * form's derived fields, and ShownSongName shortens the name shown on the status line. The fixture
 * records prompts and played sounds, and Shown reads the prompts back with their Big5 text
 * converted to UTF-8. Each test checks the messages, sounds, rows, grid events and files that an
 * add leaves behind.
 */
#include "app/core/add_song.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <vector>

#include "app/core/library.h"
#include "intake/add_form.h"
#include "intake/library_disk.h"
#include "intake/singer_database.h"
#include "platform/clock.h"
#include "platform/data_dir.h"
#include "platform/file_faults.h"
#include "platform/prompts.h"
#include "store/song_operations.h"
#include "test_support.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/kana_tables.h"
#include "text/phonetic.h"
#include "ui/core/grid_view.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptedPrompts::Kind;

// Tests write names in UTF-8, and B turns them into the Big5 bytes that forms and song rows hold.
std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

// Every message in order, as UTF-8 "kind:text".
std::vector<std::string> Shown(const ScriptedPrompts& prompts) {
    // This table is indexed by the Kind enumerator's value, so its order must follow
    // ScriptedPrompts::Kind.
    static const char* kKinds[] = {"error", "warning", "info",  "question",
                                   "wait",  "closed",  "folder"};
    std::vector<std::string> out;
    for (const auto& e : prompts.entries)
        out.push_back(std::string(kKinds[static_cast<int>(e.kind)]) + ":" + Utf8FromBig5(e.text));
    return out;
}

// lib, dir, prompts and sound come from test::CoreLibrary. The fixture adds a source directory and
// a grid view.
class AddSongTest : public ::testing::Test, protected test::CoreLibrary {
protected:
    void SetUp() override {
        // Folder 000 and an empty song.qj2 make dir a library directory. a.mpg is the media that
        // adds copy. The shipped singer database is loaded so that singers can be looked up, and
        // the grid listens to the library's events.
        fs::create_directories(dir.path() / "000");
        test::WriteBytes(dir / "song.qj2", "");
        test::WriteBytes(src / "a.mpg", "media bytes");
        LoadSingerDatabase(ShippedDataDir(), lib.singerDatabase(), lib.phoneticTable());
        lib.events().Add(grid);
    }

    // A form as the operator leaves it after typing a name and choosing both classes.
    AddForm Form(const char* name, const char* singer, int singerClass = 2, int songClass = 1) {
        // songClass is set before SetSongName because the name's strokes, word item and code are
        // worked out under the class selected at that moment.
        AddForm form;
        form.songClass = songClass;
        SetSongName(form, lib.intakeContext(), B(name));
        form.singer = B(singer);
        form.singerClass = singerClass;
        return form;
    }
    // Succeeded() reduces the status to a bool, so tests that need Refused call AddOneSong
    // directly.
    bool Add(AddForm& form) { return AddOneSong(lib, form, files).Succeeded(); }
    // A song already in the library.
    void Existing(const char* name, const char* singer, int songClass) {
        // The song must be stored. Prompts and sounds are then cleared so that each case sees only
        // its own.
        AddForm form = Form(name, singer, 2, songClass);
        ASSERT_TRUE(Add(form));
        prompts.entries.clear();
        sound.played.clear();
    }

    test::TempDir src;
    GridView grid;
    // This one file is selected by default. Cases replace it or spoil it.
    std::vector<fs::path> files{src / "a.mpg"};
};

TEST_F(AddSongTest, AddedSongIsStoredAndTheFormCleared) {
    // Form derives the strokes from the plain name. songName is then overwritten directly with
    // blanks around it, which are trimmed on store, so the strokes stay 4.
    AddForm form = Form("月亮代表我的心", "鄧麗君 張三");
    form.songName = B("\xE3\x80\x80月亮代表我的心 ");
    form.phonetic = "ABC";  // typed over by the operator
    ASSERT_TRUE(Add(form));

    const SongRow row = lib.allSong().CopyRow(0);
    EXPECT_EQ(row[SongNumber], "00101");
    EXPECT_EQ(row[SongName], B("月亮代表我的心"));
    // A code typed over the computed one is stored as typed.
    EXPECT_EQ(row[PingYing], "ABC");
    EXPECT_EQ(row[NameWords], "7");
    // Singers typed with one space between them are stored joined by two.
    EXPECT_EQ(row[SingerName], B("鄧麗君  張三"));
    EXPECT_EQ(row[SingerPriority], "");
    EXPECT_EQ(row[SingerClass], "2");
    EXPECT_EQ(row[SongClass], "1");
    EXPECT_EQ(row[Strokes], "4");
    EXPECT_EQ(row[NewMark], "*");
    EXPECT_EQ(test::ReadBytes(dir.path() / "001" / "00101.mpg"), "media bytes");

    EXPECT_EQ(Utf8FromBig5(form.status), "[月亮代表我的心] 新增完成");
    // Name, singer, strokes and code are cleared for the next song, while both class choices stay.
    EXPECT_EQ(form.songName, "");
    EXPECT_EQ(form.singer, "");
    EXPECT_EQ(form.strokes, "");
    EXPECT_EQ(form.phonetic, "");
    EXPECT_EQ(form.singerClass, 2);
    EXPECT_EQ(form.songClass, 1);
    EXPECT_EQ(Shown(prompts), (std::vector<std::string>{"wait:檔案新增中, 請稍候 ...", "closed:"}));
    EXPECT_EQ(sound.played,
              (std::vector<std::string>{B("C:\\windows\\media\\start.wav"),
                                        B("C:\\windows\\media\\Windows XP 列印完成.wav")}));
    // Refresh is resumed after the add, and the grid shows the new row 0.
    EXPECT_FALSE(grid.refreshSuspended);
    EXPECT_EQ(grid.visibleRows, (std::vector<int>{0}));
}

TEST_F(AddSongTest, FormIsCheckedInOrder) {
    // A missing singer or class is one the file name did not give: the warning says how to
    // make the singer known.
    const std::string kSingerHint =
        "請先將歌手加入歌手資料庫: 系統設定的「歌手資料庫」頁, 或 songdisk-cli page singers set "
        "名稱=語言/類別 (例如 鄧麗君=國語/女歌手); 歌庫中已有歌曲的歌手可由「學習歌庫歌手」或 "
        "songdisk-cli page singers learn 一次加入";
    // Each case breaks the field it names and also one that is checked later. The expected warning
    // therefore proves which check comes first. For example, with two files and no name, the
    // warning must be about the two files.
    struct Case {
        const char* what;
        std::function<void(AddForm&, std::vector<fs::path>&)> spoil;
        std::string warning;
    } cases[] = {
        {"two files",
         [&](AddForm& f, auto& sel) {
             f.songName.clear();
             sel.push_back(src / "b.mpg");
         },
         "選擇超過一首歌曲請用批量加歌!"},
        {"no name",
         [](AddForm& f, auto& sel) {
             f.songName.clear();
             f.singer.clear();
             sel.clear();
         },
         "請輸入歌曲名稱!"},
        {"no singer",
         [](AddForm& f, auto&) {
             f.singer.clear();
             f.strokes.clear();
         },
         "請輸入歌手名稱!\n" + kSingerHint},
        {"no strokes",
         [](AddForm& f, auto&) {
             f.strokes.clear();
             f.wordItem = -1;
         },
         "請輸入歌曲第一個字的筆劃!"},
        {"no word item",
         [](AddForm& f, auto&) {
             f.wordItem = -1;
             f.singerClass = 0;
         },
         "請選取字部!"},
        {"no singer class",
         [](AddForm& f, auto&) {
             f.singerClass = 0;
             f.songClass = 0;
         },
         "請選取歌手性別!\n" + kSingerHint},
        {"no song class",
         [](AddForm& f, auto& sel) {
             f.songClass = 0;
             sel.clear();
         },
         "請選取歌曲種類!"},
        {"no file", [](AddForm&, auto& sel) { sel.clear(); }, "請選取歌曲影音檔!"},
        {"illegal name",
         [](AddForm& f, auto&) {
             f.songName = "a^b";
             // The 0x7F byte in the singer would also fail, so this case shows the name check
             // comes before the singer check.
             f.singer = "x\x7F";
         },
         "歌名中有不合法的字元, 強行加入可能會造成點歌機當機."},
        {"illegal singer", [](AddForm& f, auto&) { f.singer = "x\ty"; },
         "歌手名稱中有不合法的字元, 強行加入可能會造成點歌機當機."},
        {"blank name", [](AddForm& f, auto&) { f.songName = B("\xE3\x80\x80 "); },
         "請輸入歌曲名稱!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.entries.clear();
        sound.played.clear();
        AddForm form = Form("春風", "張三");
        std::vector<fs::path> selected = files;
        c.spoil(form, selected);
        EXPECT_FALSE(AddOneSong(lib, form, selected).Succeeded());
        EXPECT_EQ(Shown(prompts), (std::vector<std::string>{std::string("warning:") + c.warning}));
        EXPECT_EQ(form.status, "");
        // Every refusal shows exactly one warning, plays one sound and leaves the status empty.
        EXPECT_EQ(sound.played.size(), 1u);
    }
    EXPECT_EQ(lib.allSong().size(), 0u);
    // Nothing was stored, and the 001 folder was not made either.
    EXPECT_FALSE(fs::exists(dir.path() / "001"));
}

TEST_F(AddSongTest, SpecialEncodingIsAskedAbout) {
    // 2600 zero bytes with TMPGEnc at offset 2100 make a file that AddOneSong asks about.
    std::string bytes(2600, '\0');
    bytes.replace(2100, 7, "TMPGEnc");
    test::WriteBytes(src / "t.mpg", bytes);
    files = {src / "t.mpg"};
    const std::string question =
        "question:此檔案編碼特殊, QJ02系列點歌機可能會播放不順, 建議重新轉檔後再加入. 確定要新增?";

    AddForm form = Form("春風", "張三");
    // A scripted answer of no refuses the add and leaves the library empty.
    prompts.Answer(false);
    EXPECT_FALSE(Add(form));
    EXPECT_EQ(Shown(prompts), (std::vector<std::string>{question}));
    EXPECT_EQ(lib.allSong().size(), 0u);

    prompts.entries.clear();
    // Answering yes with the same form adds the song.
    prompts.Answer(true);
    EXPECT_TRUE(Add(form));
    EXPECT_EQ(Shown(prompts).front(), question);
    EXPECT_EQ(lib.allSong().size(), 1u);
}

TEST_F(AddSongTest, SameSongIsRefused) {
    // Existing songs use singer class 2 while every case uses 1, and the refusals show that singer
    // class plays no part in the match.
    Existing("春風", "張三  李四", 1);
    Existing("Love Song", "Amy", 4);
    struct Case {
        const char* name;
        const char* singer;
        int songClass;
        bool refused;
    } cases[] = {
        {"春風", "李四", 1, true},       // the existing song's partner
        {"春風", "王五 張三", 1, true},  // shares a singer
        {"LOVE SONG", "amy", 4, true},   // letter case ignored
        {"春風", "李四", 2, false},      // another language is another song
        {"春風", "王五", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" / ") + c.singer);
        prompts.entries.clear();
        const std::size_t before = lib.allSong().size();
        AddForm form = Form(c.name, c.singer, 1, c.songClass);
        EXPECT_EQ(Add(form), !c.refused);
        EXPECT_EQ(lib.allSong().size(), before + (c.refused ? 0 : 1));
        if (c.refused) {
            // The warning names the singer as typed in the form.
            EXPECT_EQ(Shown(prompts),
                      (std::vector<std::string>{"warning:歌手[" + std::string(c.singer) +
                                                "]已有相同語言的同名歌曲存在!"}));
            EXPECT_EQ(form.status, "");
            EXPECT_EQ(form.songName, B(c.name));  // the form is left for correcting
        }
        // Refresh is resumed after a refusal as well as after a success.
        EXPECT_FALSE(grid.refreshSuspended);
    }
}

TEST_F(AddSongTest, FuzzyMatchAsksBeforeAdding) {
    // 春風吹 is similar enough to 春風 for the fuzzy check.
    Existing("春風吹", "張三", 1);
    AddForm form = Form("春風", "李四");
    form.fuzzy = true;
    prompts.Answer(false);
    EXPECT_FALSE(Add(form));
    // An info message lists the similar songs, each as name(singer) after a newline and carriage
    // return, and then the question follows.
    EXPECT_EQ(Shown(prompts),
              (std::vector<std::string>{"info:模糊比對結果相似的歌曲:\n\r春風吹(張三)",
                                        "question:模糊比對結果顯示有類似歌曲存在. 要加入這首歌?"}));
    EXPECT_EQ(lib.allSong().size(), 1u);

    // After the earlier no, answering yes adds the same form, giving two songs.
    prompts.Answer(true);
    EXPECT_TRUE(Add(form));
    EXPECT_EQ(lib.allSong().size(), 2u);

    // Without the box ticked nothing is looked up.
    prompts.entries.clear();
    AddForm plain = Form("春雨", "李四");
    EXPECT_TRUE(Add(plain));
    EXPECT_EQ(prompts.TextsOf(Kind::Info).size(), 0u);
}

TEST_F(AddSongTest, StatusLineShortensLongNames) {
    struct Case {
        const char* name;
        const char* shown;
    } cases[] = {
        {"abcdefghijklmnopqrstu", "abcdefghijklmnopqrstu"},   // 21 bytes
        {"abcdefghijklmnopqrstuv", "abcdefghijklmnopqr..."},  // 22 bytes
        {"一二三四五六七八九十百", "一二三四五六七八九..."},  // 22 bytes
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8FromBig5(ShownSongName(B(c.name))), c.shown);

    // A cut through a character is kept as it is; only the edge conversion marks it.
    const std::string cut = ShownSongName(B("a一二三四五六七八九十百"));
    // a plus eleven two-byte characters is 23 bytes. The first 18 bytes are a, eight characters
    // and the lead byte of the ninth, which is left alone before the ....
    EXPECT_EQ(cut, B("a一二三四五六七八") + "\xA4...");
    EXPECT_EQ(Utf8FromBig5(cut), "a一二三四五六七八\xEF\xBF\xBD...");

    // A store that fails keeps the form and says so with the shortened name and the reason:
    // here the song's directory cannot be made (the note of the change is the first change).
    AddForm form = Form("abcdefghijklmnopqrstuv", "張三");
    {
        // The fault lives only in this block, so the checks below run without it.
        FileFault fault(2, EROFS);
        EXPECT_FALSE(Add(form));
    }
    // The status gives the shortened name and the reason. The form's fields stay for a retry, and
    // the completion sound still plays.
    EXPECT_EQ(Utf8FromBig5(form.status), "[abcdefghijklmnopqr...] 新增失敗 原因:無法建立歌曲目錄");
    EXPECT_EQ(form.songName, "abcdefghijklmnopqrstuv");
    EXPECT_EQ(form.singer, B("張三"));
    EXPECT_EQ(sound.played.back(), B("C:\\windows\\media\\Windows XP 列印完成.wav"));
    EXPECT_EQ(lib.allSong().size(), 0u);
}

// What a front end hears while songs are added.
struct AddingEvents : SongTableObserver {
    void SongsAppended(std::size_t first, std::size_t count) override {
        calls.push_back("appended " + std::to_string(first) + "+" + std::to_string(count));
    }
    // Only Adding batches are recorded. Batches of other kinds are ignored.
    void BatchBegun(BatchKind kind) override {
        if (kind == BatchKind::Adding) calls.push_back("begun");
    }
    void BatchEnded(BatchKind kind) override {
        if (kind == BatchKind::Adding) calls.push_back("ended");
    }
    std::vector<std::string> calls;
};

TEST_F(AddSongTest, AddingIsOneBatchForTheFrontEnd) {
    AddingEvents events;
    lib.events().Add(events);
    AddForm form = Form("春風", "張三");
    EXPECT_TRUE(Add(form));
    // One add is one Adding batch wrapped around one appended row at index 0.
    EXPECT_EQ(events.calls, (std::vector<std::string>{"begun", "appended 0+1", "ended"}));

    // A refusal before the form is taken leaves the grid alone.
    events.calls.clear();
    AddForm empty;
    // An empty form is refused before any batch begins, so the observers hear nothing.
    EXPECT_EQ(AddOneSong(lib, empty, files).status, Status::Refused);
    EXPECT_TRUE(events.calls.empty());

    // An unanswered question still ends the batch.
    events.calls.clear();
    AddForm fuzzy = Form("春雨", "李四");
    fuzzy.fuzzy = true;
    // No answer is scripted, so the fuzzy question throws QuestionUnanswered. The batch is still
    // ended and grid refresh resumed.
    EXPECT_THROW((void)AddOneSong(lib, fuzzy, files), QuestionUnanswered);
    EXPECT_EQ(events.calls, (std::vector<std::string>{"begun", "ended"}));
    EXPECT_FALSE(grid.refreshSuspended);

    // ClearHidingFilters clears new-only, special-deleted-only, class and favourite. It keeps the
    // search text, hide-special-deleted and selected-only.
    GridFilter filter{true, "x", true, 3, true, true, 6};
    ClearHidingFilters(filter);
    EXPECT_EQ(filter.newOnly, false);
    EXPECT_EQ(filter.specialDeletedOnly, false);
    EXPECT_EQ(filter.songClass, 0);
    EXPECT_EQ(filter.favourite, 0);
    EXPECT_EQ(filter.searchText, "x");
    EXPECT_TRUE(filter.hideSpecialDeleted);
    EXPECT_TRUE(filter.selectedOnly);
}

TEST_F(AddSongTest, NameFieldsFollowTheName) {
    // The kana tables must be built before class 6 names can be coded. An empty string means the
    // build succeeded.
    ASSERT_EQ(BuildBuiltInKanaTables(LibraryTestAccess::Kana(lib)), "");
    // The codes themselves are the phonetic module's; here only which code a name gets.
    enum Code { None, Phonetic, Kana };
    struct Case {
        const char* name;
        int songClass;
        int method;
        const char* strokes;
        int wordItem;
        Code code;
        const char* phonetic;  // when known without the tables
    } cases[] = {
        {"", 1, 0, "", 0, None, ""},
        {"月亮代表我的心", 1, 0, "4", 6, Phonetic, nullptr},
        {"一二三四五六七八九十百", 1, 1, "1", 10, Phonetic, nullptr},
        {"Love Me Tender", 4, 2, "0", 2, Phonetic, "LMT"},
        {"Love Me Tender", 4, 0, "0", 2, Phonetic, ""},
        {"川の流れのように", 6, 0, "3", 7, Kana, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // pingYing picks the method passed to PhoneticCode and KanaCode.
        lib.settings().pingYing = c.method;
        AddForm form;
        form.songClass = c.songClass;
        // These preset values show that SetSongName overwrites all three fields. An empty name
        // sets them to empty, 0 and empty.
        form.strokes = "9";
        form.wordItem = 3;
        form.phonetic = "X";
        SetSongName(form, lib.intakeContext(), B(c.name));
        EXPECT_EQ(form.strokes, c.strokes);
        EXPECT_EQ(form.wordItem, c.wordItem);
        const std::string name = B(c.name);
        if (c.phonetic) {
            // With method 2, Love Me Tender is coded LMT; with method 0 it gets an empty code.
            EXPECT_EQ(form.phonetic, c.phonetic);
        } else {
            // Otherwise only a non-empty code is required, since its value belongs to the phonetic
            // module.
            EXPECT_FALSE(form.phonetic.empty());
        }
        if (c.code == Phonetic) {
            EXPECT_EQ(form.phonetic, PhoneticCode(name, c.method, lib.phoneticTable()));
        } else if (c.code == Kana) {
            // A class 6 name is coded by KanaCode, which gives it a different code than
            // PhoneticCode would.
            EXPECT_EQ(form.phonetic, KanaCode(name, c.method, LibraryTestAccess::Kana(lib)));
            EXPECT_NE(form.phonetic, PhoneticCode(name, c.method, lib.phoneticTable()));
        }
    }
}

TEST_F(AddSongTest, NameWithLeadingBlanksCountsAsTheNameStored) {
    // "新增" strips the blanks; the counts and the code are those of the stored name, not a
    // stroke count of 0 for a leading blank.
    const AddForm plain = Form("月亮代表我的心", "張三");
    // The typed names lead with ASCII blanks, a full-width blank, or a mix of both, and some have
    // a trailing blank.
    for (const char* typed : {"  月亮代表我的心", "　月亮代表我的心 ", " 　 月亮代表我的心"}) {
        SCOPED_TRACE(typed);
        const AddForm form = Form(typed, "張三");
        EXPECT_EQ(form.strokes, plain.strokes);
        EXPECT_EQ(form.wordItem, plain.wordItem);
        EXPECT_EQ(form.phonetic, plain.phonetic);
    }
    AddForm form = Form("  月亮代表我的心", "張三");
    ASSERT_TRUE(Add(form));
    // The new song is the last row.
    const SongRowView row = lib.allSong()[lib.allSong().size() - 1];
    EXPECT_EQ(TrimBlanks(row[SongName]), B("月亮代表我的心"));
    EXPECT_EQ(TrimBlanks(row[Strokes]), plain.strokes);
    EXPECT_NE(plain.strokes, "0");
    EXPECT_EQ(TrimBlanks(row[NameWords]), "7");
}

TEST_F(AddSongTest, FormIsFilledFromAClickedFile) {
    ASSERT_EQ(BuildBuiltInKanaTables(LibraryTestAccess::Kana(lib)), "");
    // Format 5 reads the language, gender and singer from the folders and the name from the file.
    lib.settings().songNameFormat = 5;
    const fs::path file = src / "日語" / "女" / "美空雲雀" / "川の流れのように.mpg";
    AddForm form;
    form.songClass = 1;
    // The file is never created, so only its path is read.
    ASSERT_TRUE(FillFormFromFile(form, lib.intakeContext(), file, prompts));
    EXPECT_EQ(form.songName, B("川の流れのように"));
    EXPECT_EQ(form.singer, B("美空雲雀"));
    // 女 gives singer class 2, and 日語 gives song class 6.
    EXPECT_EQ(form.singerClass, 2);
    EXPECT_EQ(form.songClass, 6);
    // The name's fields were worked out under the class selected when the name went in.
    EXPECT_EQ(form.phonetic, SongNameCode(lib.intakeContext(), form.songName, 1));

    AddForm untouched;
    // For a name FillFormFromFile cannot take, it returns false, leaves the form as it was and
    // shows exactly one error.
    EXPECT_FALSE(
        FillFormFromFile(untouched, lib.intakeContext(), src / "\xF0\x9F\x8E\xB5.mpg", prompts));
    EXPECT_EQ(untouched.songName, "");
    EXPECT_EQ(prompts.TextsOf(Kind::Error).size(), 1u);
}

}  // namespace
}  // namespace songdisk
