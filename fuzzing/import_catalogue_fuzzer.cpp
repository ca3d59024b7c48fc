// A catalogue of another library, as the fuzzer writes it, imported by "匯入歌曲" into an empty
// library; the other library's directory 001 holds the media files 00101.mpg and 00102.mpg.
//
// However the file reads, the import ends without an exception; afterwards the library's
// catalogue is whole 127-byte lines, one song a line, every song has its media file, and a
// second start-up of the library finds the same songs.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/core/import_commands.h"
#include "app/core/library.h"
#include "app/core/startup.h"
#include "catalogue/record.h"
#include "catalogue/song_table.h"
#include "exchange/song_lists.h"
#include "fuzz_support.h"
#include "intake/library_disk.h"
#include "platform/clock.h"
#include "text/lines.h"

namespace {

using namespace songdisk;
using namespace songdisk::fuzz;
namespace fs = std::filesystem;

constexpr const char* kTarget = "import_catalogue";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchDir dir(kTarget);
    const std::string input(AsText(data, size));
    // The checks alone, in both layouts, on any bytes.
    const std::vector<std::string> lines = SplitLines(input);
    for (CatalogueLayout layout : {CatalogueLayout::Qj, CatalogueLayout::Qj2})
        if (const auto problem = CatalogueLayoutProblem(lines, layout))
            if (problem->empty()) Broken(kTarget, "an empty problem text");

    dir.Empty();
    const fs::path root = dir.path() / "library";
    const fs::path other = dir.path() / "other";
    fs::create_directories(root / "000");
    fs::create_directories(other / "001");
    WriteWhole(root / "song.qj2", "");
    WriteWhole(other / "001" / "00101.mpg", "media 1");
    WriteWhole(other / "001" / "00102.mpg", "media 2");
    WriteWhole(other / "song.qj2", input);

    std::size_t songs = 0;
    {
        ManualClock clock;
        CountingPrompts prompts;
        SilentSound sound;
        Library lib(root, {clock, prompts, &sound});
        if (!OpenLibrary(lib)) Broken(kTarget, "an empty library did not open");
        try {
            (void)ImportCatalogueFile(lib, other / "song.qj2");
        } catch (const std::exception& e) {
            Broken(kTarget, std::string("an exception left the import: ") + e.what());
        }
        songs = lib.allSong().size();
        const std::optional<std::string> stored = ReadWhole(root / "song.qj2");
        if (!stored || stored->size() != songs * kRecordStride)
            Broken(kTarget, "the catalogue is not one whole line per song");
        for (std::size_t r = 0; r < songs; ++r) {
            const std::string number(lib.allSong().Cell(r, SongNumber));
            if (FindMediaFile(SongDirectory(root, number), number).empty())
                Broken(kTarget, "song " + number + " has no media file");
        }
    }
    ManualClock clock;
    CountingPrompts prompts;
    SilentSound sound;
    Library again(root, {clock, prompts, &sound});
    try {
        if (!OpenLibrary(again) || again.allSong().size() != songs)
            Broken(kTarget, "the library does not open again with the songs imported");
    } catch (const QuestionUnanswered&) {
        Broken(kTarget, "the second start-up asked a question");
    }
    return 0;
}
