// songdisk-moves.journal as the fuzzer writes it, left beside a small library as a program
// stopped half-way would leave its note of moves. The note reads back as it is written, and the
// start-up that finishes it opens the library without touching anything outside it: the
// catalogue stays whole lines and a file beside the library stays as it was; a note that does
// not fit the library is set aside without moving a media file.

#include <cstdint>
#include <string>

#include "app/core/maintenance_journal.h"
#include "fuzz_support.h"

namespace {

using namespace songdisk;
using namespace songdisk::fuzz;

constexpr const char* kTarget = "moves_note";

std::string Line(const char* number) {
    std::string line = std::string(number) + ":" + std::string(60, 'a') + ";" +
                       std::string(10, ' ') + ";1 ;" + std::string(16, 's') +
                       "; ;1;1;0 ; ; ; ; ; ; ; ; ; ;";
    return line + "\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchDir dir(kTarget);
    dir.Empty();
    const std::string_view text = AsText(data, size);
    if (const auto note = ParseMovesNote(text)) {
        const auto again = ParseMovesNote(FormatMovesNote(*note));
        if (!again || again->change != note->change || again->values != note->values)
            Broken(kTarget, "a note reads back differently");
    }

    const auto root = MakeNoteLibrary(dir.path(), Line("00101") + Line("00102") + Line("00103"));
    WriteWhole(root / "000" / "000.jpg", "picture");
    WriteWhole(MovesJournalPath(root), text);

    StartNoteLibrary(kTarget, root);
    const auto catalogue = ReadWhole(root / "song.qj2");
    if (catalogue && catalogue->size() % 127 != 0)
        Broken(kTarget, "the catalogue is not whole lines");
    // A note that does not fit the library is set aside and moves nothing.
    if (!SetAsideMovesNotes(root).empty()) {
        if (FilesIn(root / "001") != std::map<std::string, std::string>{{"00101.mpg", "00101"},
                                                                        {"00102.mpg", "00102"},
                                                                        {"00103.mpg", "00103"}})
            Broken(kTarget, "a note set aside moved media files");
        if (std::filesystem::exists(MovesJournalPath(root)))
            Broken(kTarget, "a note set aside is still the note");
    }
    return 0;
}
