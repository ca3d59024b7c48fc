/*
 * Reads and writes the ZR settings page. ZrPageFrom fills a ZrPage from the settings, the first
 * line of MenuTopSet.zrx and whether the OKMODE and RandPlay switch files exist in root/000.
 * ApplyZrPage writes the same items back in a fixed order: the ini entries first, then the two
 * switch files, then MenuTopSet.zrx. It returns a message at the first failure, and the steps
 * before that failure stay done.
 */
#include "lists/zr_page.h"

#include <vector>

#include "catalogue/settings.h"
#include "lists/zr_files.h"
#include "platform/files.h"
#include "text/big5.h"
#include "text/lines.h"

namespace songdisk::zr {
namespace {

namespace fs = std::filesystem;

const char* YesNo(bool b) {
    return b ? "yes" : "no";
}

// Makes an empty switch file exist or not.
bool SetSwitchFile(const fs::path& path, bool on) {
    // An existing switch file is left as it is rather than rewritten, and an absent one counts as
    // already off.
    if (on) return FileExists(path) || WriteFileAtomic(path, "");
    return !FileExists(path) || RemoveFile(path);
}

}  // namespace

int MenuTopItemOf(std::string_view firstLine) {
    long long value = 0;
    // Unreadable, negative or above 88 gives item 3; a number in 0..88 past the known items gives
    // -1. Example: " 07 " trims and parses to 7.
    if (!ParseInteger(TrimBlanks(firstLine), value) || value < 0 || value > 88) return 3;
    return value < static_cast<long long>(kMenuTopItems.size()) ? static_cast<int>(value) : -1;
}

ZrPage ZrPageFrom(const Settings& settings, const fs::path& root) {
    const fs::path listDir = root / "000";
    ZrPage page;
    std::string firstLine;
    // A missing or empty MenuTopSet.zrx leaves firstLine empty.
    if (const auto text = ReadFile(listDir / kMenuTopSet)) {
        const std::vector<std::string> lines = SplitLines(*text);
        if (!lines.empty()) firstLine = lines.front();
    }
    page.menuTop = MenuTopItemOf(firstLine);
    page.includeChi = settings.zrPinYinIncludeChi;
    page.includeJpn = settings.zrPinYinIncludeJpn;
    page.includeEng = settings.zrPinYinIncludeEng;
    // "LIST" gives 0, "RANDOM" gives 2, and any other text gives 1.
    page.playMode = settings.zrSelectedSongPlayMode == "LIST"     ? 0
                    : settings.zrSelectedSongPlayMode == "RANDOM" ? 2
                                                                  : 1;
    page.okMode = FileExists(listDir / kOkMode);
    page.randPlay = FileExists(listDir / kRandPlay);
    return page;
}

std::optional<std::string> ApplyZrPage(const fs::path& root, const ZrPage& page,
                                       Settings& settings) {
    const fs::path ini = root / kSettingsName;
    const fs::path listDir = root / "000";
    const std::string_view mode =
        kPlayModes[page.playMode >= 0 && page.playMode < 3 ? page.playMode : 1];
    const IniEntry entries[] = {{"ZrPinYinIncludeJpn", YesNo(page.includeJpn)},
                                {"ZrPinYinIncludeChi", YesNo(page.includeChi)},
                                {"ZrPinYinIncludeEng", YesNo(page.includeEng)},
                                {"ZrSelectedSongPlayMode", mode}};
    if (!WriteSettings(ini, kZrSection, entries)) return CannotWriteMessage(ini);
    // The in-memory settings change only after the ini write has succeeded, so a failure leaves
    // them as they were.
    settings.zrPinYinIncludeJpn = page.includeJpn;
    settings.zrPinYinIncludeChi = page.includeChi;
    settings.zrPinYinIncludeEng = page.includeEng;
    settings.zrSelectedSongPlayMode = std::string(mode);

    for (const auto& [name, on] :
         {std::pair{kOkMode, page.okMode}, std::pair{kRandPlay, page.randPlay}})
        if (!SetSwitchFile(listDir / name, on)) return CannotWriteMessage(listDir / name);
    // The -1 from MenuTopItemOf, or any other unknown item, is written back as 3.
    const int item = page.menuTop >= 0 && page.menuTop < static_cast<int>(kMenuTopItems.size())
                         ? page.menuTop
                         : 3;
    // Two digits for items below 100: 5 becomes "05\r\n" and 12 becomes "12\r\n".
    const std::string topSet = std::string(item < 10 ? "0" : "") + std::to_string(item) + "\r\n";
    if (!WriteFileAtomic(listDir / kMenuTopSet, topSet))
        return CannotWriteMessage(listDir / kMenuTopSet);
    return std::nullopt;
}

}  // namespace songdisk::zr
