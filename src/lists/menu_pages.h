// The three screen-menu pages of the settings dialog: "自定螢幕選單 VER 1.0" (mlist.txt and
// mlist1.txt), "VER 2.0" (3Mlist.txt) and "VER 3.0" (menu.zrx). Each field renames one menu
// entry; a page loads its fields from its files and "套用" writes them back into the lines
// they came from, every other byte of the file staying as it was.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace songdisk::menu {

enum class MenuPageId { Ver1, Ver2, Ver3 };

// One line of a menu file that a field writes: the line's first keep bytes stay, then the
// field's text (its fixed prefix and what was typed) fitted to width bytes.
struct FieldWrite {
    int file = 0;  // index into the page's files
    int line = 0;  // 1-based
    int keep = 0;
    int width = 0;
};

struct MenuField {
    std::string_view name;  // the control's name: "Edit1", "Edit_11", "Edit3_6", ...
    std::string prefix;     // the fixed, uneditable start of the field ("1 ", "1."), Big5
    int length = 8;         // bytes the field takes after its prefix
    std::string caption;    // the label beside the field, the field's default text, Big5
    int loadFile = 0;       // where the field loads from: file, line, first byte (1-based)
    int loadLine = 0;
    int loadByte = 0;
    std::vector<FieldWrite> writes;
};

struct MenuPageLayout {
    MenuPageId id;
    std::vector<std::string_view> files;  // names in the list directory, in applying order
    std::vector<MenuField> fields;        // in the page's order
};

const MenuPageLayout& LayoutOf(MenuPageId id);
// The page's caption: "自定螢幕選單 VER 1.0" ...
std::string PageTitle(MenuPageId id);

// The editable part of each field, in the layout's order (Big5, at most the field's length).
struct MenuPage {
    MenuPageId id = MenuPageId::Ver1;
    std::vector<std::string> texts;

    bool operator==(const MenuPage&) const = default;
};

// The index of a field of the page by its name; nothing when the page has none.
std::optional<std::size_t> FieldIndex(MenuPageId id, std::string_view name);

// Every field showing its label's caption: the page after "回復預設值".
MenuPage DefaultMenuPage(MenuPageId id);
// The page as it loads: each field from its file in listDir, or its caption when that file is
// missing. A line too short for the field gives what the line holds.
MenuPage LoadMenuPage(const std::filesystem::path& listDir, MenuPageId id);

// Cut to its first n bytes or padded with blanks to n bytes.
std::string FitText(std::string_view text, std::size_t n);

// A file of the page after the apply: its lines with the fields written, CR LF after each
// line; nothing when the file has fewer lines than the page writes.
std::optional<std::string> AppliedMenuText(const MenuPage& page, int file, std::string_view data);

// "套用": writes each file of the page that exists, in the page's order, whole and as one step.
// Returns the messages of the files that were not written, in order: a missing file
// ("錯誤:" + path + "不存在"), a file with too few lines (left unchanged), a failed write.
std::vector<std::string> ApplyMenuPage(const std::filesystem::path& listDir, const MenuPage& page);

}  // namespace songdisk::menu
