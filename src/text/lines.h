// Cutting file contents into text lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace songdisk {

// Lines ended by CR LF, CR or LF; a line end at the very end adds no empty line.
std::vector<std::string> SplitLines(std::string_view data);
// The lines joined, each followed by CR LF.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

}  // namespace songdisk
