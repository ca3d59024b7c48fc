// Catalogue lines and files written out by hand for the tests.
#pragma once

#include <string>
#include <vector>

#include "test_files.h"

namespace songdisk::test {

// A plain 125-byte catalogue line: word count 1, singer "singer", strokes 0, no marks, the
// given classes (a blank for an empty field).
std::string PlainLine(const std::string& number, const std::string& name = "song",
                      char singerClass = '1', char songClass = '1');
// Catalogue file contents: the lines as they are, or each scrambled with its line number;
// every line followed by CR LF.
std::string PlainFile(const std::vector<std::string>& lines);
std::string ScrambledFile(const std::vector<std::string>& lines);

}  // namespace songdisk::test
