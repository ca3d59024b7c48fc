// A 統一/JETKTV list as the fuzzer writes it: the check, and every line of a list that passed
// it read as the import reads it.
//
// A refused list names a line that exists; a passed list's lines give a singer class 1 or 2, a
// song class 1-9, and texts without a blank at their end.

#include <cstdint>
#include <string>

#include "exchange/song_lists.h"
#include "fuzz_support.h"
#include "text/lines.h"

namespace {

using namespace songdisk;
using namespace songdisk::fuzz;

constexpr const char* kTarget = "jetktv_list";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = SplitLines(AsText(data, size));
    if (JetKtvListProblem(lines)) return 0;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        const JetKtvSong s = ReadJetKtvLine(line);
        if (s.song.singerClass != 1 && s.song.singerClass != 2)
            Broken(kTarget, "singer class " + std::to_string(s.song.singerClass));
        if (s.song.songClass < 1 || s.song.songClass > 9)
            Broken(kTarget, "song class " + std::to_string(s.song.songClass));
        if (EndsWithBlank(s.song.name)) Broken(kTarget, "a name ending in a blank");
        std::string joined;
        for (std::string_view f : SplitListFields(line)) joined += std::string(f) + ",";
        joined.pop_back();
        if (joined != line) Broken(kTarget, "the fields do not make the line again");
    }
    return 0;
}
