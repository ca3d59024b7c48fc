// songdisk-cli help, version and usage errors, run as a separate process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_support.h"
#include "test_support.h"
#include "text/codec.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using Result = test::CliResult;

// The columns a line takes on a terminal: a character of three UTF-8 bytes (all Chinese here)
// takes two.
std::size_t TerminalWidth(const std::string& line) {
    // Counts columns from the lead byte of each UTF-8 sequence: below 0x80 one byte, below 0xE0
    // two, below 0xF0 three, otherwise four. A three-byte character counts as two columns and any
    // other as one, so "春a" is four bytes and three columns.
    std::size_t width = 0;
    for (std::size_t i = 0; i < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        width += n == 3 ? 2 : 1;
        i += n;
    }
    return width;
}

// The lines from the one equal to `first` up to the next empty line, each with its "\n".
std::string Block(const std::string& text, const std::string& first) {
    // Returns "(no X)" when the heading is missing, so a failed EXPECT_EQ names the block it could
    // not find.
    const std::size_t start = text.find(first + "\n");
    if (start == std::string::npos) return "(no " + first + ")";
    const std::size_t end = text.find("\n\n", start);
    // end + 1 keeps the newline of the block's last line and leaves out the blank line. Without a
    // following blank line the block runs to the end of the text.
    return text.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

class CliHelpTest : public testing::Test {
protected:
    // Runs the CLI as a separate process, with io as its working space.
    Result Run(const std::vector<std::string>& args) { return test::RunCli(args, io.path()); }
    // Runs and expects success with nothing on standard error; gives standard output.
    std::string Help(const std::vector<std::string>& args) {
        // Every help request must succeed quietly; each EXPECT reports the whole result when it
        // does not.
        const Result r = Run(args);
        EXPECT_EQ(r.exit, 0) << r;
        EXPECT_EQ(r.err, "") << r;
        return r.out;
    }

    test::TempDir io;
    test::TempDir dir;
};

TEST_F(CliHelpTest, VersionIsTheProjectVersion) {
    // SONGDISK_VERSION is a string literal, so it joins the text around it at compile time.
    EXPECT_EQ(Run({"--version"}), (Result{0, "songdisk-cli " SONGDISK_VERSION "\n", ""}));
}

TEST_F(CliHelpTest, GeneralHelpListsEveryCommandAndTheGlobalOptions) {
    const std::string help = Help({"--help"});
    // The help command alone, help of help, and --help all print the same text.
    EXPECT_EQ(Help({"help"}), help);
    EXPECT_EQ(Help({"help", "help"}), help);
    EXPECT_EQ(help.substr(0, help.find('\n') + 1),
              "songdisk-cli " SONGDISK_VERSION ": the command line of songdisk,\n");
    EXPECT_NE(help.find("\nusage: songdisk-cli [--library DIR] [--yes | --no] [--format N] "
                        "[--wait SECONDS]\n                    [--quiet] COMMAND [ARGS...]\n"),
              std::string::npos);
    // Block stops at the first blank line, so this compares the whole option list exactly,
    // wrapping included.
    EXPECT_EQ(Block(help, "global options:"),
              "global options:\n"
              "  --library DIR   the library directory (default: $SONGDISK_LIBRARY, else the\n"
              "                  current directory)\n"
              "  --yes           answer yes to every question the command asks\n"
              "  --no            answer no to every question the command asks\n"
              "  --format N      the file-name format 0-8 for this run, instead of\n"
              "                  setting.ini's SongNameFormat (see songdisk-cli help add-batch)\n"
              "  --wait SECONDS  a command that writes waits up to SECONDS for another program\n"
              "                  writing the library (default: exit 5 at once)\n"
              "  --quiet         show only error: lines on standard error\n"
              "  --help, -h      this help; COMMAND --help or help COMMAND for one command\n"
              "  --version, -V   print the version\n");
    // The commands in the groups of the menus, each once; a summary too long for a line goes
    // on under itself.
    EXPECT_EQ(Block(help, "tools (工具):"),
              "tools (工具):\n"
              "  clear-new           清除新進歌曲標示: clear the 新進 mark of every song\n"
              "  clear-priority      清除歌星優先標示: clear the 優先 of every song and singer\n"
              "  regen-phonetic      重新產生拼音: compute the 拼音 of every song again\n"
              "  regen-strokes       重新產生歌曲筆劃: compute the 筆劃 of every song name\n"
              "                      again\n"
              "  rejudge-duets       重新判斷雙人對唱歌曲: make songs by two singers duets\n"
              "                      (歌星種類 6)\n"
              "  reset-volume        重設所有歌曲音量為預設值: give every song the default\n"
              "                      volume\n"
              "  clear-ranking       清除點歌排行榜: delete 000/SongTop.zrx, the ZR jukebox's\n"
              "                      request ranking\n"
              "  zr-export           write the ZR jukebox index (輸出ZR點歌機索引檔)\n"
              "  reorganise          make a directory's entries anew in number order\n"
              "                      (歌庫磁碟重組)\n"
              "  folder-library      move the media into folders by language, class and singer,\n"
              "                      or back\n"
              "  doctor              check the library disk's health (歌庫健康檢查)\n");
    // Each group heading must exist and come after the previous one, which fixes the order of the
    // groups.
    std::size_t headings = 0, commands = 0;
    for (const char* heading : {"\nlibrary (檔案):\n", "\nsongs (the grid and the add area):\n",
                                "\ntools (工具):\n", "\nimport and export (匯入, 匯出):\n",
                                "\nsong books (歌簿):\n", "\nsettings (系統設定):\n",
                                "\nonline (線上服務):\n", "\nnames (facts about a name):\n"}) {
        const std::size_t at = help.find(heading);
        EXPECT_NE(at, std::string::npos) << heading;
        EXPECT_GT(at, headings) << heading;
        headings = at;
    }
    // No "other" group, so each command belongs to one of the named groups.
    EXPECT_EQ(help.find("\nother:\n"), std::string::npos);
    // Walks every line. A command line starts with exactly two spaces and then neither a blank nor
    // '-', which excludes option lines and continuation lines. There must be 45 such lines.
    std::size_t start = 0;
    while (start < help.size()) {
        const std::size_t end = help.find('\n', start);
        const std::string line = help.substr(start, end - start);
        EXPECT_LE(TerminalWidth(line), 80u) << line;
        if (line.rfind("  ", 0) == 0 && line.size() > 2 && line[2] != ' ' && line[2] != '-')
            ++commands;
        start = end + 1;
    }
    EXPECT_EQ(commands, 45u);
    // The exit codes, the last lines of the general help, are checked as exact text.
    EXPECT_NE(help.find("\nexit codes: 0 done, 1 failed, 2 usage error, 3 question not "
                        "answered, 4 batch\ndone in part\nsee: songdisk-cli help COMMAND\n"),
              std::string::npos);
}

// The help in the language of the locale, as gettext reads it; the Chinese catalogue is found
// in the build tree and read whether or not the locale is installed (a test machine has none).
TEST_F(CliHelpTest, HelpInTheLanguageOfTheLocale) {
    const std::string english = Help({"help"});
    const std::string englishAdd = Help({"help", "add"});
    // The locale is passed to the CLI process as environment settings.
    const std::string chinese = test::RunCli({"help"}, io.path(), "LANG=zh_TW.UTF-8").out;
    const std::string chineseAdd = test::RunCli({"help", "add"}, io.path(), "LANG=zh_TW.UTF-8").out;
    // Everything before the option list is compared exactly: the translated heading lines and
    // usage.
    EXPECT_EQ(chinese.substr(0, chinese.find("\n  --library")),
              "songdisk-cli " SONGDISK_VERSION
              ": songdisk 的命令列版本,\n"
              "卡拉OK點歌機硬碟的歌庫管理程式\n\n"
              "用法: songdisk-cli [--library DIR] [--yes | --no] [--format N] "
              "[--wait SECONDS]\n                    [--quiet] COMMAND [ARGS...]\n\n"
              "全域選項:");
    EXPECT_NE(chinese.find("\n歌庫 (檔案):\n  init                在 DIR 建立空的歌庫\n"),
              std::string::npos);
    EXPECT_EQ(chineseAdd.substr(0, chineseAdd.find("\n  --singer ")),
              "用法: songdisk-cli add [OPTIONS] FILE\n\n"
              "新增一首歌曲, 如同新增區的 新增\n"
              "未指定的欄位, 如同新增區一樣由歌名算出.\n\n"
              "參數:\n  FILE  歌曲的影音檔\n\n"
              "選項:\n  --name NAME           歌名");
    // A long Chinese text is broken between its characters, within 80 columns.
    EXPECT_NE(chineseAdd.find("  --phonetic P          拼音碼: 只取英文字母, 轉成大寫, 最多 10 個\n"
                              "                        (其他字元會去掉)\n"),
              std::string::npos);
    EXPECT_NE(chineseAdd.find("\n範例:\n  songdisk-cli add /media/春風.mpg --name 春風"),
              std::string::npos);

    struct Case {
        std::string locale;
        bool chinese;
    };
    // LANGUAGE is honoured unless the locale is C; LC_ALL=C overrides a Chinese LANG; a
    // non-Chinese locale falls back to English. Plain `help` and `add --help` must both follow
    // this.
    const Case cases[] = {
        {"LANG=zh_TW.UTF-8", true},
        {"LANG=C.UTF-8 LANGUAGE=zh_TW", true},
        {"LANG=zh_HK.UTF-8", true},  // every Chinese locale reads the one catalogue
        {"LANG=zh_CN.UTF-8", true},
        {"LANG=C LC_MESSAGES=zh_TW.UTF-8", true},
        {"LANG=fr_FR.UTF-8 LANGUAGE=zh_TW:fr", true},
        {"LC_ALL=C LANGUAGE=zh_TW", false},  // LANGUAGE does not count in the C locale
        {"LANG=zh_TW.UTF-8 LC_ALL=C", false},
        {"LANG=C", false},
        {"LANG=fr_FR.UTF-8", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(test::RunCli({"help"}, io.path(), c.locale),
                  (Result{0, c.chinese ? chinese : english, ""}));
        EXPECT_EQ(test::RunCli({"add", "--help"}, io.path(), c.locale),
                  (Result{0, c.chinese ? chineseAdd : englishAdd, ""}));
    }
    // The messages of a command stay as they are (Chinese in every locale).
    EXPECT_EQ(
        test::RunCli({"lsit"}, io.path(), "LANG=zh_TW.UTF-8"),
        (Result{2, "", "error: 沒有 lsit 這個命令; 您是指 list 嗎?\n說明: songdisk-cli help\n"}));

    // The system's reason in a message, translated by the C library where its catalogue is
    // installed, is never the C locale's "?" for each Chinese character.
    ASSERT_EQ(Run({"--library", dir.path().string(), "init"}).exit, 0);
    const Result reason = test::RunCli(
        {"--library", dir.path().string(), "export-new", "/proc/no-such-directory/new.txt"},
        io.path(), "LANG=zh_TW.UTF-8");
    EXPECT_EQ(reason.exit, 1) << reason;
    EXPECT_EQ(reason.err.rfind("error: 無法寫入檔案: /proc/no-such-directory/new.txt (", 0), 0u)
        << reason;
    // No '?' anywhere in the message, since '?' is what a C locale shows in place of each Chinese
    // character.
    EXPECT_EQ(reason.err.find('?'), std::string::npos) << reason;

    // Every command's Chinese help fits 80 columns but for its example command lines.
    std::vector<std::string> commands;  // as the English help lists them: "  name  summary"
    // Collects command names from the English help: each line with two spaces and a lowercase
    // letter, up to the next space. The count must match the 45 counted above.
    for (std::size_t at = english.find("\n  "); at != std::string::npos;
         at = english.find("\n  ", at + 1))
        if (english[at + 3] >= 'a' && english[at + 3] <= 'z')
            commands.push_back(english.substr(at + 3, english.find(' ', at + 3) - at - 3));
    EXPECT_EQ(commands.size(), 45u);
    for (const std::string& command : commands) {
        const Result r = test::RunCli({"help", command}, io.path(), "LANG=zh_TW.UTF-8");
        EXPECT_EQ(r.exit, 0) << r;
        // Each command's Chinese help must differ from its English help, so every command is
        // translated.
        EXPECT_NE(r.out, Help({"help", command})) << command;
        std::size_t start = 0;
        while (start < r.out.size()) {
            const std::size_t end = r.out.find('\n', start);
            const std::string line = r.out.substr(start, end - start);
            start = end + 1;
            // Lines starting "  songdisk-cli " are example command lines and may exceed 80
            // columns.
            if (line.rfind("  songdisk-cli ", 0) == 0) continue;
            EXPECT_LE(TerminalWidth(line), 80u) << command << ": " << line;
        }
    }
}

// Each command's help starts with its usage and holds an example naming the command. `help C`, `C
// --help` and `--help C` give the same text.
TEST_F(CliHelpTest, EveryCommandHasItsOwnHelpThreeWays) {
    struct Case {
        std::string command, usage;
    };
    const Case cases[] = {
        {"init", "songdisk-cli init"},
        {"demo", "songdisk-cli demo DIR"},
        {"check", "songdisk-cli check"},
        {"dump", "songdisk-cli dump [FILE]"},
        {"open", "songdisk-cli open"},
        {"list", "songdisk-cli list [OPTIONS]"},
        {"set", "songdisk-cli set NUMBER COLUMN VALUE"},
        {"toggle", "songdisk-cli toggle NUMBER COLUMN"},
        {"select", "songdisk-cli select ACTION"},
        {"add", "songdisk-cli add [OPTIONS] FILE"},
        {"add-batch", "songdisk-cli add-batch [OPTIONS] PATH..."},
        {"mkdirs", "songdisk-cli mkdirs DIR"},
        {"text", "songdisk-cli text TEXT"},
        {"parse-name", "songdisk-cli parse-name PATH"},
        {"settings", "songdisk-cli settings"},
        {"singers", "songdisk-cli singers [OPTIONS]"},
        {"clear-new", "songdisk-cli clear-new"},
        {"clear-priority", "songdisk-cli clear-priority"},
        {"regen-phonetic", "songdisk-cli regen-phonetic"},
        {"regen-strokes", "songdisk-cli regen-strokes"},
        {"rejudge-duets", "songdisk-cli rejudge-duets"},
        {"reset-volume", "songdisk-cli reset-volume"},
        {"clear-ranking", "songdisk-cli clear-ranking"},
        {"export-new", "songdisk-cli export-new FILE"},
        {"export-range", "songdisk-cli export-range FIRST LAST DIR"},
        {"close", "songdisk-cli close"},
        {"zr-export", "songdisk-cli zr-export"},
        {"page", "songdisk-cli page NAME [ACTION] [FIELD=VALUE...]"},
        {"delete", "songdisk-cli delete NUMBER"},
        {"delete-marked", "songdisk-cli delete-marked NUMBER..."},
        {"special-delete", "songdisk-cli special-delete NUMBER"},
        {"replace", "songdisk-cli replace NUMBER FILE"},
        {"reorganise", "songdisk-cli reorganise DIR"},
        {"folder-library", "songdisk-cli folder-library ACTION DIR"},
        {"songbook", "songdisk-cli songbook [OPTIONS] KIND"},
        {"import", "songdisk-cli import FILE"},
        {"import-qj2", "songdisk-cli import-qj2 [OPTIONS] FILE"},
        {"import-jetktv", "songdisk-cli import-jetktv FILE"},
        {"import-other", "songdisk-cli import-other FILE"},
        {"convert-songlist", "songdisk-cli convert-songlist IN OUT"},
        {"jetktv-from-folder", "songdisk-cli jetktv-from-folder DIR"},
        {"doctor", "songdisk-cli doctor [OPTIONS]"},
        {"server-check", "songdisk-cli server-check [OPTIONS]"},
        {"whats-new", "songdisk-cli whats-new"},
        {"cloud", "songdisk-cli cloud ACTION"},
    };
    for (const Case& c : cases) {
        const std::string help = Help({"help", c.command});
        EXPECT_EQ(help.substr(0, help.find('\n') + 1), "usage: " + c.usage + "\n") << c.command;
        // Every command shows how it is used: an example line naming the command.
        const std::string examples =
            Block(help, help.find("\nexamples:\n") != std::string::npos ? "examples:" : "example:");
        EXPECT_NE(examples.find("\n  songdisk-cli "), std::string::npos) << c.command;
        EXPECT_TRUE(examples.find(" " + c.command + " ") != std::string::npos ||
                    examples.find(" " + c.command + "\n") != std::string::npos)
            << examples;
        EXPECT_EQ(Help({c.command, "--help"}), help) << c.command;
        EXPECT_EQ(Help({"--help", c.command}), help) << c.command;
    }
    // Help wins over arguments that would be wrong.
    EXPECT_EQ(Help({"set", "x", "--help"}), Help({"help", "set"}));
}

TEST_F(CliHelpTest, CommandHelpShowsTheAcceptedValues) {
    // The column, singer class and song class blocks are shared by several commands and must read
    // identically in each.
    const std::string columns =
        "columns (by header or number):\n"
        "  歌號 (0), 歌名 (1), 拼音 (2), 字數 (3), 歌星名 (4), 優先 (5), 歌星種類 (6),\n"
        "  歌曲種類 (7), 筆劃 (8), 新進 (9), 特刪 (10), 流行 (11), 最愛 (12), 懷舊 (13),\n"
        "  經典 (14), 音量 (15), 聲道 (16), 選擇 (17), 刪 (18)\n";
    const std::string singerClasses =
        "singer classes (by name or code):\n"
        "  1 男歌手, 2 女歌手, 3 團體歌手, 4 外語歌手, 5 其他, 6 雙人對唱\n";
    const std::string songClasses =
        "song classes (by name or code):\n"
        "  1 國語, 2 台語, 3 粵語, 4 英語, 5 其他, 6 日語, 7 客語, 8 越語, 9 兒歌\n";
    struct Case {
        std::string command, firstLine, block;
    };
    // Each case names a command and the heading of one block in its help; the whole block must
    // equal the text given.
    const Case cases[] = {
        {"set", "columns (by header or number):", columns},
        {"set", "singer classes (by name or code):", singerClasses},
        {"set", "song classes (by name or code):", songClasses},
        {"set", "values by column:",
         "values by column:\n"
         "  歌名 (1), 歌星名 (4): any text (Big5); blanks around it are dropped\n"
         "  拼音 (2): letters only, upper-cased, at most 10; other characters are dropped\n"
         "  字數 (3): 1-11 (11: more than ten)\n"
         "  優先 (5): 1-9 or empty\n"
         "  歌星種類 (6): a singer class, by name or code\n"
         "  歌曲種類 (7): a song class, by name or code\n"
         "  音量 (15): 1-15 or empty\n"
         "  聲道 (16): 左, 右 or empty\n"
         "  the marks are toggled with songdisk-cli toggle;\n"
         "  歌號 (0), 筆劃 (8) and 特刪 (10) are not changed by set\n"},
        {"set", "examples:",
         "examples:\n"
         "  songdisk-cli set 101 歌名 小城故事\n"
         "  songdisk-cli set 101 歌星種類 女歌手\n"
         "  songdisk-cli set 101 15 12\n"
         "  songdisk-cli set 101 聲道 ''\n"},
        {"toggle", "marks (by header or number):",
         "marks (by header or number):\n"
         "  新進 (9), 流行 (11), 最愛 (12), 懷舊 (13), 經典 (14), 選擇 (17), 刪 (18)\n"
         "  刪 lives in memory only and ends with the command;\n"
         "  delete-marked takes the songs to delete as arguments\n"},
        {"list", "columns (by header or number):", columns},
        {"list", "song classes (by name or code):", songClasses},
        {"list", "sort keys (--sort KEY:STATE, pressed in the order given):",
         "sort keys (--sort KEY:STATE, pressed in the order given):\n"
         "  name, singer, class; states 1 grouped, 2 ordered, 0 catalogue order\n"},
        {"add", "singer classes (by name or code):", singerClasses},
        {"add", "song classes (by name or code):", songClasses},
        {"add", "options:",
         "options:\n"
         "  --name NAME           the song name\n"
         "  --singer SINGER       the singer; several singers separated by spaces\n"
         "  --singer-class CLASS  singer class, by name or code\n"
         "  --class CLASS         song class, by name or code\n"
         "  --words W             word count 1-11 (11: more than ten)\n"
         "  --strokes S           stroke count 0-99\n"
         "  --phonetic P          phonetic code: letters only, upper-cased, at most 10\n"
         "                        (others are dropped)\n"
         "  --fuzzy               歌名模糊比對: show similar names first and ask whether\n"
         "                        to add\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Block(Help({"help", c.command}), c.firstLine), c.block) << c.command;
}

// Each format of the help comes with a file name; parse-name reads that name as the help
// shows it, under the SelfDefine values the help names for the custom forms.
TEST_F(CliHelpTest, FormatExamplesReadAsShown) {
    // The formats block of add-batch must appear word for word in parse-name's help as well.
    const std::string help = Help({"help", "add-batch"});
    const std::string formats =
        Block(help, "file-name formats (setting.ini's SongNameFormat, or --format N):");
    EXPECT_NE(Help({"help", "parse-name"}).find(formats), std::string::npos) << formats;
    const fs::path lib = dir / "lib";
    fs::create_directory(lib);
    // A singer file holding one record for 張三, so the parse can recognise that singer in every
    // format.
    std::string singer = Big5Literal("張三");
    singer.resize(30, ' ');
    test::WriteBytes(lib / "singer.bin", singer + "1 1\r\n" + std::string(33, '#') + "\r\n");
    // Values for the SelfDefine keys, which the help names for the custom formats.
    test::WriteBytes(lib / "setting.ini",
                     "[Basic Setting]\r\nSelfDefine1=1\r\nSelfDefine2=2\r\nSelfDefine3=3\r\n"
                     "SelfDefine4=0\r\nSelfDefine5=1\r\nSelfDefine6=2\r\nSelfDefine7=3\r\n"
                     "SelfDefine8=4\r\n");
    struct Case {
        std::string label, name, singer;
    };
    // Indexed by format number 0 to 8: the label the help shows and the name and singer parse-name
    // must read. Format 1 reads both duet singers, joined by two blanks. Format 8 keeps "(Live)"
    // in the name.
    const Case cases[] = {
        {"原始設定1  [檔案形式]", "春風", "張三"},
        {"歌名_歌手名稱&&歌手名稱_性別_語言.xxx  [檔案形式]", "春風", "張三  李四"},
        {"語言/性別/歌名_歌手名稱&&歌手名稱.xxx  [資料夾形式(選檔案)]", "春風", "張三"},
        {"性別/語言/歌名_歌手名稱&&歌手名稱.xxx  [資料夾形式(選檔案)]", "春風", "張三"},
        {"語言/性別/歌手名稱/歌名.xxx  [資料夾形式(選檔案)]", "春風", "張三"},
        {"語言/性別/歌手名稱/歌名.xxx  [資料夾形式(選資料夾)]", "春風", "張三"},
        {"語言/歌手種類/歌手名稱/歌名.xxx  [資料夾形式(選資料夾)]", "春風", "張三"},
        {"語言_性別_歌手名稱_歌名.xxx  [檔案形式]", "春風", "張三"},
        {"原始設定2  [檔案形式]", "春風(Live)", "張三"},
    };
    for (int format = 0; format <= 8; ++format) {
        const Case& c = cases[format];
        // The help lists each format as "  N  label" followed by an indented "e.g. " line. The
        // example path runs up to the next blank or newline.
        const std::string line = "  " + std::to_string(format) + "  " + c.label + "\n     e.g. ";
        const std::size_t at = help.find(line);
        ASSERT_NE(at, std::string::npos) << line;
        const std::size_t start = at + line.size();
        const std::string path = help.substr(start, help.find_first_of(" \n", start) - start);
        // Each example is parsed under the same --format, as a file under /media, and must be
        // recognised with both classes 1.
        EXPECT_EQ(Run({"--library", lib.string(), "--format", std::to_string(format), "parse-name",
                       "/media/" + path}),
                  (Result{0,
                          "name: " + c.name + "\nsinger: " + c.singer +
                              "\nsinger-class: 1\nsong-class: 1\nrecognised: yes\n",
                          ""}))
            << format << " " << path;
    }
}

TEST_F(CliHelpTest, UsageErrorsNameTheChoicesAndPointToTheHelp) {
    // The full command list that every missing or unknown command error repeats, in the order the
    // parser knows them.
    const std::string commands =
        "命令: init, demo, check, dump, open, list, set, toggle, select, add, add-batch, mkdirs, "
        "text, parse-name, settings, singers, clear-new, clear-priority, regen-phonetic, "
        "regen-strokes, rejudge-duets, reset-volume, clear-ranking, export-new, export-range, "
        "close, zr-export, page, delete, delete-marked, special-delete, replace, reorganise, "
        "folder-library, songbook, import, import-qj2, import-jetktv, import-other, "
        "convert-songlist, "
        "jetktv-from-folder, doctor, server-check, whats-new, cloud\n說明: songdisk-cli help\n";
    const std::string columns =
        "歌號 (0), 歌名 (1), 拼音 (2), 字數 (3), 歌星名 (4), 優先 (5), 歌星種類 (6), "
        "歌曲種類 (7), 筆劃 (8), 新進 (9), 特刪 (10), 流行 (11), 最愛 (12), 懷舊 (13), "
        "經典 (14), 音量 (15), 聲道 (16), 選擇 (17), 刪 (18)";
    const std::string settable =
        "set 可改 歌名 (1), 拼音 (2), 字數 (3), 歌星名 (4), 優先 (5), 歌星種類 (6), "
        "歌曲種類 (7), 音量 (15), 聲道 (16)\n";
    const std::string seeSet = "說明: songdisk-cli help set\n";
    const std::string seeList = "說明: songdisk-cli help list\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Each case is a usage error and must print exactly this text on standard error. The message
    // names the allowed values and ends with the help to read, general or per command.
    const Case cases[] = {
        {{}, "error: 沒有指定命令; " + commands},
        {{"bogus"}, "error: 沒有 bogus 這個命令; " + commands},
        {{"help", "bogus"}, "error: 沒有 bogus 這個命令; " + commands},
        {{"--bogus", "open"},
         "error: 沒有 --bogus 這個選項; 全域選項: --library DIR, --yes, --no, --format N, "
         "--wait SECONDS, --quiet, --help, --version\n說明: songdisk-cli help\n"},
        {{"--format", "9", "open"},
         "error: --format 須為 0 到 8 的數字, 而非 '9'; 格式列於 songdisk-cli help add-batch\n"
         "說明: songdisk-cli help\n"},
        {{"--format"}, "error: --format 須接 N, 格式 0-8\n說明: songdisk-cli help\n"},
        {{"--yes", "--no", "close"},
         "error: --yes 與 --no 不能同時使用; 請擇一\n說明: songdisk-cli help\n"},
        {{"close", "--yes"},
         "error: --yes 是全域選項: 請放在命令之前 (songdisk-cli --yes close ...)\n"
         "說明: songdisk-cli help close\n"},
        {{"list", "--library", "/media/disk"},
         "error: --library 是全域選項: 請放在命令之前 (songdisk-cli --library /media/disk list "
         "...)\n說明: songdisk-cli help list\n"},
        {{"list", "--format"},
         "error: --format 是全域選項: 請放在命令之前 (songdisk-cli --format N list ...)\n"
         "說明: songdisk-cli help list\n"},
        {{"open", "extra"},
         "error: 多餘的參數 extra; 用法: songdisk-cli open\n說明: songdisk-cli help open\n"},
        {{"set", "101"},
         "error: 缺少 COLUMN; 用法: songdisk-cli set NUMBER COLUMN VALUE\n" + seeSet},
        {{"set", "101", "XYZ", "v"}, "error: 沒有 XYZ 這個欄位; 欄位: " + columns + "\n" + seeSet},
        {{"set", "123456", "歌名", "x"},
         "error: NUMBER 須為 1 到 5 位數字的歌號, 而非 '123456' (101 即 00101)\n" + seeSet},
        {{"set", "1a", "歌名", "x"},
         "error: NUMBER 須為 1 到 5 位數字的歌號, 而非 '1a' (101 即 00101)\n" + seeSet},
        {{"set", "101", "新進", "*"},
         "error: 欄位 新進 是標示: 請用 songdisk-cli toggle 切換; " + settable + seeSet},
        {{"set", "101", "0", "00102"}, "error: 欄位 歌號 不能修改; " + settable + seeSet},
        {{"set", "101", "音量", "16"}, "error: 音量 可為 1-15 或空白, 而非 '16'\n" + seeSet},
        {{"set", "101", "聲道", "中"}, "error: 聲道 可為 左, 右 或空白, 而非 '中'\n" + seeSet},
        {{"set", "101", "優先", "0"}, "error: 優先 可為 1-9 或空白, 而非 '0'\n" + seeSet},
        {{"set", "101", "歌曲種類", "10"},
         "error: 歌曲種類 沒有 '10' 這個歌曲種類; 歌曲種類: 1 國語, 2 台語, 3 粵語, "
         "4 英語, 5 其他, 6 日語, 7 客語, 8 越語, 9 兒歌\n" +
             seeSet},
        {{"set", "101", "歌星種類", ""},
         "error: 歌星種類 沒有 '' 這個歌星種類; 歌星種類: 1 男歌手, 2 女歌手, "
         "3 團體歌手, 4 外語歌手, 5 其他, 6 雙人對唱\n" +
             seeSet},
        {{"toggle", "101", "歌名"},
         "error: 欄位 歌名 不是標示; 標示: 新進 (9), 流行 (11), 最愛 (12), 懷舊 (13), "
         "經典 (14), 選擇 (17), 刪 (18)\n說明: songdisk-cli help toggle\n"},
        {{"list", "--bogus"},
         "error: list 沒有 --bogus 這個選項; 選項: --new, --special-deleted, --selected, "
         "--hide-special-deleted, --search, --class, --favourite, --range, --sort, --display, "
         "--header, --json, --help (以 - 開頭的值請放在 -- 之後)\n" +
             seeList},
        {{"list", "--search"}, "error: --search 須接 TEXT\n" + seeList},
        {{"list", "--range", "101"},
         "error: --range 須接 FIRST LAST; 用法: songdisk-cli list [OPTIONS]\n" + seeList},
        {{"list", "--sort", "name:3"},
         "error: name 的排序狀態須為 1 (分組), 2 (排序) 或 0 (歌庫順序), 而非 '3'\n" + seeList},
        {{"list", "--sort", "year:1"},
         "error: 沒有 'year' 這個排序鍵; 排序鍵: name, singer, class, 寫成 KEY:STATE (name:1)\n" +
             seeList},
        {{"list", "--favourite", "5"},
         "error: --favourite 須為 0 到 4 的數字, 而非 '5'\n" + seeList},
        {{"list", "--header", "--json"},
         "error: --header 與 --json 不能同時使用: JSON 的每行已有欄位名稱\n" + seeList},
        {{"select", "all"},
         "error: 沒有 all 這個動作; select 可為 clear 或 invert\n說明: songdisk-cli help select\n"},
        {{"add", "a.mpg", "--singer-class", "7"},
         "error: --singer-class 沒有 '7' 這個歌星種類; 歌星種類: 1 男歌手, "
         "2 女歌手, 3 團體歌手, 4 外語歌手, 5 其他, 6 雙人對唱\n說明: songdisk-cli help add\n"},
        {{"add", "a.mpg", "--words", "12"},
         "error: --words 須為 1 到 11 的數字, 而非 '12'\n說明: songdisk-cli help add\n"},
        {{"singers", "--display"},
         "error: --display 須與 --json 一起使用; 沒有 --json 時, 歌手依選單的樣子顯示\n"
         "說明: songdisk-cli help singers\n"},
    };
    // Usage is checked before the library: the directory named need not exist, and is not
    // made.
    const fs::path lib = dir / "lib";
    // Every case is run against a library directory that does not exist. Each must exit 2 with
    // nothing on standard output.
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--library", lib.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(Run(args), (Result{2, "", c.err}));
    }
    // Usage errors are found before the library is touched, so the directory is never created.
    EXPECT_FALSE(fs::exists(lib));
}

}  // namespace
}  // namespace songdisk
