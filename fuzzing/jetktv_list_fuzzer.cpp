// A 統一/JETKTV list as the fuzzer writes it: the check, and every line of a list that passed
// it read as the import reads it.
//
// A refused list names a line that exists; a passed list's lines give a singer class 1 or 2, a
// song class 1-9, and texts without a blank at their end. The media path of fields 22 and 23
// gives a file here whenever it is Big5 without a drive; every "\" byte that is the second
// byte of a character stays in its name, so the file's name is the text after the path's last
// "\" of its own.

#include <cstdint>
#include <string>

#include "exchange/song_lists.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/lines.h"

namespace {

using namespace songdisk;
using namespace songdisk::fuzz;

constexpr const char* kTarget = "jetktv_list";

// The text after the last "\\" that is a character of its own.
std::string_view LastStep(std::string_view big5) {
    std::size_t after = 0;
    for (std::size_t p = FindByte(big5, 1, '\\'); p != 0; p = FindByte(big5, p + 1, '\\'))
        after = p;
    return big5.substr(after);
}

void CheckMediaPath(const std::string& mediaPath) {
    static const std::filesystem::path kListFolder = "/list";
    const auto path = JetKtvMediaPath(kListFolder, mediaPath);
    const auto [drive, rest] = SplitDrive(mediaPath);
    const bool big5 = Utf8FromBig5(rest).find("\xEF\xBF\xBD") == std::string::npos;
    if (!drive.empty() || rest.empty() || !big5) return;
    if (!path) Broken(kTarget, "a Big5 path without a drive gives no file");
    if (*path != path->lexically_normal()) Broken(kTarget, "the file's path is not normal");
    const std::string_view last = LastStep(rest);
    if (last.empty() || last == "." || last == ".." || last.find('/') != std::string_view::npos)
        return;
    if (PathText(path->filename()) != last)
        Broken(kTarget, "the file's name is not the text after the last separator");
}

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
        CheckMediaPath(s.mediaPath);
        std::string joined;
        for (std::string_view f : SplitListFields(line)) joined += std::string(f) + ",";
        joined.pop_back();
        if (joined != line) Broken(kTarget, "the fields do not make the line again");
    }
    return 0;
}
