// songdisk.journal as the fuzzer writes it, left beside a small library as a program stopped
// half-way through adding a song or renaming media files would leave it. The start-up that
// finishes it opens the library and touches nothing but what the note may name: every song
// keeps one media file with its bytes, a file of no song in a numbered directory may go only
// when it is the song being added, files that are no song's stay, nothing outside the library
// changes, and the note is gone.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "store/media_journal.h"

namespace {

using namespace songdisk;
using namespace songdisk::fuzz;

constexpr const char* kTarget = "media_journal";

// A record whose volume is 3, so that a rename has a name to give its file.
std::string Line(const char* number, char volume) {
    std::string line = std::string(number) + ":" + std::string(60, 'a') + ";" +
                       std::string(10, ' ') + ";1 ;" + std::string(16, 's') +
                       "; ;1;1;0 ; ; ; ; ; ; ;" + volume + "; ; ;";
    return line + "\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchDir dir(kTarget);
    dir.Empty();
    const std::string_view text = AsText(data, size);

    const auto root =
        MakeNoteLibrary(dir.path(), Line("00101", ' ') + Line("00102", '3') + Line("00103", ' '));
    // The copy of a song being added whose record was never written, and a file of no song.
    WriteWhole(root / "001" / "00104.mpg", "added");
    WriteWhole(root / "001" / "readme.txt", "mine");
    WriteWhole(root / kMediaJournalName, text);

    StartNoteLibrary(kTarget, root);
    const auto catalogue = ReadWhole(root / "song.qj2");
    if (!catalogue || catalogue->size() != 3 * 127) Broken(kTarget, "the catalogue changed size");
    if (std::filesystem::exists(root / kMediaJournalName)) Broken(kTarget, "the note is left");
    const auto files = FilesIn(root / "001");
    for (const char* number : {"00101", "00102", "00103"}) {
        int found = 0;
        for (const auto& [name, bytes] : files)
            if (name.rfind(number, 0) == 0) {
                ++found;
                if (bytes != number) Broken(kTarget, "a song's media file holds other bytes");
            }
        if (found != 1) Broken(kTarget, "a song has not one media file");
    }
    const auto readme = files.find("readme.txt");
    if (readme == files.end() || readme->second != "mine")
        Broken(kTarget, "a file of no song changed");
    const auto added = files.find("00104.mpg");
    if (added != files.end() && added->second != "added")
        Broken(kTarget, "the added song's copy changed");
    return 0;
}
