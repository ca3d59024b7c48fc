// The settings dialog "設定(Setup)": the basic page, the three screen-menu pages, and what the
// dialog does when it closes. Each page loads from its files when the dialog opens; "套用"
// applies it, "回復預設值" restores its defaults and applies them. Whether the dialog closes
// afterwards is the dialog's business (SettingsPageCloses).
#pragma once

#include "app/core/outcome.h"
#include "catalogue/settings.h"
#include "lists/menu_pages.h"

namespace songdisk {

class Library;

// ---- 基本設定(Basic Setup) ----

// The page as it loads from setting.ini.
BasicPage LoadBasicPage(const Library& lib);
// "套用": a wrong custom form is refused with its error and nothing is written; otherwise the
// page's keys are written to setting.ini and set in memory. Failed, with the message shown,
// when setting.ini cannot be written.
Outcome ApplyBasicPage(Library& lib, const BasicPage& page);
// "回復預設值": every control back to its first item, empty or unticked, then applied.
Outcome BasicPageDefaults(Library& lib);

// ---- 自定螢幕選單 VER 1.0, 2.0, 3.0 ----

menu::MenuPage LoadMenuPage(const Library& lib, menu::MenuPageId id);
// "套用": writes the page's files; each file that is missing, too short or not writable is
// reported ("錯誤:" + path + "不存在", ...) and the others are written all the same. Failed
// when any file was not written.
Outcome ApplyMenuPage(Library& lib, const menu::MenuPage& page);
// "回復預設值": every field to its label's caption, then applied.
Outcome MenuPageDefaults(Library& lib, menu::MenuPageId id);

// ---- The dialog ----

// Whether the dialog closes after a page's button: "套用" closes it unless the basic page
// refused a wrong custom form (the menu pages close it even when a file was missing);
// "回復預設值" never does.
[[nodiscard]] bool SettingsPageCloses(const Outcome& outcome, bool defaults);

// After the dialog closed: when the phonetic method is not the one the dialog opened with, the
// phonetic list files are rebuilt (a library whose start-up did not finish has none to
// rebuild). Failed, with the message shown, when a list file cannot be written.
Outcome SettingsDialogClosed(Library& lib, int pingYingBefore);

}  // namespace songdisk
