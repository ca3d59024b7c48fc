// What happens when the operator changes a cell of the song grid: mark toggles, the text and
// choice editors once a value is confirmed, and the two selection commands. The grid widgets
// only collect the value and call these; the command line runs the same code.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace songdisk {

class Library;
class Prompts;

enum class EditResult {
    Applied,    // stored and written
    Unchanged,  // nothing to do (empty or equal text)
    Refused,    // a check failed; the message was shown and the editor stays open
};

// True for the columns a click toggles: 新進, 流行, 最愛, 懷舊, 經典, 選擇 and 刪.
bool IsToggleColumn(int column);
bool IsTextColumn(int column);    // 歌名, 拼音, 字數, 歌星名
bool IsChoiceColumn(int column);  // 優先, 歌星種類, 歌曲種類, 音量, 聲道

// Toggles a mark of the song: a set mark is cleared, a clear one becomes "*". The mark lists,
// the 3M3.txt record or the autolist follow; 刪 lives only in memory. -1 for an unknown song.
int ToggleMark(Library& lib, Prompts& prompts, std::string_view songNumber, int column);

// The text editor of a column lost the focus with `text` (Big5).
EditResult EditText(Library& lib, Prompts& prompts, std::string_view songNumber, int column,
                    std::string_view text);

// The items a choice editor offers for a column, in order (Big5 texts as shown).
std::vector<std::string> ChoiceItems(Library& lib, int column);
// The choice editor of a column lost the focus with the item `chosen` (its shown text, Big5).
// An item that is not one of ChoiceItems is refused with a message.
EditResult EditChoice(Library& lib, Prompts& prompts, std::string_view songNumber, int column,
                      std::string_view chosen);

// "清除選擇": clears every selection mark, saves the column and deletes autolist.txt.
void ClearSelectButton(Library& lib, Prompts& prompts);
// "反向選擇": inverts every selection mark and writes the autolist in catalogue order.
void AntiSelectButton(Library& lib, Prompts& prompts);

// Writes one field of every catalogue line in place. False when the file cannot be opened.
bool SaveCatalogueColumn(const Library& lib, int column);

// The last-chosen singer or song class expires 60 seconds after it was chosen.
inline constexpr int kLastClassSeconds = 60;

}  // namespace songdisk
