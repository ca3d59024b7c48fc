// A songlist.txt as the fuzzer writes it, converted into song1.txt lines.
//
// Every line that does not begin with ";" gives one line of exactly 108 bytes, with a colon at
// byte 6 and the separators of the old catalogue layout, so that the start-up reads it back.

#include <cstdint>
#include <string>

#include "exchange/song_lists.h"
#include "fuzz_support.h"
#include "text/lines.h"

namespace {

using namespace songdisk;
using namespace songdisk::fuzz;

constexpr const char* kTarget = "songlist";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = SplitLines(AsText(data, size));
    std::size_t kept = 0;
    for (const std::string& line : lines) kept += line.empty() || line.front() != ';';
    const std::vector<std::string> out = ConvertSonglistLines(lines);
    if (out.size() != kept) Broken(kTarget, "not one line per song line");
    for (const std::string& line : out) {
        if (line.size() != 108) Broken(kTarget, "a line of " + std::to_string(line.size()));
        for (std::size_t p : {67u, 78u, 81u, 98u, 100u, 102u, 104u, 106u, 108u})
            if (line[p - 1] != ';') Broken(kTarget, "no separator at " + std::to_string(p));
        if (line[5] != ':') Broken(kTarget, "no colon at byte 6");
    }
    return 0;
}
