/*
 * Gives tests a throwaway directory and whole-file access. TempDir makes a unique directory with
 * mkdtemp and, on destruction, removes it with everything in it. The readers and writers treat
 * files as raw bytes and report trouble as non-fatal gtest failures instead of throwing.
 */
#include "test_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <system_error>

namespace songdisk::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "songdisk-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern becomes the real path; on failure path_
    // stays empty and the destructor removes nothing.
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary directory";
        return;
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    // The error_code overloads keep the destructor from throwing; a failed permission change or
    // removal is ignored.
    std::error_code ec;
    // Undo any permission change a test made, so that everything can be removed.
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

void WriteBytes(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or a failed write leaves the stream bad, so both show up here.
    if (!out) ADD_FAILURE() << "cannot write " << p;
}

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << p;
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> DirContents(const fs::path& dir) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        contents[name] = entry.is_directory() ? "<dir>" : ReadBytes(entry.path());
    }
    return contents;
}

std::map<std::string, std::string> TreeContents(const fs::path& dir) {
    std::map<std::string, std::string> contents;
    // Keys are generic relative paths, so a nested file reads as "sub/name" on any platform.
    for (const auto& e : fs::recursive_directory_iterator(dir))
        contents[e.path().lexically_relative(dir).generic_string()] =
            e.is_directory() ? "<dir>" : ReadBytes(e.path());
    return contents;
}

std::map<std::string, std::string> FilesBelow(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            files[e.path().lexically_relative(dir).generic_string()] = ReadBytes(e.path());
    return files;
}

std::string Pad(std::string text, std::size_t width) {
    // resize both pads and cuts: Pad("abc", 5) gives "abc  ", Pad("abcdef", 3) gives "abc".
    text.resize(width, ' ');
    return text;
}

}  // namespace songdisk::test
