// Renaming many media files at once so that their names carry their songs' volume and channel.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace songdisk {

// A song's number with the volume and channel its file name is to carry (stored forms:
// volume "1".."9", "A".."F" or blank; channel "0", "1" or blank).
struct MediaSuffix {
    std::string songNumber;
    std::string volume;
    std::string channel;
};

// Gives each song's media file (in root/DDD, found as FindMediaFile finds it) the name that
// carries its volume and channel, listing each numbered directory once. A missing file or a
// failed rename is skipped. The number of files renamed.
std::size_t SetMediaFileSuffixes(const std::filesystem::path& root,
                                 const std::vector<MediaSuffix>& songs);

}  // namespace songdisk
