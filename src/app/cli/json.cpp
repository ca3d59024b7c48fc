/*
 * Builds single-line JSON text: JsonString quotes a UTF-8 string and escapes it byte by byte, and
 * JsonObject joins string pairs as members using it.
 */
#include "app/cli/json.h"

#include <cstdio>

namespace songdisk::cli {

std::string JsonString(const std::string& utf8) {
    std::string out = "\"";
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", c);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string JsonObject(const std::vector<std::pair<std::string, std::string>>& members) {
    std::string out = "{";
    for (const auto& [key, value] : members) {
        // Before the first member out holds only "{", so a comma goes before every later member
        // and never after the last.
        if (out.size() > 1) out += ',';
        out += JsonString(key) + ':' + JsonString(value);
    }
    return out + "}";
}

}  // namespace songdisk::cli
