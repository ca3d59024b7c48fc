/*
 * Handles song files on the library disk. It checks whether a file can be added, copies it into
 * the folder named by the first three characters of its song number, renames it to carry a volume
 * and channel suffix, and finds a song's file by its number prefix. Lookups either list the folder
 * each time or go through MediaFileIndex, which lists and sorts each folder once and caches the
 * result. CopySongFile calls SetMediaFileSuffix, which calls FindMediaFile, so the copy must be in
 * place before the rename. The file also looks for a marker near the start of MPEG files and
 * builds the blank folders 000 to 500.
 */
#include "intake/library_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "catalogue/song_numbers.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "text/big5.h"
#include "text/texts.h"

namespace songdisk {

namespace fs = std::filesystem;

// The extension includes its dot and is lowered first, so ".MPG" passes; a name without an
// extension gives "" and fails.
bool IsMediaExtension(std::string_view extension) {
    static const char* kExtensions[] = {".mpg", ".mpeg", ".dat", ".avi",  ".asf",
                                        ".vod", ".vd1",  ".vd2", ".rmvb", ".vob"};
    const std::string lower = LowerBig5(extension);
    return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                       [&](const char* e) { return lower == e; });
}

// The checks run in order (presence, regular file, extension, size) and the first failure wins. A
// status error counts as missing, as does a size read that fails after the file was seen.
std::optional<MediaFault> MediaFileFault(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (ec || !fs::exists(status)) return MediaFault::Missing;
    if (!fs::is_regular_file(status)) return MediaFault::NotRegular;
    if (!IsMediaExtension(file.extension().string())) return MediaFault::NotMedia;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return MediaFault::Missing;
    if (size == 0) return MediaFault::Empty;
    return std::nullopt;
}

// NotMedia, and any value outside the enum, fall through to the not-media text.
std::string MediaFaultText(MediaFault fault) {
    switch (fault) {
        case MediaFault::Missing:
            return T(Txt::MediaMissing);
        case MediaFault::NotRegular:
            return T(Txt::MediaNotRegular);
        case MediaFault::Empty:
            return T(Txt::MediaEmpty);
        case MediaFault::NotMedia:
            break;
    }
    return T(Txt::MediaNotMedia);
}

std::string MediaFaultMessage(MediaFault fault, const fs::path& file) {
    return MediaFaultText(fault) + ": " + PathText(file);
}

// Copied has no reason of its own and gives the same text as CopyFailed.
Txt CopyFailureReason(CopyResult result) {
    switch (result) {
        case CopyResult::NoNumberLeft:
            return Txt::ReasonNoNumberLeft;
        case CopyResult::DirectoryFailed:
            return Txt::ReasonDirectoryFailed;
        case CopyResult::SizeUnknown:
            return Txt::ReasonSizeUnknown;
        case CopyResult::DiskFull:
            return Txt::ReasonDiskFull;
        case CopyResult::RecordFailed:
            return Txt::ReasonCatalogueWrite;
        case CopyResult::CopyFailed:
        case CopyResult::Copied:
            break;
    }
    return Txt::ReasonCopyFailed;
}

// For example, number "01234" gives root/"012"; a number shorter than three characters gives a
// shorter folder name.
fs::path SongDirectory(const fs::path& root, std::string_view songNumber) {
    return root / std::string(songNumber.substr(0, 3));
}

// For example, number "01234" and source "a.MPG" target 012/01234.MPG. An unknown size is checked
// before free space, and both are checked before anything is written.
CopyResult CopySongFile(const fs::path& root, const SongRecord& record, const fs::path& source) {
    const std::string& number = record[SongNumber];
    const fs::path dir = SongDirectory(root, number);
    if (!DirExists(dir) && !CreateDirectories(dir)) return CopyResult::DirectoryFailed;
    const fs::path target = dir / (number + source.extension().string());

    const auto size = MediaFileSize(source);
    const auto free = FreeBytes(dir);
    if (!size) return CopyResult::SizeUnknown;
    if (!free || !ReserveAllows(*free, *size)) return CopyResult::DiskFull;
    // Clearing read-only on an existing target lets the copy replace it.
    if (FileExists(target)) ClearReadOnly(target);
    // The copy goes to a temporary name and is renamed into place only when complete, so a
    // failure half-way leaves no file under the song's number.
    if (!CopyFileReplacing(source, target)) return CopyResult::CopyFailed;
    // The file is renamed only when a volume or channel is set; otherwise it keeps the plain
    // number name.
    if (!record[Volume].empty() || !record[Channel].empty())
        SetMediaFileSuffix(root, number, record[Volume], record[Channel]);
    return CopyResult::Copied;
}

// Every non-folder entry starting with the number is a candidate and the least in byte order wins:
// "01234.mpg" beats "0123490.mpg" because "." sorts below "9". An unreadable folder or no match
// gives "".
std::string FindMediaFile(const fs::path& dir, std::string_view songNumber) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, songNumber.size(), songNumber) != 0) continue;
        std::error_code dec;
        if (it->is_directory(dec)) continue;
        names.push_back(name);
    }
    if (names.empty()) return {};
    return *std::min_element(names.begin(), names.end());
}

// Each folder is listed on its first request only, so files added to it later are not seen by this
// index.
std::string MediaFileIndex::Find(std::string_view songNumber) {
    const std::string_view dirName = songNumber.substr(0, 3);
    auto it = sortedNames_.find(dirName);
    if (it == sortedNames_.end()) {
        it = sortedNames_.emplace(std::string(dirName), std::vector<std::string>()).first;
        std::vector<std::string>& names = it->second;
        // Listed with the system's calls: a full disk has tens of thousands of media files.
        const fs::path dir = SongDirectory(root_, songNumber);
        if (DIR* d = ::opendir(dir.c_str())) {
            while (const dirent* e = ::readdir(d)) {
                const std::string_view name = e->d_name;
                if (name == "." || name == "..") continue;
                // Some file systems report DT_UNKNOWN, so those entries are checked with
                // DirExists.
                const bool folder = e->d_type == DT_DIR ||
                                    (e->d_type == DT_UNKNOWN && DirExists(dir / std::string(name)));
                if (!folder) names.emplace_back(name);
            }
            ::closedir(d);
        }
        std::sort(names.begin(), names.end());
    }
    const std::vector<std::string>& names = it->second;
    // The least name that begins with the number is the first one not below it.
    const auto found = std::lower_bound(names.begin(), names.end(), songNumber);
    // An empty number would match every name, so it gives "".
    if (songNumber.empty() || found == names.end() || !found->starts_with(songNumber)) return {};
    return *found;
}

std::string MediaFileNameWithSuffix(std::string_view oldName, std::string_view volume,
                                    std::string_view channel) {
    // The first five characters are kept as the number; a dot inside them is not taken as the
    // extension.
    const std::string_view number = oldName.substr(0, std::min<std::size_t>(5, oldName.size()));
    const auto dot = oldName.rfind('.');
    const std::string_view ext = (dot == std::string_view::npos || dot < number.size())
                                     ? std::string_view()
                                     : oldName.substr(dot);
    auto blank = [](std::string_view s) { return s.empty() || s == " "; };
    // With both blank, any existing suffix is dropped and the name becomes number plus extension.
    if (blank(volume) && blank(channel)) return std::string(number) + std::string(ext);
    // The volume character defaults to '9'. Values 10 to 15 go through VolumeCode, and a leading
    // 1-9 or A-F is used as it is. For example, "0" and "a" both keep '9'.
    char v = '9';
    if (!blank(volume)) {
        long long value = 0;
        if (volume[0] >= '0' && volume[0] <= '9' && ParseInteger(volume, value) && value > 9 &&
            value <= 15)
            v = VolumeCode(value)[0];
        else if ((volume[0] >= '1' && volume[0] <= '9') || (volume[0] >= 'A' && volume[0] <= 'F'))
            v = volume[0];
    }
    // Only "1" or the right-channel text gives '1', so "01234.mpg" with volume "7" and channel "1"
    // becomes "0123471.mpg".
    const bool right = channel == "1" || channel == T(Txt::ChannelRight);
    return std::string(number) + v + (right ? '1' : '0') + std::string(ext);
}

// Does nothing when no file for the number is found, and a failed rename is not reported.
void SetMediaFileSuffix(const fs::path& root, std::string_view songNumber, std::string_view volume,
                        std::string_view channel) {
    const fs::path dir = SongDirectory(root, songNumber);
    const std::string old = FindMediaFile(dir, songNumber);
    if (old.empty()) return;
    const std::string renamed = MediaFileNameWithSuffix(old, volume, channel);
    // A name that cannot change keeps the old volume and channel; the health check finds it.
    if (renamed != old) (void)RenameFile(dir / old, dir / renamed);
}

std::optional<std::uint64_t> MediaFileSize(const fs::path& p) {
    return FileSize(p);
}

// Only .mpg and .dat files are read: up to 500 bytes from offset 2000 are searched for the marker.
// An open failure or fewer than 7 bytes read gives false.
bool IsSpecialEncoding(const fs::path& p) {
    const std::string ext = LowerBig5(p.extension().string());
    if (ext != ".mpg" && ext != ".dat") return false;
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[500];
    const ssize_t n = ::pread(fd, buf, sizeof buf, 2000);
    ::close(fd);
    if (n < 7) return false;
    return std::string_view(buf, static_cast<std::size_t>(n)).find("TMPGEnc") !=
           std::string_view::npos;
}

// A cancelled choice returns true. Folders 000 to 500 are created, 501 in all, with progress n/5
// running from 0 to 100, and the first one that cannot be created stops the work with false. Then
// song.bin from root is copied to 000/000.jpg if that file is absent. The result is whether
// song.bin was found; a failed copy is only reported.
bool CreateBlankDirectories(const fs::path& root, Prompts& prompts) {
    const auto chosen = prompts.ChooseFolder(T(Txt::ChooseDirectory), root);
    if (!chosen) return true;
    prompts.ShowWaitWindow(T(Txt::MakingBlankDirs));
    for (int n = 0; n <= 500; ++n) {
        prompts.SetProgress(n / 5);
        const std::string ddd = ZeroPad(n, 3);
        const fs::path d = *chosen / ddd;
        if (!DirExists(d) && !CreateDirectories(d)) {
            prompts.CloseWaitWindow();
            prompts.ShowError(T(Txt::CannotCreatePrefix) + PathText(d) + T(Txt::DirectorySuffix));
            return false;
        }
    }
    prompts.CloseWaitWindow();
    const fs::path picture = root / "song.bin";
    const bool pictureFound = FileExists(picture);
    if (!pictureFound) {
        prompts.ShowError(T(Txt::NotFoundPrefix) + PathText(picture));
    } else if (!FileExists(*chosen / "000" / "000.jpg")) {
        if (!CopyFileReplacing(picture, *chosen / "000" / "000.jpg"))
            prompts.ShowError(CannotWriteMessage(*chosen / "000" / "000.jpg"));
    }
    prompts.ShowInfo(T(Txt::BlankDirsDone));
    prompts.SetProgress(0);
    return pictureFound;
}

}  // namespace songdisk
