// The settings page "ZR點歌機設定": the Zr Setting keys of setting.ini and the small files the
// ZR jukebox reads at boot, MenuTopSet.zrx, OKMODE.zrx and RandPlay.zrx in the list directory.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace songdisk {

struct Settings;

namespace zr {

// The items of the chooser of the menu's distance from the top of the screen (ComboBox5);
// MenuTopSet.zrx holds the chosen item's index.
inline constexpr std::array<std::string_view, 8> kMenuTopItems = {"14", "16", "18", "20",
                                                                  "22", "24", "26", "28"};
// The play modes of the selected songs (ComboBox16), as ZrSelectedSongPlayMode stores them.
inline constexpr std::array<std::string_view, 3> kPlayModes = {"LIST", "REPLAY", "RANDOM"};

// The controls of the page. ZrPage{} is the page after "回復預設值".
struct ZrPage {
    int menuTop = 3;          // ComboBox5: item index, -1 when none is chosen
    bool includeChi = true;   // CheckBox12 "中文歌曲": ZrPinYinIncludeChi
    bool includeJpn = true;   // CheckBox11 "日文歌曲": ZrPinYinIncludeJpn
    bool includeEng = false;  // CheckBox13 "英文歌曲": ZrPinYinIncludeEng
    int playMode = 1;         // ComboBox16: index into kPlayModes
    bool okMode = true;       // CheckBox8 "一開機就進入點歌模式": OKMODE.zrx exists
    bool randPlay = true;     // CheckBox9 "一開機就隨機播放": RandPlay.zrx exists

    bool operator==(const ZrPage&) const = default;
};

// The item a first line of MenuTopSet.zrx chooses: 3 for a text that is not a number or lies
// outside 0..88; none (-1) for a number past the last item.
int MenuTopItemOf(std::string_view firstLine);

// The page as it loads: the settings in memory and the files of the list directory under root.
ZrPage ZrPageFrom(const Settings& settings, const std::filesystem::path& root);

// "套用": writes the three keys and the play mode to setting.ini and sets them in settings,
// creates an empty OKMODE.zrx or RandPlay.zrx where its box is ticked and the file is missing,
// removes it where the box is not ticked, and writes MenuTopSet.zrx ("03" when no item is
// chosen). Stops at the first write that fails and gives its message (Big5); nothing when
// everything was written.
std::optional<std::string> ApplyZrPage(const std::filesystem::path& root, const ZrPage& page,
                                       Settings& settings);

}  // namespace zr
}  // namespace songdisk
