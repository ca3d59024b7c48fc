/*
 * Makes a new library in order. It refuses a catalogue already there and requires a singer.bin in
 * the directory or the data directory. It then creates the directory and 000, copies the shipped
 * singer.bin when none exists, and writes the empty catalogue last.
 */
#include "catalogue/library_init.h"

#include "catalogue/catalogue_file.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "text/texts.h"

namespace songdisk {

bool InitLibrary(const std::filesystem::path& dir, const std::filesystem::path& dataDir,
                 Prompts& prompts) {
    const auto catalogue = dir / kCatalogueName;
    if (std::filesystem::exists(catalogue)) {
        prompts.ShowError(T(Txt::LibraryAlreadyHasCatalogue) + PathText(dir));
        return false;
    }
    const auto shippedSingers = dataDir / "singer.bin";
    const auto singers = dir / "singer.bin";
    // This is checked before any directory is made, so a refusal here leaves the disk untouched.
    if (!FileExists(singers) && !FileExists(shippedSingers)) {
        prompts.ShowError(T(Txt::DefaultSingerDbMissing) + PathText(shippedSingers));
        return false;
    }
    for (const auto& d : {dir, dir / "000"}) {
        if (!CreateDirectories(d)) {
            prompts.ShowError(T(Txt::CannotCreateDirectory) + PathText(d));
            return false;
        }
    }
    // An existing singer.bin is kept; the copy runs only when none is there.
    if (!FileExists(singers) && !CopyFileReplacing(shippedSingers, singers)) {
        prompts.ShowError(T(Txt::CannotWriteFile) + PathText(singers));
        return false;
    }
    // The catalogue comes last: a library with a catalogue is a complete one.
    if (!WriteFileAtomic(catalogue, "")) {
        prompts.ShowError(T(Txt::CannotWriteFile) + PathText(catalogue));
        return false;
    }
    return true;
}

}  // namespace songdisk
