// Cutting file contents into text lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace songdisk {

// Lines ended by CR LF, CR or LF; a line end at the very end adds no empty line.
std::vector<std::string> SplitLines(std::string_view data);
// Where a line lies in the data it was cut from.
struct LineSpan {
    std::size_t offset = 0;
    std::size_t size = 0;
};
// The lines of SplitLines as places in the data, without copying them.
std::vector<LineSpan> SplitLineSpans(std::string_view data);
// The lines joined, each followed by CR LF.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

}  // namespace songdisk
