/*
 * Builds the default menu text from consecutive text ids, and the play list from a mode header and
 * one numbered line per song.
 */
#include "lists/zr_menu.h"

#include "text/texts.h"

namespace songdisk::zr {

std::string DefaultZrMenuText() {
    std::string text;
    // The ids ZrMenu00..ZrMenu41 must stay consecutive in Txt for this loop to cover them.
    for (int id = static_cast<int>(Txt::ZrMenu00); id <= static_cast<int>(Txt::ZrMenu41); ++id)
        text += T(static_cast<Txt>(id)) + "\r\n";
    return text;
}

std::string PlayListText(const std::vector<std::string>& autolist, std::string_view playMode) {
    std::string text = "[" + std::string(playMode.empty() ? "REPLAY" : playMode) + "]\r\n";
    for (const std::string& number : autolist) text += number + ";\r\n";
    return text;
}

}  // namespace songdisk::zr
