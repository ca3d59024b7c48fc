// The health check of setting.ini and singer.bin.
#include "catalogue/settings.h"
#include "intake/singer_database.h"
#include "maintenance/doctor.h"
#include "platform/files.h"
#include "text/texts.h"

namespace songdisk {

std::vector<Finding> CheckSettings(const std::filesystem::path& root) {
    std::vector<Finding> found;
    const auto path = root / kSettingsName;
    const std::optional<std::string> text = ReadFile(path);
    if (!text) return found;  // no file: the defaults, as the program takes them
    const std::string where = PlaceText(root, path) + ":";
    for (const SettingProblem& p : SettingsProblems(*text)) {
        // A line that could not be read at all is reported with its text alone; a rejected value
        // is reported as section/key=value.
        if (p.unreadable)
            found.push_back({FindingKind::SettingsLine, where + std::to_string(p.line),
                             T(Txt::DoctorSettingsLine) + p.text, path});
        else
            found.push_back({FindingKind::SettingsValue, where + std::to_string(p.line),
                             T(Txt::DoctorSettingsValue) + p.section + "/" + p.key + "=" + p.text,
                             path});
    }
    return found;
}

std::vector<Finding> CheckSingerDatabase(const std::filesystem::path& root,
                                         const SingerDatabase& database) {
    std::vector<Finding> found;
    // Every load message becomes its own finding, placed at singer.bin under root; each message is
    // moved, since the returned vector is a temporary.
    for (std::string& message : SingerLoadMessages(database, root))
        found.push_back(
            {FindingKind::SingerDatabase, "singer.bin", std::move(message), root / "singer.bin"});
    return found;
}

}  // namespace songdisk
