#include "platform/messages.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>

#include "platform/process.h"

namespace songdisk {
namespace {

constexpr const char* kDomain = "songdisk";
constexpr const char* kCatalogueLanguage = "zh_TW";

bool translating = false;
std::vector<std::string>* recorder = nullptr;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool HasCatalogue(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_regular_file(
        dir / kCatalogueLanguage / "LC_MESSAGES" / (std::string(kDomain) + ".mo"), ec);
}

}  // namespace

std::string MessageLanguage() {
    std::string locale = Env("LC_ALL");
    if (locale.empty()) locale = Env("LC_MESSAGES");
    if (locale.empty()) locale = Env("LANG");
    if (locale.empty() || locale == "C" || locale == "POSIX") return "";
    const std::string list = Env("LANGUAGE");
    const std::string first = list.substr(0, list.find(':'));
    return first.empty() ? locale : first;
}

void UseMessageCatalogue(const std::string& language, const std::filesystem::path& dir) {
    translating = false;
    if (language.rfind("zh", 0) != 0) return;
    // gettext reads LANGUAGE unless the messages' locale is C, which it is when the locale
    // asked for is not installed: C.UTF-8 (built into the C library) stands in for it then.
    if (!std::setlocale(LC_MESSAGES, "") && !std::setlocale(LC_MESSAGES, "C.UTF-8")) return;
    setenv("LANGUAGE", kCatalogueLanguage, 1);
    std::filesystem::path where = dir;
    if (where.empty()) {
        const std::filesystem::path program = ProgramDirectory();
        for (const auto& candidate : {program / "locale", program / ".." / "share" / "locale"})
            if (HasCatalogue(candidate)) {
                where = candidate;
                break;
            }
    }
    if (!where.empty()) bindtextdomain(kDomain, where.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    // The C library's own texts (strerror's, in the messages' reasons) now come in Chinese too:
    // in UTF-8 as the messages expect, not in the C locale's ASCII ("??????").
    bind_textdomain_codeset("libc", "UTF-8");
    translating = true;
}

std::string Translated(const std::string& english) {
    if (recorder && std::find(recorder->begin(), recorder->end(), english) == recorder->end())
        recorder->push_back(english);
    if (!translating || english.empty()) return english;
    return dgettext(kDomain, english.c_str());
}

void RecordMessageIds(std::vector<std::string>* ids) {
    recorder = ids;
}

}  // namespace songdisk
