// What happens when the operator changes a cell of the song grid: mark toggles, the text and
// choice editors once a value is confirmed, and the two selection commands. The grid widgets
// only collect the value and call these; the command line runs the same code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/core/outcome.h"

namespace songdisk {

class Library;
struct GridView;

// True for the columns a click toggles: 新進, 流行, 最愛, 懷舊, 經典, 選擇 and 刪.
[[nodiscard]] bool IsToggleColumn(int column);
[[nodiscard]] bool IsTextColumn(int column);    // 歌名, 拼音, 字數, 歌星名
[[nodiscard]] bool IsChoiceColumn(int column);  // 優先, 歌星種類, 歌曲種類, 音量, 聲道

// Toggles a mark of the song: a set mark is cleared, a clear one becomes "*". The mark lists,
// the 3M3.txt record or the autolist follow; 刪 lives only in memory. Refused for an unknown
// song (reported), Failed when a write failed.
Outcome ToggleMark(Library& lib, std::string_view songNumber, int column);

// The text editor of a column lost the focus with `text` (Big5). Refused when a check failed
// (the message was shown and the editor stays open); Unchanged for an empty or equal text.
Outcome EditText(Library& lib, std::string_view songNumber, int column, std::string_view text);

// The items a choice editor offers for a column, in order (Big5 texts as shown). The class
// last chosen in the grid comes first while it lasts.
std::vector<std::string> ChoiceItems(const Library& lib, GridView& grid, int column);
// The choice editor of a column lost the focus with the item `chosen` (its shown text, Big5).
// An item that is not one of ChoiceItems is refused with a message.
Outcome EditChoice(Library& lib, GridView& grid, std::string_view songNumber, int column,
                   std::string_view chosen);

// "清除選擇": clears every selection mark, saves the column and deletes autolist.txt.
Outcome ClearSelection(Library& lib);
// "反向選擇": inverts every selection mark and writes the autolist in catalogue order.
Outcome InvertSelection(Library& lib);

}  // namespace songdisk
