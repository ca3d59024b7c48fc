// The health check of the media files: the numbered directories against the catalogue, and
// the temporary files that a stopped program leaves.
#include <dirent.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_map>

#include "catalogue/record.h"
#include "catalogue/song_table.h"
#include "intake/library_disk.h"
#include "lists/zr_files.h"
#include "maintenance/doctor.h"
#include "platform/files.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/texts.h"

namespace songdisk {

namespace fs = std::filesystem;

namespace {

// The names of the files (not directories) directly in dir, sorted; empty when it cannot be
// listed.
std::vector<std::string> FileNames(const fs::path& dir) {
    // Sorted output is needed: CheckMedia searches the names with lower_bound. An entry of unknown
    // type is checked with DirExists, so folders are still left out.
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        const bool folder =
            e->d_type == DT_DIR || (e->d_type == DT_UNKNOWN && DirExists(dir / std::string(name)));
        if (!folder) names.emplace_back(name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

bool IsTempName(std::string_view name) {
    // substr clamps at the name's end, so a name shorter than the prefix simply fails to match.
    return name.substr(0, kTempPrefix.size()) == kTempPrefix;
}

void CheckTemps(const fs::path& root, const fs::path& dir, std::vector<Finding>& found) {
    for (const std::string& name : FileNames(dir))
        if (IsTempName(name))
            found.push_back({FindingKind::TempFile, PlaceText(root, dir / name),
                             T(Txt::DoctorTempFile), dir / name});
}

}  // namespace

std::string PlaceText(const fs::path& root, const fs::path& file) {
    const fs::path relative = file.lexically_relative(root);
    // lexically_relative gives an empty path when no relative form exists, and then the full path
    // is shown. generic_string puts "/" between the parts. Text that Big5 cannot hold falls back
    // to the lossy conversion.
    const std::string text = (relative.empty() ? file : relative).generic_string();
    const Big5Result big5 = Big5FromUtf8(text);
    return big5.ok ? big5.text : Big5Lossy(text);
}

std::vector<Finding> CheckMedia(const fs::path& root, const SongTable& songs, bool songsKnown) {
    std::vector<Finding> found;
    CheckTemps(root, root, found);
    const fs::path listDir = root / "000";
    CheckTemps(root, listDir, found);
    CheckTemps(root, listDir / zr::kSpeed, found);
    for (zr::Split split : zr::kSplits) CheckTemps(root, zr::SplitDir(listDir, split), found);

    // The songs of each numbered directory, by the directory's number.
    std::array<std::vector<std::size_t>, 1000> rowsOf;
    for (std::size_t r = 0; r < songs.size(); ++r) {
        const std::string_view number = songs.Cell(r, SongNumber);
        long long dir = 0;
        // Only five-character numbers whose first three characters read 1–999 are placed; "00101"
        // goes to directory 1, that is "001". Songs with other numbers have no media check.
        if (number.size() == 5 && ParseInteger(number.substr(0, 3), dir) && dir >= 1 && dir <= 999)
            rowsOf[static_cast<std::size_t>(dir)].push_back(r);
    }
    for (std::size_t d = 1; d <= 999; ++d) {
        char dirName[4];
        // The directory number is padded to three digits, so 7 becomes "007".
        std::snprintf(dirName, sizeof dirName, "%03zu", d);
        const fs::path dir = root / dirName;
        const std::vector<std::string> names = FileNames(dir);
        std::vector<bool> owned(names.size(), false);
        for (std::size_t r : rowsOf[d]) {
            const std::string number(songs.Cell(r, SongNumber));
            // The song's file is the first name that begins with its number.
            const auto first = std::lower_bound(names.begin(), names.end(), number);
            if (first == names.end() || first->compare(0, number.size(), number) != 0) {
                found.push_back({FindingKind::MediaMissing, number, T(Txt::DoctorMediaMissing),
                                 dir / (number + ".*"), r});
                continue;
            }
            const std::size_t at = static_cast<std::size_t>(first - names.begin());
            if (owned[at]) continue;  // a number twice: reported with the catalogue
            owned[at] = true;
            const std::string& name = *first;
            // The expected name is built from the found file name plus the song's volume and
            // channel cells. Only a name that differs from it is reported.
            const std::string should =
                MediaFileNameWithSuffix(name, songs.Cell(r, Volume), songs.Cell(r, Channel));
            if (should != name)
                found.push_back({FindingKind::MediaSuffix, PlaceText(root, dir / name),
                                 T(Txt::DoctorSuffixDiffers) + PlaceText(dir, dir / should),
                                 dir / name, r});
            if (IsSpecialEncoding(dir / name))
                found.push_back({FindingKind::SpecialEncoding, PlaceText(root, dir / name),
                                 T(Txt::DoctorSpecialEncoding), dir / name, r});
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Files that no song claimed remain. The placeholder picture is allowed and skipped,
            // temporary names are reported as temp files, and anything else counts as an orphan
            // only when the catalogue could be read.
            if (owned[i] || names[i] == kPlaceholderPicture) continue;
            const fs::path file = dir / names[i];
            if (IsTempName(names[i]))
                found.push_back(
                    {FindingKind::TempFile, PlaceText(root, file), T(Txt::DoctorTempFile), file});
            else if (songsKnown)
                found.push_back({FindingKind::OrphanMedia, PlaceText(root, file),
                                 T(Txt::DoctorOrphanMedia), file});
        }
    }
    return found;
}

}  // namespace songdisk
