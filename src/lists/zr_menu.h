// The ZR jukebox's menu file menu.zrx as the export writes it when it is missing, and the
// play list of the selected songs, PlayList.zrx.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace songdisk::zr {

// The 42 lines of the default menu, each ending in CR LF (Big5).
std::string DefaultZrMenuText();
// "[" + mode + "]" ("[REPLAY]" for an empty mode), then one line "NUMBER;" per selected
// song, every line ending in CR LF.
std::string PlayListText(const std::vector<std::string>& autolist, std::string_view playMode);

}  // namespace songdisk::zr
