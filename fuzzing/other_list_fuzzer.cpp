// A "其他" list as the fuzzer writes it: the check, and every line of a list that passed it
// read as the import reads it.
//
// A passed list's lines give classes within their ranges, a media number of five or six bytes
// that begins with the line's first five, and texts without a blank at their end. The media
// file's name is one name in the list's folder, never a path out of it, and names only itself
// or itself with a media extension.

#include <cstdint>
#include <string>

#include "exchange/song_lists.h"
#include "fuzz_support.h"
#include "text/lines.h"

namespace {

using namespace songdisk;
using namespace songdisk::fuzz;

constexpr const char* kTarget = "other_list";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = SplitLines(AsText(data, size));
    if (OtherListProblem(lines)) return 0;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        const OtherSong s = ReadOtherLine(line);
        if (s.song.singerClass < 1 || s.song.singerClass > 5)
            Broken(kTarget, "singer class " + std::to_string(s.song.singerClass));
        if (s.song.songClass < 1 || s.song.songClass > 9)
            Broken(kTarget, "song class " + std::to_string(s.song.songClass));
        if ((s.mediaNumber.size() != 5 && s.mediaNumber.size() != 6) ||
            s.mediaNumber.compare(0, 5, line, 0, 5) != 0)
            Broken(kTarget, "media number " + s.mediaNumber);
        if (EndsWithBlank(s.song.name) || EndsWithBlank(s.song.singer))
            Broken(kTarget, "a text ending in a blank");
        if (const auto name = OtherMediaName(s.mediaNumber)) {
            if (name->has_parent_path() || *name == "." || *name == ".." || name->empty())
                Broken(kTarget, "the media name is no single file name");
            const std::string n = name->string();
            if (!NamesMediaFile(n, n) || !NamesMediaFile(n + ".MPG", n))
                Broken(kTarget, "the media name does not name its own file");
            if (NamesMediaFile(n + "0.mpg", n) || NamesMediaFile(n + ".txt", n))
                Broken(kTarget, "the media name names another file");
        }
    }
    return 0;
}
