/*
 * Builds catalogue text for the tests: fixed-width 125-byte lines, and whole files of them, plain
 * or with each line scrambled by its zero-based index, every line ended by CR LF.
 */
#include "catalogue_lines.h"

#include <gtest/gtest.h>

#include "catalogue/scramble.h"

namespace songdisk::test {

std::string PlainLine(const std::string& number, const std::string& name, char singerClass,
                      char songClass) {
    // Pad cuts over-long text, so a number over 5 bytes or a name over 60 still gives 125 bytes.
    std::string line = Pad(number, 5) + ":" + Pad(name, 60) + ";" + Pad("", 10) + ";" + "1 ;" +
                       Pad("singer", 16) + ";" + " ;" + singerClass + ";" + songClass + ";" +
                       "0 ;" + " ; ; ; ; ; ;" + " ; ; ;";
    EXPECT_EQ(line.size(), 125u);
    return line;
}

std::string PlainFile(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

std::string ScrambledFile(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t n = 0; n < lines.size(); ++n) out += ScrambleLine(n, lines[n]) + "\r\n";
    return out;
}

}  // namespace songdisk::test
