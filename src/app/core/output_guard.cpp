#include "app/core/output_guard.h"

#include <string_view>
#include <system_error>

#include "app/core/maintenance_journal.h"
#include "app/core/reorganise_commands.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/settings.h"
#include "intake/singer_database.h"
#include "platform/files.h"
#include "store/media_journal.h"
#include "text/texts.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

// The path as the file system finds it: absolute, without "." and "..", links followed as far
// as the path exists.
fs::path Resolved(const fs::path& p) {
    std::error_code ec;
    fs::path absolute = fs::absolute(p, ec);
    if (ec) absolute = p;
    fs::path resolved = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : resolved;
}

bool IsThreeDigits(std::string_view name) {
    if (name.size() != 3) return false;
    for (char c : name)
        if (c < '0' || c > '9') return false;
    return true;
}

// True for an entry of the library directory that belongs to the library itself.
bool IsOwnEntry(std::string_view name) {
    return name.starts_with(kLegacyCatalogueName) || name == kOldestCatalogueName ||
           name == kSettingsName || name == kSingerFileName || IsThreeDigits(name) ||
           name == kMovesJournalName || name == kMediaJournalName || name == kStagingName ||
           name.starts_with(kTempPrefix);
}

}  // namespace

std::optional<std::string> OutputIntoLibraryProblem(const fs::path& root, const fs::path& target) {
    const fs::path library = Resolved(root);
    const fs::path resolved = Resolved(target);
    const fs::path relative = resolved.lexically_relative(library);
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    const std::string first = relative.begin()->string();
    if (first == "." || !IsOwnEntry(first)) return std::nullopt;
    return T(Txt::OutputIntoLibrary) + PathText(target);
}

}  // namespace songdisk
