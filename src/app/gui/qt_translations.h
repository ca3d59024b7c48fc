// Qt's own texts (the buttons of standard dialogs, the file and folder choosers, the context
// menus of text fields) in Traditional Chinese, like the program's own texts.
#pragma once

#include <QCoreApplication>

namespace songdisk::gui {

// Loads Qt's zh_TW translations (Debian's qt6-translations-l10n) into the application.
// False when they are not installed: Qt's texts then stay English.
[[nodiscard]] bool InstallQtTranslations(QCoreApplication& app);

}  // namespace songdisk::gui
