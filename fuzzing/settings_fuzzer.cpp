// setting.ini as the fuzzer writes it, read by LoadSettings. Every value lies in the range its
// key accepts (anything else reads as the default), and the settings written back with the
// program's own INI writer read back the same.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/settings.h"
#include "fuzz_support.h"

namespace {

using namespace songdisk;
using namespace songdisk::fuzz;

constexpr const char* kTarget = "settings";

struct Range {
    const char* key;
    int Settings::*member;
    int min;
    int max;
};

constexpr Range kRanges[] = {
    {"Language", &Settings::language, 0, 1},
    {"PingYing", &Settings::pingYing, 0, 2},
    {"SongNameFormat", &Settings::songNameFormat, 0, 8},
    {"DefaultSongVolumn", &Settings::defaultSongVolumn, -1, 15},
    {"SongReportSongNumPerPage", &Settings::songReportSongNumPerPage, 1, INT32_MAX},
};

struct FontSize {
    const char* key;
    int Settings::*member;
};

constexpr FontSize kFontSizes[] = {
    {"SongReportLeadFontSize", &Settings::songReportLeadFontSize},
    {"SongReportNormalFontSize", &Settings::songReportNormalFontSize},
    {"SingerReportLeadFontSize", &Settings::singerReportLeadFontSize},
    {"SingerReportNormalFontSize", &Settings::singerReportNormalFontSize},
};

void CheckRanges(const Settings& s) {
    for (const Range& r : kRanges) {
        const int v = s.*r.member;
        if (v < r.min || v > r.max)
            Broken(kTarget, std::string(r.key) + "=" + std::to_string(v) + " out of range");
    }
    for (std::size_t i = 0; i < s.selfDefine.size(); ++i) {
        // Three folder levels take items 0..3; the folder form's file name and the four parts
        // of the file form take items 0..4. -1: nothing chosen.
        const int max = i < 3 ? 3 : 4;
        if (s.selfDefine[i] < -1 || s.selfDefine[i] > max)
            Broken(kTarget, "SelfDefine" + std::to_string(i + 1) + "=" +
                                std::to_string(s.selfDefine[i]) + " out of range");
    }
    for (const FontSize& f : kFontSizes) {
        const int v = s.*f.member;
        if (v < 14 || v > 28 || v % 2 != 0)
            Broken(kTarget, std::string(f.key) + "=" + std::to_string(v) + " is no font size");
    }
    const std::string& mode = s.zrSelectedSongPlayMode;
    if (mode != "LIST" && mode != "RANDOM" && mode != "REPLAY")
        Broken(kTarget, "ZrSelectedSongPlayMode=" + mode);
    if (FormatItemFromCode(s.songNameFormat) < 0)
        Broken(kTarget, "SongNameFormat has no item on the basic page");
}

// The settings that differ from the defaults, written into an empty INI text section by
// section with WithIniValues (a key left out reads as its default).
std::string Written(const Settings& s) {
    struct Line {
        std::string section, key, value;
    };
    const std::vector<std::string> defaults = SettingsListing(Settings{});
    const std::vector<std::string> listing = SettingsListing(s);
    std::vector<Line> lines;
    for (std::size_t i = 0; i < listing.size(); ++i) {
        const std::string& l = listing[i];
        if (i < defaults.size() && l == defaults[i]) continue;
        const std::size_t slash = l.find('/');
        const std::size_t equals = l.find('=', slash);
        lines.push_back(
            {l.substr(0, slash), l.substr(slash + 1, equals - slash - 1), l.substr(equals + 1)});
    }
    std::string text;
    for (std::string_view section : {kBasicSection, kReportSection, kZrSection, kCbookSection}) {
        std::vector<IniEntry> entries;
        for (const Line& l : lines)
            if (l.section == section) entries.push_back({l.key, l.value});
        std::optional<std::string> next = WithIniValues(text, section, entries);
        if (!next) Broken(kTarget, "WithIniValues refused the settings of " + std::string(section));
        text = std::move(*next);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchDir dir(kTarget);
    const std::string_view bytes = AsText(data, size);
    const auto ini = dir.path() / kSettingsName;
    WriteWhole(ini, bytes);

    const Settings loaded = LoadSettings(ini);
    CheckRanges(loaded);
    if (!(ParseSettings(bytes) == loaded))
        Broken(kTarget, "ParseSettings and LoadSettings disagree");
    if (!(ParseSettings(Written(loaded)) == loaded))
        Broken(kTarget, "the settings written back with WithIniValues read differently");
    (void)BasicPageFrom(loaded);
    (void)CustomFormError(BasicPageFrom(loaded));
    return 0;
}
