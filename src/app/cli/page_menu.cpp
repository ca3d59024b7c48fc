// songdisk-cli page menu-1, menu-2, menu-3: the screen-menu pages "自定螢幕選單 VER 1.0",
// "VER 2.0" and "VER 3.0". Their fields are the page's edit fields by name; a sub-menu field
// is printed with its fixed prefix (the entry's digit and a blank or "."), trailing blanks
// removed.
#include <string>
#include <vector>

#include "app/cli/page_commands.h"
#include "app/core/library.h"
#include "app/core/settings_commands.h"
#include "platform/clock.h"
#include "text/big5.h"
#include "text/codec.h"

namespace songdisk::cli {
namespace {

using menu::MenuPage;
using menu::MenuPageId;

std::string FieldNames(MenuPageId id) {
    std::string names;
    for (const menu::MenuField& f : menu::LayoutOf(id).fields)
        names += (names.empty() ? "" : ", ") + std::string(f.name);
    return names;
}

// False, after the error, when the text cannot be held in Big5.
bool SetMenuField(MenuPage& page, const std::string& pageName, const std::string& field,
                  const std::string& value, Prompts& prompts) {
    const auto index = menu::FieldIndex(page.id, field);
    if (!index)
        throw UsageError("page " + pageName + " 沒有 '" + field +
                         "' 這個欄位; 欄位: " + FieldNames(page.id));
    const menu::MenuField& f = menu::LayoutOf(page.id).fields[*index];
    const auto big5 = ArgToBig5(value, prompts);
    if (!big5) return false;
    // The prefix is the field's own; it may be given or left out.
    std::string text = *big5;
    if (!f.prefix.empty() && text.rfind(f.prefix, 0) == 0) text.erase(0, f.prefix.size());
    if (text.size() > static_cast<std::size_t>(f.length))
        throw UsageError(field + " 在前綴之後可放 " + std::to_string(f.length) + " 個位元組 (" +
                         std::to_string(f.length / 2) + " 個中文字), 而非 '" + value + "'");
    page.texts[*index] = text;
    return true;
}

int MenuPageCommand(MenuPageId id, const std::string& pageName, const Invocation& inv,
                    ConsolePrompts& prompts, const std::string& action,
                    const std::vector<std::string>& changes) {
    // The page reads and writes the menu files of 000 only; it needs no start-up.
    SystemClock clock;
    Library& lib = CommandLibrary(inv.library, {clock, prompts});
    if (!action.empty()) LockForWriting(inv, prompts, lib);  // a page that changes files
    MenuPage page = LoadMenuPage(lib, id);
    if (action.empty()) {
        const auto& fields = menu::LayoutOf(id).fields;
        for (std::size_t i = 0; i < fields.size(); ++i)
            PrintUtf8Line(std::string(fields[i].name) + "=" +
                          Utf8FromBig5(TrimRightBlanks(fields[i].prefix + page.texts[i])));
        return kDone;
    }
    if (action == "defaults") return MenuPageDefaults(lib, id) ? kDone : kFailed;
    for (const std::string& change : changes) {
        const auto [field, value] = SplitChange(change);
        if (!SetMenuField(page, pageName, field, value, prompts)) return kFailed;
    }
    return ApplyMenuPage(lib, page) ? kDone : kFailed;
}

}  // namespace

int MenuPage1Command(const Invocation& inv, ConsolePrompts& prompts, const std::string& action,
                     const std::vector<std::string>& changes) {
    return MenuPageCommand(MenuPageId::Ver1, "menu-1", inv, prompts, action, changes);
}

int MenuPage2Command(const Invocation& inv, ConsolePrompts& prompts, const std::string& action,
                     const std::vector<std::string>& changes) {
    return MenuPageCommand(MenuPageId::Ver2, "menu-2", inv, prompts, action, changes);
}

int MenuPage3Command(const Invocation& inv, ConsolePrompts& prompts, const std::string& action,
                     const std::vector<std::string>& changes) {
    return MenuPageCommand(MenuPageId::Ver3, "menu-3", inv, prompts, action, changes);
}

}  // namespace songdisk::cli
