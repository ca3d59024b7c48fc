#include "maintenance/media_suffixes.h"

#include <map>
#include <system_error>

#include "catalogue/song_numbers.h"
#include "intake/library_disk.h"
#include "platform/files.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

}  // namespace

std::size_t SetMediaFileSuffixes(const fs::path& root, const std::vector<MediaSuffix>& songs) {
    // The songs by directory; the first song of a number counts, as the row found by number.
    std::map<std::string, std::map<std::string, const MediaSuffix*>> byDirectory;
    for (const MediaSuffix& song : songs)
        if (IsSongNumber(song.songNumber))
            byDirectory[song.songNumber.substr(0, 3)].emplace(song.songNumber, &song);
    std::size_t renamed = 0;
    for (const auto& [ddd, numbers] : byDirectory) {
        const fs::path dir = root / ddd;
        // Each number's file: the least name beginning with it, as FindMediaFile takes it.
        std::map<std::string, std::string> fileOf;
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            if (name.size() < 5) continue;
            const std::string number = name.substr(0, 5);
            if (!numbers.contains(number)) continue;
            std::error_code dec;
            if (it->is_directory(dec)) continue;
            auto [at, added] = fileOf.emplace(number, name);
            if (!added && name < at->second) at->second = std::move(name);
        }
        for (const auto& [number, old] : fileOf) {
            const MediaSuffix& song = *numbers.at(number);
            const std::string name = MediaFileNameWithSuffix(old, song.volume, song.channel);
            // Another file already under the new name is never replaced.
            if (name == old || FileExists(dir / name)) continue;
            if (RenameFile(dir / old, dir / name)) ++renamed;
        }
    }
    return renamed;
}

}  // namespace songdisk
