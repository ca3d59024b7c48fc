/*
 * Picks the file the player is given for a song and refuses kinds it cannot play, telling the
 * operator through the prompts: PreviewSongFile finds the song's media file, then hands it to
 * PreviewableFile.
 */
#include "app/core/preview.h"

#include "app/core/library.h"
#include "intake/library_disk.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "text/big5.h"
#include "text/texts.h"

namespace songdisk {

bool PreviewableFile(Prompts& prompts, const std::filesystem::path& file) {
    // Lowered first, so ".WMV" or ".Jpg" is refused as well.
    const std::string extension = LowerBig5(file.extension().string());
    if (extension == ".wmv") {
        prompts.ShowError(T(Txt::PreviewNoWmv));
        return false;
    }
    if (extension == ".jpg") {
        prompts.ShowError(T(Txt::PreviewNoJpg));
        return false;
    }
    return true;
}

std::optional<std::filesystem::path> PreviewSongFile(const Library& lib,
                                                     std::string_view songNumber) {
    const std::filesystem::path dir = SongDirectory(lib.Root(), songNumber);
    const std::string name = FindMediaFile(dir, songNumber);
    // An empty name means no media file; the error names "dir/number.*".
    if (name.empty()) {
        lib.prompts().ShowError(T(Txt::PreviewFileMissing) +
                                PathText(dir / (std::string(songNumber) + ".*")));
        return std::nullopt;
    }
    const std::filesystem::path file = dir / name;
    // PreviewableFile has already shown the refusal.
    if (!PreviewableFile(lib.prompts(), file)) return std::nullopt;
    return file;
}

}  // namespace songdisk
