// Small helpers shared by the tests: a temporary directory and whole-file bytes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace songdisk::test {

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& p, std::string_view bytes);
// The file's bytes; a file that cannot be read is a test failure and gives "".
std::string ReadBytes(const std::filesystem::path& p);
// Every entry directly in dir: a file's name with its bytes, a directory's name with "<dir>".
std::map<std::string, std::string> DirContents(const std::filesystem::path& dir);
// Every entry below dir, by its path relative to dir: a file with its bytes, a directory
// with "<dir>".
std::map<std::string, std::string> TreeContents(const std::filesystem::path& dir);
// Every file below dir, by its path relative to dir, with its bytes.
std::map<std::string, std::string> FilesBelow(const std::filesystem::path& dir);

// The text padded with blanks, or cut, to width bytes.
std::string Pad(std::string text, std::size_t width);

}  // namespace songdisk::test
