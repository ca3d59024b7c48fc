// The operator's choices: the file setting.ini in the library root and their values in memory.
//
// setting.ini is a Windows INI file in Big5 with CR LF line ends. Sections and keys compare
// without letter case. A missing file or key, and a value the key does not accept, read as the
// key's default. Writing changes only the line of the key written (or adds one), leaving every
// other byte of the file as it was, and replaces the file as one step.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/texts.h"

namespace songdisk {

inline constexpr std::string_view kSettingsName = "setting.ini";

inline constexpr std::string_view kBasicSection = "Basic Setting";
inline constexpr std::string_view kReportSection = "Report Rule";
inline constexpr std::string_view kZrSection = "Zr Setting";
inline constexpr std::string_view kCbookSection = "Cbook Setting";

// The two ZR mode files that the first start creates empty in the list directory.
inline constexpr std::string_view kOkModeName = "OKMODE.zrx";
inline constexpr std::string_view kRandPlayName = "RandPlay.zrx";

// Every key of setting.ini, named after it; the initial values are the defaults. Booleans are
// true when the stored text is "yes" (FirstTime: when it is anything but "no"). Texts are Big5.
struct Settings {
    // Basic Setting
    int language = 0;            // 0 Big5, 1 English
    int pingYing = 0;            // 0 注音, 1 QJ拼音法, 2 漢語拼音
    int songNameFormat = 0;      // format code 0..8 (see FormatItemFromCode)
    int defaultSongVolumn = -1;  // -1 nothing chosen, 0 blank, 1..15
    // Chooser item indexes, -1 nothing chosen: 0..2 folder levels (items 0..3), 3 file name of
    // the folder form (items 0..4), 4..7 parts of the file form (items 0..4).
    std::array<int, 8> selfDefine = {-1, -1, -1, -1, -1, -1, -1, -1};
    bool isSameSongNameBeSameSong = false;
    bool isBatchAddIncludeWarningSong = true;
    bool firstTime = true;

    // Report Rule
    bool isMainLanguageContinue = true;
    bool isOtherReportContinue = true;
    bool isOutputWithPingYing = false;
    bool isSingerReportContinue = true;
    bool isSingerClassifiedByLanguage = false;
    bool isOutputSpecialDeleteSong = false;
    int singerNameBackground = 0;
    int singerOutputRowStyle = 0;
    int songReportLeadFontSize = 24;  // font sizes: 14, 16, .., 28 only
    int songReportNormalFontSize = 20;
    int songReportSongNumPerPage = 50;
    int singerReportLeadFontSize = 18;
    int singerReportNormalFontSize = 14;
    int singerMaleColor = 0;
    int singerFemaleColor = 0;
    int singerGroupColor = 0;
    int singerForeignColor = 0;
    int singerDoubleColor = 0;
    int singerOtherColor = 0;

    // Zr Setting
    bool zrPinYinIncludeJpn = true;
    bool zrPinYinIncludeChi = true;
    bool zrPinYinIncludeEng = false;
    std::string zrSelectedSongPlayMode = "REPLAY";  // "LIST", "RANDOM" or "REPLAY"

    // Cbook Setting
    bool cbookEnable = false;
    std::string cbookPassword;      // as stored (enciphered)
    long long cbookLastUpdate = 0;  // packed file date and time

    bool operator==(const Settings&) const = default;
};

// The settings held by an INI text.
Settings ParseSettings(std::string_view iniText);
// The settings of the file; a file that is missing or cannot be read gives the defaults.
Settings LoadSettings(const std::filesystem::path& iniPath);

// What a settings text holds that the program cannot take: a line that is neither a section,
// a key nor a comment, and a known key whose value its rule does not accept (the default is
// used instead). Lines are counted from 1; texts are the file's own bytes.
struct SettingProblem {
    std::size_t line = 0;
    std::string section;  // empty for an unreadable line
    std::string key;
    std::string text;  // the line, or the value not accepted
    bool unreadable = false;
};
std::vector<SettingProblem> SettingsProblems(std::string_view iniText);

// Every key of the four sections in the order of the file's sections, one
// "Section/Key=value" a line, the value in its stored form (booleans "yes"/"no").
std::vector<std::string> SettingsListing(const Settings& settings);

// The first-start step: unless FirstTime is "no", writes FirstTime=no to root/setting.ini and
// then creates the empty files 000/OKMODE.zrx and 000/RandPlay.zrx under root, replacing any
// that exist. False when a write fails (the step is then done again at the next start).
[[nodiscard]] bool MarkFirstStart(const std::filesystem::path& root, Settings& settings);

// ---- The basic settings page ----

// SongNameFormat: the stored code of each item of the format radio group, by position. The
// second item stores 8, the items from the third on their position - 1. Out of range: -1.
int CodeFromFormatItem(int item);
int FormatItemFromCode(int code);

inline constexpr int kCustomFolderFormItem = 7;
inline constexpr int kCustomFileFormItem = 8;

// The controls of the basic page: radio positions, chooser indexes (-1 empty) and boxes.
struct BasicPage {
    int language = 0;
    int pingYing = 0;
    int formatItem = 0;  // position in the format radio group
    int defaultSongVolumn = -1;
    std::array<int, 8> selfDefine = {-1, -1, -1, -1, -1, -1, -1, -1};
    bool sameNameIsSameSong = false;   // "歌名相同但不同歌手演唱時視為相同歌曲"
    bool excludeWarningSongs = false;  // "批量加歌時排除警示歌曲(不加入)"

    bool operator==(const BasicPage&) const = default;
};

// The page as loaded from the settings; BasicPage{} is the page after "回復預設值".
BasicPage BasicPageFrom(const Settings& settings);

// The error of a wrong custom form, when the chosen format is one of the two custom forms.
// In both forms an empty chooser counts as "(無)".
std::optional<Txt> CustomFormError(const BasicPage& page);

// Writes the page's keys to the INI file in one replacement of the file and sets them in
// settings. The custom forms are not checked here (CustomFormError). False, with settings and
// the file unchanged, when the file cannot be read or written.
[[nodiscard]] bool ApplyBasicPage(const std::filesystem::path& iniPath, const BasicPage& page,
                                  Settings& settings);

// ---- INI access ----

// The values of one INI text. Section and key names compare without letter case; when a key
// occurs more than once in a section (or in sections of the same name), the last one counts.
// Values are trimmed of surrounding blanks, otherwise the bytes of the file.
class IniText {
public:
    explicit IniText(std::string_view bytes);
    ~IniText();
    IniText(const IniText&) = delete;
    IniText& operator=(const IniText&) = delete;

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

struct IniEntry {
    std::string_view key;
    std::string_view value;
};

// The INI text with the given keys of one section set: the line of an existing key is
// replaced by "key=value", a missing key is added after the last key line of its section, a
// missing section is added at the end. New lines end in CR LF; every other byte stays. Nothing
// when a name or value cannot be stored (empty or malformed names, line breaks, NUL bytes).
std::optional<std::string> WithIniValues(std::string_view iniText, std::string_view section,
                                         std::span<const IniEntry> entries);

// Sets keys of one section in the file (created when missing) as WithIniValues does, replacing
// the file as one step. False, with the file unchanged, when it cannot be read or written or
// the values cannot be stored.
[[nodiscard]] bool WriteSettings(const std::filesystem::path& iniPath, std::string_view section,
                                 std::span<const IniEntry> entries);
[[nodiscard]] bool WriteSetting(const std::filesystem::path& iniPath, std::string_view section,
                                std::string_view key, std::string_view value);

}  // namespace songdisk
