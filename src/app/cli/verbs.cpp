/*
 * Holds the table of every songdisk-cli command and the lookups built on it. MakeVerbs builds it
 * once, and Verbs hands it out as a static. FindVerb, VerbNames and Synopsis only read it:
 * FindVerb picks the command named on the command line, VerbNames lists the command names, and
 * Synopsis writes one command's usage line from its parameters. Param::ValueCount tells how many
 * values follow an option, counted from the option's space-separated value names.
 */
#include "app/cli/verbs.h"

namespace songdisk::cli {

// A positional always counts 1 here, whatever its many flag. For an option, each space in values
// adds one to the count, so "FIRST LAST" gives 2 and "TEXT" gives 1. A flag, whose values are
// empty, takes 0. The value names must be separated by single spaces, or the count comes out too
// high.
std::size_t Param::ValueCount() const {
    if (!IsOption()) return 1;
    if (values.empty()) return 0;
    std::size_t n = 1;
    for (char c : values)
        if (c == ' ') ++n;
    return n;
}

namespace {

// The song-number positional shared by set and toggle. The trailing true is Param::required, so
// both commands refuse to run without it.
const Param kNumber{"NUMBER", "", "song number, 1 to 5 digits (101 is 00101)", true};

// Builds one Verb per command in the help's order. Each row gives its fields in Verb's declaration
// order: name, summary, about lines, params, topics, examples and handler. Params brace-initialise
// as name, values, help, required, many. So {"--sort", "KEY:STATE", ..., false, true} is a
// repeatable option, and add-batch's PATH is an optional positional taking any number of values. A
// command with no parameters or topics gives empty braces.
std::vector<Verb> MakeVerbs() {
    // In each params list the positionals come first in their order. Synopsis and the parser rely
    // on that order for the positionals; the options follow them.
    return {
        {"init",
         "create an empty library in DIR",
         {"Writes an empty song.qj2, the directory 000 and the singer.bin shipped with the",
          "program; refuses a directory that already holds song.qj2. The only command that",
          "creates the library directory."},
         {},
         {},
         {"songdisk-cli --library /media/disk init"},
         CmdInit},
        {"check",
         "convert older catalogue files and run the load check of song.qj2",
         {"Exit 0 when the check passes."},
         {},
         {},
         {"songdisk-cli --library /media/disk check"},
         CmdCheck},
        {"dump",
         "print the catalogue as stored, one record a line, 18 fields tab-separated",
         {"Reads song.qj2 without the start-up and writes nothing."},
         {},
         {},
         {"songdisk-cli --library /media/disk dump"},
         CmdDump},
        {"open",
         "run the start-up; print the number of songs and of singers",
         {"Prints \"songs: N\" and \"singers: M\"."},
         {},
         {},
         {"songdisk-cli --library /media/disk open"},
         CmdOpen},
        {"list",
         "print the songs the grid shows, in its order",
         {"One song a line: the 19 grid columns tab-separated, in their stored forms (class",
          "codes, volume as a hexadecimal digit, channel 0/1) unless --display is given."},
         {
             {"--new", "", "only the songs marked 新進"},
             {"--special-deleted", "", "only the songs marked 特刪"},
             {"--selected", "", "only the songs marked 選擇"},
             {"--hide-special-deleted", "", "leave out the songs marked 特刪"},
             {"--search", "TEXT",
              "only the songs whose number, name or singer holds TEXT (any case)"},
             {"--class", "CLASS", "only the songs of a song class, by name or code"},
             {"--favourite", "N",
              "only the songs of a mark: 0 none, 1 流行, 2 最愛, 3 懷舊, 4 經典"},
             {"--range", "FIRST LAST", "the songs numbered FIRST to LAST, instead of the filters"},
             {"--sort", "KEY:STATE", "press a sort key until it reaches STATE (may be repeated)",
              false, true},
             {"--display", "", "the display forms: class names, volume 1-15, 左/右"},
             {"--header", "", "first a line of the 19 column headers"},
             {"--json", "", "one JSON object a line, keyed by the column headers"},
         },
         {Topic::Columns, Topic::SongClasses, Topic::SortKeys},
         {"songdisk-cli list --class 國語 --sort name:2 --display",
          "songdisk-cli list --range 101 200 --json"},
         CmdList},
        {"set",
         "change one cell as editing it in the grid does",
         {"The same checks and messages as the grid, and the same writes to the catalogue, the",
          "list files and the media file name."},
         {
             kNumber,
             {"COLUMN", "", "the column, by its header or its number", true},
             {"VALUE", "", "the new value (an empty text for the empty item)", true},
         },
         {Topic::Columns, Topic::SetValues, Topic::SingerClasses, Topic::SongClasses},
         {"songdisk-cli set 101 歌名 月亮代表我的心", "songdisk-cli set 101 歌星種類 女歌手",
          "songdisk-cli set 101 15 12", "songdisk-cli set 101 聲道 ''"},
         CmdSet},
        {"toggle",
         "toggle a mark of a song as a click in the grid does",
         {"A set mark is cleared, a clear one set; the mark lists follow."},
         {
             kNumber,
             {"COLUMN", "", "the mark, by its header or its number", true},
         },
         {Topic::Marks},
         {"songdisk-cli toggle 101 新進", "songdisk-cli toggle 101 12"},
         CmdToggle},
        {"select",
         "clear or invert the selection marks (選擇) of every song",
         {"\"clear\" is 清除選擇, \"invert\" 反向選擇; autolist.txt follows."},
         {{"ACTION", "", "clear or invert", true}},
         {},
         {"songdisk-cli select invert"},
         CmdSelect},
        {"add",
         "add one song as the add form's 新增 does",
         {"The fields left out are computed from the name as the form computes them."},
         {
             {"FILE", "", "the media file of the song", true},
             {"--name", "NAME", "the song name"},
             {"--singer", "SINGER", "the singer; several singers separated by spaces"},
             {"--singer-class", "CLASS", "singer class, by name or code"},
             {"--class", "CLASS", "song class, by name or code"},
             {"--words", "W", "word count 1-11 (11: more than ten)"},
             {"--strokes", "S", "stroke count 0-99"},
             {"--phonetic", "P",
              "phonetic code: letters only, upper-cased, at most 10 (others are dropped)"},
             {"--fuzzy", "", "歌名模糊比對: show similar names first and ask whether to add"},
         },
         {Topic::SingerClasses, Topic::SongClasses},
         {"songdisk-cli add /media/春風.mpg --name 春風 --singer 張三 --singer-class 男歌手 "
          "--class 國語"},
         CmdAdd},
        {"add-batch",
         "add songs as 批量 does, reading each song out of its file's path",
         {"Prints the result dialog's text when it would open, else the status line.",
          "Exit 4 when some songs were added and others failed; 1 when none was added."},
         {{"PATH", "", "the media files; under formats 5 and 6 one folder", false, true}},
         {Topic::Formats},
         {"songdisk-cli --format 1 add-batch /media/春風_張三_男_國語.mpg",
          "songdisk-cli --format 5 add-batch /media/國語"},
         CmdAddBatch},
        {"mkdirs",
         "make the 500 blank directories of a new library disk on DIR",
         {"建立500個空白目錄: DIR stands for the folder chosen; 000/000.jpg is the library's",
          "song.bin."},
         {{"DIR", "", "the directory to make them in", true}},
         {},
         {"songdisk-cli --library /media/disk mkdirs /media/newdisk"},
         CmdMkdirs},
        {"text",
         "print the strokes, word counts, phonetic and kana codes of a name",
         {"Needs no catalogue nor library directory: the phonetic table is that of the",
          "library's singer.bin, else of the one shipped with the program."},
         {{"TEXT", "", "the name", true}},
         {},
         {"songdisk-cli text 月亮代表我的心"},
         CmdText},
        {"parse-name",
         "print what the file-name parser reads out of a path",
         {"Prints name, singer, singer-class, song-class and recognised (yes/no), under the",
          "format of setting.ini or --format."},
         {{"PATH", "", "the path of a media file", true}},
         {Topic::Formats},
         {"songdisk-cli --format 1 parse-name /media/春風_張三_男_國語.mpg"},
         CmdParseName},
        {"settings",
         "print the settings in effect, one Section/Key=value a line",
         {},
         {},
         {},
         {"songdisk-cli --library /media/disk settings"},
         CmdSettings},
        {"singers",
         "print the singer picker, top first",
         {"One entry a line, \"name(class)\"; --json gives the singer's name and classes."},
         {
             {"--json", "", "one JSON object a line: 歌星名, 歌星種類, 歌曲種類"},
             {"--display", "", "with --json: class names instead of codes"},
         },
         {},
         {"songdisk-cli singers --json --display"},
         CmdSingers},
        {"clear-new",
         "清除新進歌曲標示: clear the 新進 mark of every song",
         {"Asks first (answer with --yes or --no). M51.txt and 3M3.txt follow at once."},
         {},
         {},
         {"songdisk-cli --yes clear-new"},
         CmdClearNew},
        {"clear-priority",
         "清除歌星優先標示: clear the 優先 of every song and singer",
         {"Asks first. The singer lists are written again in their order without priorities."},
         {},
         {},
         {"songdisk-cli --yes clear-priority"},
         CmdClearPriority},
        {"regen-phonetic",
         "重新產生拼音: compute the 拼音 of every song again",
         {"By setting.ini's phonetic method (PingYing); 日語 songs get their kana code",
          "whatever the method. The phonetic list file follows."},
         {},
         {},
         {"songdisk-cli regen-phonetic"},
         CmdRegenPhonetic},
        {"regen-strokes",
         "重新產生歌曲筆劃: compute the 筆劃 of every song name again",
         {"The word counts and the list files are left as they are."},
         {},
         {},
         {"songdisk-cli regen-strokes"},
         CmdRegenStrokes},
        {"rejudge-duets",
         "重新判斷雙人對唱歌曲: make songs by two singers duets (歌星種類 6)",
         {"Singers joined by a full-width blank, \"&\", \"+\" or a blank make a duet, unless the",
          "singer is foreign (外語歌手), the song Japanese (日語) or the singer field ASCII only.",
          "No song stops being a duet."},
         {},
         {},
         {"songdisk-cli rejudge-duets"},
         CmdRejudgeDuets},
        {"reset-volume",
         "重設所有歌曲音量為預設值: give every song the default volume",
         {"Asks first. The default is setting.ini's DefaultSongVolumn (none when -1 or 0); every",
          "media file is renamed to carry the new level once the catalogue holds it."},
         {},
         {},
         {"songdisk-cli --yes reset-volume"},
         CmdResetVolume},
        {"clear-ranking",
         "清除點歌排行榜: delete 000/SongTop.zrx, the ZR jukebox's request ranking",
         {"Shows nothing; a missing file is no error."},
         {},
         {},
         {"songdisk-cli clear-ranking"},
         CmdClearRanking},
        {"export-new",
         "匯出新歌: copy the songs marked 新進 beside FILE, with FILE as their catalogue",
         {"Each media file goes to FILE's directory/DDD under its own name; FILE is a catalogue",
          "of the songs copied, in the song.qj2 form, keeping their numbers. Exit 4 when some",
          "songs were exported and others failed."},
         {{"FILE", "", "the catalogue file to write (the save dialog's choice)", true}},
         {},
         {"songdisk-cli export-new /media/usb/new.txt"},
         CmdExportNew},
        {"export-range",
         "依範圍匯出歌曲: copy the songs numbered FIRST to LAST into DIR by name",
         {"Each media file is copied as 歌名_歌星名_歌星種類_歌曲種類.ext (春風_張三_男歌手_國語.mpg).",
          "FIRST and LAST are the range dialog's texts as typed (up to 5 digits): a number not",
          "in the catalogue starts at the next song, or ends at the one before. Exit 4 when some",
          "songs were exported and others failed."},
         {
             {"FIRST", "", "the first song number, 1 to 5 digits", true},
             {"LAST", "", "the last song number, 1 to 5 digits", true},
             {"DIR", "", "the folder to copy into (the folder chooser's choice)", true},
         },
         {},
         {"songdisk-cli export-range 101 250 /media/usb/songs"},
         CmdExportRange},
        {"close",
         "ask the closing questions of the program and do what they ask",
         {"Answer the questions with --yes or --no."},
         {},
         {},
         {"songdisk-cli --no close"},
         CmdClose},
    };
}

}  // namespace

// The function-local static is built on the first call only, and that initialisation is
// thread-safe under C++11. The returned reference stays valid for the rest of the program.
const std::vector<Verb>& Verbs() {
    static const std::vector<Verb> verbs = MakeVerbs();
    return verbs;
}

// Linear, case-sensitive exact match over the table. The first row with that name wins, and an
// unknown name gives nullptr.
const Verb* FindVerb(std::string_view name) {
    for (const Verb& v : Verbs())
        if (v.name == name) return &v;
    return nullptr;
}

// Joins the names in table order with ", ", without a separator before the first one. An empty
// table would give an empty string.
std::string VerbNames() {
    std::string names;
    for (const Verb& v : Verbs()) names += (names.empty() ? "" : ", ") + v.name;
    return names;
}

// Writes "[OPTIONS]" once when any parameter is an option, then each positional in table order.
// Options come first even when they follow the positionals in params. A positional with many gets
// "..." and an optional one gets brackets. Thus add gives "songdisk-cli add [OPTIONS] FILE",
// add-batch gives "songdisk-cli add-batch [PATH...]", and init gives just "songdisk-cli init".
std::string Synopsis(const Verb& verb) {
    std::string s = "songdisk-cli " + verb.name;
    bool options = false;
    // An option anywhere in the list sets the flag; once true, the || keeps it true for the
    // remaining parameters.
    for (const Param& p : verb.params) options = options || p.IsOption();
    if (options) s += " [OPTIONS]";
    for (const Param& p : verb.params) {
        if (p.IsOption()) continue;
        std::string shown = p.name + (p.many ? "..." : "");
        s += " " + (p.required ? shown : "[" + shown + "]");
    }
    return s;
}

}  // namespace songdisk::cli
