// JSON lines of the --json outputs.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace songdisk::cli {

// A JSON string of UTF-8 text: quote, backslash and control characters escaped.
std::string JsonString(const std::string& utf8);
// One JSON object of text members, in the order given, on one line.
std::string JsonObject(const std::vector<std::pair<std::string, std::string>>& members);

}  // namespace songdisk::cli
