/*
 * Carries the settings dialog's pages between their files and the running library: each Load reads
 * a page from setting.ini or the list directory, each Apply writes it and shows every error
 * through the prompts, and each Defaults sends a default page through the same Apply.
 * SettingsDialogClosed compares the phonetic method with the value the caller saved when the
 * dialog opened.
 */
#include "app/core/settings_commands.h"

#include <string>
#include <vector>

#include "app/core/library.h"
#include "lists/list_files.h"
#include "lists/list_rebuild.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "store/song_operations.h"
#include "text/texts.h"

namespace songdisk {

BasicPage LoadBasicPage(const Library& lib) {
    return BasicPageFrom(LoadSettings(lib.Root() / kSettingsName));
}

Outcome ApplyBasicPage(Library& lib, const BasicPage& page) {
    // A wrong custom form returns Refused before setting.ini is touched, which SettingsPageCloses
    // reads as keeping the dialog open.
    if (const auto wrong = CustomFormError(page)) {
        lib.prompts().ShowError(T(*wrong));
        return Outcome::Refused(T(*wrong));
    }
    const auto ini = lib.Root() / kSettingsName;
    if (!ApplyBasicPage(ini, page, lib.settings())) {
        const std::string message = CannotWriteMessage(ini);
        lib.prompts().ShowError(message);
        return Outcome::Failed(message);
    }
    return Outcome::Done();
}

Outcome BasicPageDefaults(Library& lib) {
    return ApplyBasicPage(lib, BasicPage{});
}

menu::MenuPage LoadMenuPage(const Library& lib, menu::MenuPageId id) {
    return menu::LoadMenuPage(lib.ListDirectory(), id);
}

Outcome ApplyMenuPage(Library& lib, const menu::MenuPage& page) {
    const std::vector<std::string> problems = menu::ApplyMenuPage(lib.ListDirectory(), page);
    for (const std::string& problem : problems) lib.prompts().ShowError(problem);
    // Every problem is shown, but only the first becomes the outcome's message.
    if (!problems.empty()) return Outcome::Failed(problems.front());
    return Outcome::Done();
}

Outcome MenuPageDefaults(Library& lib, menu::MenuPageId id) {
    return ApplyMenuPage(lib, menu::DefaultMenuPage(id));
}

bool SettingsPageCloses(const Outcome& outcome, bool defaults) {
    return !defaults && outcome.status != Status::Refused;
}

Outcome SettingsDialogClosed(Library& lib, int pingYingBefore) {
    if (lib.settings().pingYing == pingYingBefore) return Outcome::Unchanged();
    // Without a finished start-up, with a read-only library or without the list directory, nothing
    // is rebuilt and the result is Unchanged, not Failed.
    if (!lib.startupSucceeded() || lib.readOnly() || !DirExists(lib.ListDirectory()))
        return Outcome::Unchanged();
    return RebuildPhoneticListFile(lib.store()) ? Outcome::Done() : Outcome::Failed();
}

}  // namespace songdisk
