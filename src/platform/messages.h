// The language of the command line's help texts: GNU gettext's catalogues of the domain
// "songdisk". The texts are written in English, which is also each catalogue's key.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace songdisk {

// The language the environment asks for, as gettext reads it: the first of LANGUAGE (unless
// the locale is C or POSIX), else LC_ALL, LC_MESSAGES or LANG ("zh_TW.UTF-8"); empty for C.
std::string MessageLanguage();

// Translates from now on into `language` when it is Chinese (zh, zh_TW, zh_HK, zh_CN, ...: all
// read the Traditional Chinese catalogue, whether or not that locale is installed); any other
// language keeps the English texts. The catalogue is looked for under `dir`, or when it is
// empty under "locale" beside the program (the build tree), then "../share/locale" beside it,
// then the system's place.
void UseMessageCatalogue(const std::string& language, const std::filesystem::path& dir = {});

// The translation of an English text, or the text itself.
std::string Translated(const std::string& english);

// While set, every text passed to Translated is also added to `ids` (the list of the texts a
// catalogue must translate).
void RecordMessageIds(std::vector<std::string>* ids);

}  // namespace songdisk
