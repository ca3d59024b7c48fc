/*
 * Reads, checks, lists and writes the settings file, an INI text, through the one table kKeys.
 * Each entry gives a key's section, its rule, an accessor to its Settings member and, for
 * integers, a range. ParseSettings starts from defaults and lets ReadKey set each key whose text
 * its rule accepts. SettingsProblems reports lines that are malformed or whose values a rule
 * refuses, and ApplyBasicPage proves each basic key reads back as written before saving. Page
 * format items and stored format codes convert both ways.
 */
#include "catalogue/settings.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <variant>

#include "platform/files.h"
#include "text/big5.h"
#include "text/lines.h"

namespace songdisk {

namespace {

// How a key's stored text becomes its value. A text the rule does not accept leaves the
// default in place.
enum class Rule {
    Yes,       // true only for "yes"
    NotNo,     // true for anything but "no"
    Integer,   // an integer between min and max
    FontSize,  // "14", "16", .. "28"
    PlayMode,  // "LIST", "RANDOM" or "REPLAY"
    Text,      // taken as stored
};

using Field = std::variant<bool*, int*, long long*, std::string*>;

// The accessor hands out a pointer into whatever Settings it is given, so the one constant table
// serves every Settings object; min and max matter only to Rule::Integer.
struct KeySpec {
    std::string_view section;
    std::string_view key;
    Rule rule;
    Field (*field)(Settings&);
    // Without an explicit range, an integer key is limited to the int range.
    long long min = INT_MIN;
    long long max = INT_MAX;
};

// A captureless lambda converts to a plain function pointer, which lets the table be constexpr.
#define FIELD(member) [](Settings& s) -> Field { return &s.member; }

// Every key, in the order of the file's sections.
constexpr KeySpec kKeys[] = {
    {kBasicSection, "Language", Rule::Integer, FIELD(language), 0, 1},
    {kBasicSection, "PingYing", Rule::Integer, FIELD(pingYing), 0, 2},
    {kBasicSection, "SongNameFormat", Rule::Integer, FIELD(songNameFormat), 0, 8},
    {kBasicSection, "DefaultSongVolumn", Rule::Integer, FIELD(defaultSongVolumn), -1, 15},
    {kBasicSection, "SelfDefine1", Rule::Integer, FIELD(selfDefine[0]), -1, 3},
    {kBasicSection, "SelfDefine2", Rule::Integer, FIELD(selfDefine[1]), -1, 3},
    {kBasicSection, "SelfDefine3", Rule::Integer, FIELD(selfDefine[2]), -1, 3},
    {kBasicSection, "SelfDefine4", Rule::Integer, FIELD(selfDefine[3]), -1, 4},
    {kBasicSection, "SelfDefine5", Rule::Integer, FIELD(selfDefine[4]), -1, 4},
    {kBasicSection, "SelfDefine6", Rule::Integer, FIELD(selfDefine[5]), -1, 4},
    {kBasicSection, "SelfDefine7", Rule::Integer, FIELD(selfDefine[6]), -1, 4},
    {kBasicSection, "SelfDefine8", Rule::Integer, FIELD(selfDefine[7]), -1, 4},
    {kBasicSection, "IsSameSongNameBeSameSong", Rule::Yes, FIELD(isSameSongNameBeSameSong)},
    {kBasicSection, "IsBatchAddIncludeWarningSong", Rule::Yes, FIELD(isBatchAddIncludeWarningSong)},
    {kBasicSection, "FirstTime", Rule::NotNo, FIELD(firstTime)},

    {kReportSection, "IsMainLanguageContinue", Rule::Yes, FIELD(isMainLanguageContinue)},
    {kReportSection, "IsOtherReportContinue", Rule::Yes, FIELD(isOtherReportContinue)},
    {kReportSection, "IsOutputWithPingYing", Rule::Yes, FIELD(isOutputWithPingYing)},
    {kReportSection, "IsSingerReportContinue", Rule::Yes, FIELD(isSingerReportContinue)},
    {kReportSection, "IsSingerClassifiedByLanguage", Rule::Yes,
     FIELD(isSingerClassifiedByLanguage)},
    {kReportSection, "IsOutputSpecialDeleteSong", Rule::Yes, FIELD(isOutputSpecialDeleteSong)},
    {kReportSection, "SingerNameBackground", Rule::Integer, FIELD(singerNameBackground)},
    {kReportSection, "SingerOutputRowStyle", Rule::Integer, FIELD(singerOutputRowStyle)},
    {kReportSection, "SongReportLeadFontSize", Rule::FontSize, FIELD(songReportLeadFontSize)},
    {kReportSection, "SongReportNormalFontSize", Rule::FontSize, FIELD(songReportNormalFontSize)},
    // A page holds at least one song.
    {kReportSection, "SongReportSongNumPerPage", Rule::Integer, FIELD(songReportSongNumPerPage), 1,
     INT_MAX},
    {kReportSection, "SingerReportLeadFontSize", Rule::FontSize, FIELD(singerReportLeadFontSize)},
    {kReportSection, "SingerReportNormalFontSize", Rule::FontSize,
     FIELD(singerReportNormalFontSize)},
    {kReportSection, "SingerMaleColor", Rule::Integer, FIELD(singerMaleColor)},
    {kReportSection, "SingerFemaleColor", Rule::Integer, FIELD(singerFemaleColor)},
    {kReportSection, "SingerGroupColor", Rule::Integer, FIELD(singerGroupColor)},
    {kReportSection, "SingerForeignColor", Rule::Integer, FIELD(singerForeignColor)},
    {kReportSection, "SingerDoubleColor", Rule::Integer, FIELD(singerDoubleColor)},
    {kReportSection, "SingerOtherColor", Rule::Integer, FIELD(singerOtherColor)},

    {kZrSection, "ZrPinYinIncludeJpn", Rule::Yes, FIELD(zrPinYinIncludeJpn)},
    {kZrSection, "ZrPinYinIncludeChi", Rule::Yes, FIELD(zrPinYinIncludeChi)},
    {kZrSection, "ZrPinYinIncludeEng", Rule::Yes, FIELD(zrPinYinIncludeEng)},
    {kZrSection, "ZrSelectedSongPlayMode", Rule::PlayMode, FIELD(zrSelectedSongPlayMode)},

    {kCbookSection, "Enable", Rule::Yes, FIELD(cbookEnable)},
    {kCbookSection, "Password", Rule::Text, FIELD(cbookPassword)},
    {kCbookSection, "LastUpdate", Rule::Integer, FIELD(cbookLastUpdate), LLONG_MIN, LLONG_MAX},
};

#undef FIELD

// These are matched as exact texts before any parse, so a text such as 014 is refused.
constexpr std::string_view kFontSizes[] = {"14", "16", "18", "20", "22", "24", "26", "28"};
constexpr std::string_view kPlayModes[] = {"LIST", "RANDOM", "REPLAY"};

template <std::size_t N>
bool OneOf(std::string_view text, const std::string_view (&texts)[N]) {
    // The match is byte-exact and case-sensitive: RANDOM is accepted, random is not.
    return std::find(std::begin(texts), std::end(texts), text) != std::end(texts);
}

// Writes only to int and long long members; a bool or string alternative is left untouched.
// Callers check the range first.
void SetInteger(Field field, long long value) {
    if (int** i = std::get_if<int*>(&field)) **i = static_cast<int>(value);
    if (long long** l = std::get_if<long long*>(&field)) **l = value;
}

// Sets the key's value from its stored text, when the key accepts the text.
void ReadKey(const KeySpec& spec, std::string_view text, Settings& settings) {
    // std::get throws std::bad_variant_access if a key's rule does not match its member's type.
    const Field field = spec.field(settings);
    long long value = 0;
    switch (spec.rule) {
        // Any text other than exactly yes, even Yes, stores false.
        case Rule::Yes:
            *std::get<bool*>(field) = text == "yes";
            break;
        // Any text other than exactly no stores true, an empty one included.
        case Rule::NotNo:
            *std::get<bool*>(field) = text != "no";
            break;
        case Rule::Integer:
            // A text that does not parse, or lies outside min..max, leaves the member as it was;
            // for DefaultSongVolumn, 16 is refused and -1 is taken.
            if (ParseInteger(text, value) && value >= spec.min && value <= spec.max)
                SetInteger(field, value);
            break;
        case Rule::FontSize:
            // The member receives the number: 18 stores 18.
            if (OneOf(text, kFontSizes) && ParseInteger(text, value)) SetInteger(field, value);
            break;
        case Rule::PlayMode:
            if (OneOf(text, kPlayModes)) *std::get<std::string*>(field) = std::string(text);
            break;
        case Rule::Text:
            *std::get<std::string*>(field) = std::string(text);
            break;
    }
}

// The stored text of the key's value.
std::string StoredText(const KeySpec& spec, const Settings& settings) {
    Settings copy = settings;  // the accessors hand out pointers into a Settings
    struct Format {
        // Bools are written as yes or no, the two texts that the Yes and NotNo rules read back to
        // the same value.
        std::string operator()(bool* b) const { return *b ? "yes" : "no"; }
        std::string operator()(int* i) const { return std::to_string(*i); }
        std::string operator()(long long* l) const { return std::to_string(*l); }
        std::string operator()(std::string* s) const { return *s; }
    };
    return std::visit(Format{}, spec.field(copy));
}

// The Basic Setting keys that the basic page writes: all but FirstTime.
bool IsBasicPageKey(const KeySpec& spec) {
    // FirstTime is written by MarkFirstStart instead.
    return spec.section == kBasicSection && spec.key != "FirstTime";
}

// The chooser shows an item other than "(無)" (item 0); an empty chooser (-1) shows none.
bool ShowsPart(int index) {
    return index > 0;
}

// Compares every pair, but only items a chooser shows count: {2, 0, 0} has no repeat, while {2, 3,
// 2} has one.
bool HasRepeatedPart(const int* first, const int* last) {
    for (const int* a = first; a != last; ++a)
        for (const int* b = a + 1; b != last; ++b)
            if (ShowsPart(*a) && *a == *b) return true;
    return false;
}

}  // namespace

// Keys absent from the text keep their defaults.
Settings ParseSettings(std::string_view iniText) {
    const IniText ini(iniText);
    Settings settings;
    for (const KeySpec& spec : kKeys)
        if (const std::optional<std::string> text = ini.Value(spec.section, spec.key))
            ReadKey(spec, *text, settings);
    return settings;
}

namespace {

// Used to match section and key names without regard to ASCII case.
std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// True when the key's rule takes the stored text as it stands.
bool Accepts(const KeySpec& spec, std::string_view text) {
    // Stricter than ReadKey for flags: only yes and no pass, though ReadKey reads any text. Font
    // sizes and play modes must match their lists exactly.
    long long value = 0;
    switch (spec.rule) {
        case Rule::Yes:
        case Rule::NotNo:
            return text == "yes" || text == "no";
        case Rule::Integer:
            return ParseInteger(text, value) && value >= spec.min && value <= spec.max;
        case Rule::FontSize:
            return OneOf(text, kFontSizes);
        case Rule::PlayMode:
            return OneOf(text, kPlayModes);
        case Rule::Text:
            return true;
    }
    // Reached only for a rule value outside the enumeration.
    return true;
}

}  // namespace

std::vector<SettingProblem> SettingsProblems(std::string_view iniText) {
    std::vector<SettingProblem> problems;
    std::string section;
    std::size_t number = 0;
    // number counts every line, blank and comment lines too, so it is the 1-based line of the
    // file.
    for (const std::string& raw : SplitLines(iniText)) {
        ++number;
        const std::string line = TrimBlanks(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        // The name inside the brackets is trimmed, so [ Name ] gives Name; it stays in force until
        // the next header.
        if (line.front() == '[' && line.back() == ']') {
            section = TrimBlanks(line.substr(1, line.size() - 2));
            continue;
        }
        const std::size_t eq = line.find('=');
        // A line without =, or with nothing before it, is reported with no section or key, the
        // untrimmed line and true; a refused value below carries false.
        if (eq == std::string::npos || eq == 0) {
            problems.push_back({number, {}, {}, raw, true});
            continue;
        }
        const std::string key = TrimBlanks(line.substr(0, eq));
        const std::string value = TrimBlanks(line.substr(eq + 1));
        // Sections and keys match without regard to ASCII case. An unknown key is no problem, and
        // only the first matching entry is tested.
        for (const KeySpec& spec : kKeys) {
            if (AsciiLower(spec.section) != AsciiLower(section) ||
                AsciiLower(spec.key) != AsciiLower(key))
                continue;
            if (!Accepts(spec, value)) problems.push_back({number, section, key, value, false});
            break;
        }
    }
    return problems;
}

// A missing or unreadable file gives all defaults.
Settings LoadSettings(const std::filesystem::path& iniPath) {
    const std::optional<std::string> text = ReadFile(iniPath);
    return text ? ParseSettings(*text) : Settings{};
}

// Gives one section/key=value line per table entry, in table order, with defaults shown as their
// stored text.
std::vector<std::string> SettingsListing(const Settings& settings) {
    std::vector<std::string> lines;
    lines.reserve(std::size(kKeys));
    for (const KeySpec& spec : kKeys) {
        std::string line(spec.section);
        line.append("/").append(spec.key).append("=").append(StoredText(spec, settings));
        lines.push_back(std::move(line));
    }
    return lines;
}

// If FirstTime is already cleared, there is nothing to do. Otherwise FirstTime=no is saved first,
// the member is cleared, then both list files in 000 are written empty; a failure there returns
// false with FirstTime already stored as no.
bool MarkFirstStart(const std::filesystem::path& root, Settings& settings) {
    if (!settings.firstTime) return true;
    if (!WriteSetting(root / kSettingsName, kBasicSection, "FirstTime", "no")) return false;
    settings.firstTime = false;
    const std::filesystem::path listDir = root / "000";
    return WriteFileAtomic(listDir / kOkModeName, "") &&
           WriteFileAtomic(listDir / kRandPlayName, "");
}

// Page item 1 stands for code 8, and items 2 to 8 for codes 1 to 7, so item 5 gives code 4.
// Anything outside 0..8 gives -1.
int CodeFromFormatItem(int item) {
    if (item < 0 || item > 8) return -1;
    if (item == 0) return 0;
    if (item == 1) return 8;
    return item - 1;
}

// The inverse of CodeFromFormatItem for 0..8: code 8 gives item 1, and code 4 gives item 5.
int FormatItemFromCode(int code) {
    if (code < 0 || code > 8) return -1;
    if (code == 0) return 0;
    if (code == 8) return 1;
    return code + 1;
}

// The page shows the exclusion of warning songs while the file stores their inclusion, hence the
// negation.
BasicPage BasicPageFrom(const Settings& settings) {
    BasicPage page;
    page.language = settings.language;
    page.pingYing = settings.pingYing;
    page.formatItem = FormatItemFromCode(settings.songNameFormat);
    page.defaultSongVolumn = settings.defaultSongVolumn;
    page.selfDefine = settings.selfDefine;
    page.sameNameIsSameSong = settings.isSameSongNameBeSameSong;
    page.excludeWarningSongs = !settings.isBatchAddIncludeWarningSong;
    return page;
}

// Only the two custom form items are checked; every other item passes, and a d[3] of 0 satisfies
// the folder form.
std::optional<Txt> CustomFormError(const BasicPage& page) {
    const std::array<int, 8>& d = page.selfDefine;
    if (page.formatItem == kCustomFolderFormItem) {
        // Levels d[0..2], file name d[3].
        if (d[3] < 0 || HasRepeatedPart(&d[0], &d[3])) return Txt::CustomFolderFormWrong;
    } else if (page.formatItem == kCustomFileFormItem) {
        // Parts d[4..7].
        const bool anyPart = std::any_of(d.begin() + 4, d.end(), ShowsPart);
        // d.data() + d.size() is the end of the array, so d[4..7] are compared.
        if (!anyPart || HasRepeatedPart(&d[4], d.data() + d.size()))
            return Txt::CustomFileFormWrong;
    }
    return std::nullopt;
}

// Works on a copy: settings change only after every key has passed its read-back test and
// WriteSettings has succeeded.
bool ApplyBasicPage(const std::filesystem::path& iniPath, const BasicPage& page,
                    Settings& settings) {
    Settings updated = settings;
    updated.language = page.language;
    updated.pingYing = page.pingYing;
    updated.songNameFormat = CodeFromFormatItem(page.formatItem);
    updated.defaultSongVolumn = page.defaultSongVolumn;
    updated.selfDefine = page.selfDefine;
    updated.isSameSongNameBeSameSong = page.sameNameIsSameSong;
    updated.isBatchAddIncludeWarningSong = !page.excludeWarningSongs;

    std::vector<std::pair<std::string_view, std::string>> values;
    for (const KeySpec& spec : kKeys) {
        if (!IsBasicPageKey(spec)) continue;
        std::string text = StoredText(spec, updated);
        // A value out of its key's range would not read back as written.
        Settings probe;
        // ReadKey refuses an out-of-range text. Format item 9 gives code -1, outside 0..8, so the
        // probe keeps its default and, unless that also prints as -1, the check fails before
        // anything is written.
        ReadKey(spec, text, probe);
        if (StoredText(spec, probe) != text) return false;
        values.emplace_back(spec.key, std::move(text));
    }
    std::vector<IniEntry> entries;
    for (const auto& [key, text] : values) entries.push_back({key, text});
    // A failed write returns false with settings unchanged.
    if (!WriteSettings(iniPath, kBasicSection, entries)) return false;
    settings = updated;
    return true;
}

}  // namespace songdisk
