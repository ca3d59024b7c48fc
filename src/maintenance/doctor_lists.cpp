// The health check of the list, menu and ZR index files: each compared with what the program
// would write from the catalogue.
#include <algorithm>

#include "catalogue/catalogue_file.h"
#include "lists/list_files.h"
#include "lists/zr_files.h"
#include "maintenance/doctor.h"
#include "platform/files.h"
#include "text/texts.h"

namespace songdisk {

namespace fs = std::filesystem;

namespace {

// The line of `bytes` that holds byte `at`, without its line end, counted from 1.
std::pair<std::size_t, std::string> LineAt(std::string_view bytes, std::size_t at) {
    // The line start is found from the '\n' before `at`, and the line number is one more than the
    // count of '\n' before that start. For "ab\ncd" with at = 4, the search finds 2, so the start
    // is 3, the line number is 2 and the text is "cd". A byte that is itself a line end belongs to
    // the line before it.
    at = std::min(at, bytes.size());
    const std::size_t begin = bytes.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t start = (begin == std::string_view::npos || at == 0) ? 0 : begin + 1;
    const std::size_t number = static_cast<std::size_t>(std::count(
                                   bytes.begin(), bytes.begin() + static_cast<long>(start), '\n')) +
                               1;
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    return {number, std::string(bytes.substr(start, end - start))};
}

// Only whether these files exist is checked, never what they hold.
constexpr std::string_view kMenuFiles[] = {"mlist.txt", "mlist1.txt", "3Mlist.txt",
                                           "MenuTopSet.zrx"};

}  // namespace

std::vector<Finding> CheckListFiles(const fs::path& listDirectory,
                                    const std::vector<ListImage>& images, bool autolistEmpty) {
    std::vector<Finding> found;
    // Places are written relative to the library directory, taken here as the parent of the list
    // directory.
    const fs::path root = listDirectory.parent_path();
    for (const ListImage& image : images) {
        const fs::path path = listDirectory / image.name;
        const std::optional<std::string> bytes = ReadFile(path);
        if (!bytes) {
            if (image.name == listfile::kAutolist && autolistEmpty) continue;
            found.push_back(
                {FindingKind::ListDiffers, PlaceText(root, path), T(Txt::DoctorListMissing), path});
            continue;
        }
        if (*bytes == image.bytes) continue;
        // An autolist that exists but is empty passes the same way as a missing one.
        if (image.name == listfile::kAutolist && autolistEmpty && bytes->empty()) continue;
        const auto diff =
            std::mismatch(bytes->begin(), bytes->end(), image.bytes.begin(), image.bytes.end());
        const auto at = static_cast<std::size_t>(diff.first - bytes->begin());
        // When every byte on disk matches, the disk file is a leading part of the image. The line
        // number is then taken from the image, at the point where the disk file ends. A disk file
        // longer than its image gets the other report, with its own line at the image's end.
        if (at == bytes->size()) {
            const auto line = LineAt(image.bytes, at);
            found.push_back(
                {FindingKind::ListDiffers, PlaceText(root, path),
                 T(Txt::DoctorListShorter) + std::to_string(line.first) + T(Txt::DoctorLineSuffix),
                 path});
            continue;
        }
        const auto line = LineAt(*bytes, at);
        found.push_back({FindingKind::ListDiffers,
                         PlaceText(root, path) + ":" + std::to_string(line.first),
                         T(Txt::DoctorListDiffers) + line.second, path});
    }
    return found;
}

std::vector<Finding> CheckMenuFiles(const fs::path& listDirectory) {
    std::vector<Finding> found;
    const fs::path root = listDirectory.parent_path();
    for (std::string_view name : kMenuFiles) {
        const fs::path path = listDirectory / name;
        if (!FileExists(path))
            found.push_back(
                {FindingKind::MenuMissing, PlaceText(root, path), T(Txt::DoctorMenuMissing), path});
    }
    return found;
}

bool HasZrIndex(const fs::path& listDirectory) {
    return FileExists(listDirectory / zr::kOkdata);
}

std::vector<Finding> CheckZrIndex(const fs::path& root, const std::vector<ZrImage>& expected) {
    std::vector<Finding> found;
    const fs::path listDir = root / "000";
    const fs::path okdata = listDir / zr::kOkdata;
    const auto indexTime = FileTime(okdata);
    const auto catalogueTime = FileTime(root / kCatalogueName);
    // A stale finding needs both times. Without okdata.zrx or without the catalogue, no age is
    // reported.
    if (indexTime && catalogueTime && *indexTime < *catalogueTime)
        found.push_back(
            {FindingKind::ZrStale, PlaceText(root, okdata), T(Txt::DoctorZrStale), okdata});
    // Only the expected files are read. Files on disk that an export would not write are not
    // reported.
    for (const ZrImage& image : expected) {
        const fs::path path = listDir / image.path;
        const std::optional<std::string> bytes = ReadFile(path);
        if (!bytes)
            found.push_back(
                {FindingKind::ZrDiffers, PlaceText(root, path), T(Txt::DoctorZrMissingFile), path});
        else if (*bytes != image.data)
            found.push_back(
                {FindingKind::ZrDiffers, PlaceText(root, path), T(Txt::DoctorZrDiffers), path});
    }
    return found;
}

}  // namespace songdisk
