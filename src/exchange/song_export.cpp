#include "exchange/song_export.h"

#include <cerrno>
#include <vector>

#include "catalogue/record.h"
#include "catalogue/scramble.h"
#include "catalogue/song_numbers.h"
#include "catalogue/song_table.h"
#include "intake/library_disk.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "text/big5.h"
#include "text/counts.h"
#include "text/texts.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only a five-digit number names a numbered directory; any other text (a damaged catalogue)
// could lead the look-up out of the library.
long long NumberValue(std::string_view text) {
    long long v = 0;
    return ParseInteger(text, v) ? v : -1;
}

// The media file of a row, or empty after "找不到 DIR/NUMBER.*".
std::string FindSongFile(const fs::path& root, const SongTable& songs, std::size_t row,
                         Prompts& prompts, fs::path& dir) {
    const std::string number(songs.Cell(row, SongNumber));
    std::string file;
    if (IsSongNumber(number)) {
        dir = SongDirectory(root, number);
        file = FindMediaFile(dir, number);
    } else {
        dir = root;
    }
    if (file.empty())
        prompts.ShowError(T(Txt::NotFoundPrefix) + PathText(dir / (ShownText(number) + ".*")));
    return file;
}

// The free bytes of the drive that holds the path, or would hold it once made.
std::optional<std::uint64_t> FreeBytesFor(fs::path p) {
    while (!p.empty() && !DirExists(p) && p.has_parent_path() && p.parent_path() != p)
        p = p.parent_path();
    return FreeBytes(p.empty() ? fs::path(".") : p);
}

// What one song's copy came to.
enum class Copy { Done, Stop };

// The cause of the failed change just made, as the operator is told it: a full disk, a
// read-only one, or the general text with the system's reason.
std::string FailureCause(Txt general) {
    const int error = errno;
    if (error == ENOSPC || error == EDQUOT) return T(Txt::ExportDiskFull);
    if (error == EROFS || error == EACCES || error == EPERM) return T(Txt::ExportReadOnly);
    return T(general) + " (" + SystemReason() + ")";
}

// Checks the reserve, makes the target directory and copies; shows the messages of a failure.
Copy CopyWithChecks(Prompts& prompts, const fs::path& source, const fs::path& targetDir,
                    const std::string& targetName, const fs::path& target) {
    const auto size = MediaFileSize(source);
    const auto free = FreeBytesFor(targetDir);
    if (!size || !free || !ReserveAllows(*free, *size)) {
        prompts.ShowError(T(Txt::CannotCreatePrefix) + PathText(targetDir) + "/" +
                          ShownText(targetName) + T(Txt::ReserveShortSuffix));
        return Copy::Stop;
    }
    if (!DirExists(targetDir) && !CreateDirectories(targetDir)) {
        const std::string cause = FailureCause(Txt::DirectoryCreateFailed);
        prompts.ShowError(T(Txt::CannotCreatePrefix) + PathText(targetDir) +
                          T(Txt::DirectorySuffix));
        prompts.ShowError(cause);
        return Copy::Stop;
    }
    if (FileExists(target)) ClearReadOnly(target);
    if (!CopyFileReplacing(source, target)) {
        const std::string cause = FailureCause(Txt::FileCopyFailed);
        prompts.ShowError(T(Txt::CannotCreatePrefix) + PathText(target));
        prompts.ShowError(cause);
        return Copy::Stop;
    }
    return Copy::Done;
}

void Progress(Prompts& prompts, std::size_t done, std::size_t total) {
    prompts.SetProgress(total == 0 ? 100 : static_cast<int>(done * 100 / total));
}

// The file name a Big5 name gives inside a folder, or nothing when the name is not exactly
// one file name there (a separator, a control character, "." or "..", no name at all).
std::optional<fs::path> SingleFileName(std::string_view big5) {
    if (big5.empty() || big5 == "." || big5 == ".." || HasControlCharacter(big5)) return {};
    if (FindByte(big5, 1, '/') != 0 || FindByte(big5, 1, '\\') != 0) return {};
    auto p = PathFromBig5(big5);
    if (!p || p->has_parent_path() || p->filename() != *p || *p == "." || *p == "..") return {};
    return p;
}

}  // namespace

std::optional<std::string> TypeIntoRangeField(std::string_view text, char key) {
    if (key == '\b')
        return text.empty() ? std::string() : std::string(text.substr(0, text.size() - 1));
    if (!IsDigit(key) || text.size() >= kRangeFieldLength) return std::nullopt;
    return std::string(text) + key;
}

std::optional<std::string> CheckIndexRange(std::string_view start, std::string_view end) {
    if (start.empty()) return T(Txt::RangeStartMissing);
    if (end.empty()) return T(Txt::RangeEndMissing);
    if (NumberValue(end) < NumberValue(start)) return T(Txt::RangeEndBeforeStart);
    return std::nullopt;
}

ExportResult ExportNewSongsTo(const fs::path& root, const SongTable& songs, Prompts& prompts,
                              const fs::path& file) {
    ExportResult result;
    const fs::path disk = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::vector<std::string> lines;
    for (std::size_t r = 0; r < songs.size(); ++r) {
        Progress(prompts, r + 1, songs.size());
        if (TrimBlanks(songs.Cell(r, NewMark)).empty()) continue;
        fs::path dir;
        const std::string media = FindSongFile(root, songs, r, prompts, dir);
        if (media.empty()) {
            ++result.failed;
            continue;
        }
        const std::string number(songs.Cell(r, SongNumber));
        const fs::path targetDir = disk / number.substr(0, 3);
        if (CopyWithChecks(prompts, dir / media, targetDir, media, targetDir / media) ==
            Copy::Stop) {
            result.stopped = true;
            break;
        }
        ++result.copied;
        lines.push_back(ComposeRecord(songs.Record(r)));
    }
    // The lines are scrambled by their line number in the new file, as every catalogue is.
    if (!lines.empty() && ReadsAsInteger(std::string_view(lines[0]).substr(0, 5)))
        for (std::size_t n = 0; n < lines.size(); ++n)
            ScrambleInPlace(n, lines[n].data(), lines[n].size());
    std::string data;
    data.reserve(lines.size() * kRecordStride);
    for (const std::string& line : lines) data += line + "\r\n";
    if (!WriteFileAtomic(file, data)) {
        prompts.ShowError(CannotWriteMessage(file));
        result.listWritten = false;
    } else if (!result.stopped) {
        // After a stop the catalogue of the songs copied is written, but the export is not done.
        prompts.ShowInfo(T(Txt::NewSongsExported));
    }
    prompts.SetProgress(0);
    return result;
}

std::optional<RowRange> FindRangeRows(const SongTable& songs, std::string_view start,
                                      std::string_view end) {
    if (songs.empty()) return std::nullopt;
    const long long from = NumberValue(start), to = NumberValue(end);
    if (NumberValue(songs.Cell(songs.size() - 1, SongNumber)) < from ||
        NumberValue(songs.Cell(0, SongNumber)) > to)
        return std::nullopt;
    RowRange range;
    int found = songs.FindRowByNumber(start);
    if (found < 0) {
        found = -1;
        for (std::size_t r = 0; r < songs.size() && found < 0; ++r)
            if (NumberValue(songs.Cell(r, SongNumber)) >= from) found = static_cast<int>(r);
    }
    if (found < 0) return std::nullopt;
    range.first = static_cast<std::size_t>(found);
    found = songs.FindRowByNumber(end);
    if (found < 0) {
        for (std::size_t r = songs.size(); r-- > 0 && found < 0;)
            if (NumberValue(songs.Cell(r, SongNumber)) <= to) found = static_cast<int>(r);
    }
    if (found < 0) return std::nullopt;
    range.last = static_cast<std::size_t>(found);
    // A range that falls between two songs holds none.
    if (range.last < range.first) return std::nullopt;
    return range;
}

std::string DescriptiveFileName(const SongTable& songs, std::size_t row,
                                std::string_view extension) {
    auto code = [&](int column, int fallback) {
        long long v = 0;
        return ParseInteger(songs.Cell(row, column), v) ? static_cast<int>(v) : fallback;
    };
    std::string singerClass = SingerClassName(code(SingerClass, 5));
    if (singerClass.empty()) singerClass = SingerClassName(5);
    std::string songClass = SongClassName(code(SongClass, 5));
    if (songClass.empty()) songClass = SongClassName(5);
    std::string name(songs.Cell(row, SongName));
    name += "_";
    name += songs.Cell(row, SingerName);
    return name + "_" + singerClass + "_" + songClass + std::string(extension);
}

ExportResult ExportSongRangeTo(const fs::path& root, const SongTable& songs, Prompts& prompts,
                               RowRange rows, const fs::path& folder) {
    ExportResult result;
    const std::size_t total = rows.last - rows.first + 1;
    for (std::size_t r = rows.first; r <= rows.last && r < songs.size(); ++r) {
        Progress(prompts, r - rows.first + 1, total);
        fs::path dir;
        const std::string media = FindSongFile(root, songs, r, prompts, dir);
        if (media.empty()) {
            ++result.failed;
            continue;
        }
        const auto dot = media.rfind('.');
        const std::string extension = dot == std::string::npos ? std::string() : media.substr(dot);
        const std::string targetName = DescriptiveFileName(songs, r, extension);
        const auto name = SingleFileName(targetName);
        if (!name) {
            // The name would leave the folder or is no file name: this song is not copied.
            prompts.ShowError(T(Txt::CannotCreatePrefix) + PathText(folder) + "/" +
                              ShownText(targetName));
            prompts.ShowError(T(Txt::ExportUnsafeName));
            ++result.failed;
            continue;
        }
        if (CopyWithChecks(prompts, dir / media, folder, targetName, folder / *name) ==
            Copy::Stop) {
            result.stopped = true;
            break;
        }
        ++result.copied;
    }
    // A stop on a space, directory or copy failure leaves the export undone.
    if (!result.stopped) prompts.ShowInfo(T(Txt::RangeExported));
    prompts.SetProgress(0);
    return result;
}

}  // namespace songdisk
