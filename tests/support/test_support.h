// Small helpers shared by the tests: a temporary directory, whole-file bytes and catalogue
// lines written out by hand.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/library.h"
#include "scripted_prompts.h"
#include "store/store.h"

namespace songdisk {

// What fixtures set up in a store directly: the singers the picker knows, the writers' flags.
struct StoreTestAccess {
    static SingerPicker& Picker(Store& store) { return store.singerPicker_; }
    static CatalogueFlags& Flags(Store& store) { return store.flags_; }
    static CatalogueFile& Catalogue(Store& store) { return store.catalogue_; }
    static ListContext& Ctx(Store& store) { return store.listContext_; }
};

// The tables a fixture fills by hand.
struct LibraryTestAccess {
    static KanaTables& Kana(Library& lib) { return lib.kana_; }
};

}  // namespace songdisk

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

// The text padded with blanks, or cut, to width bytes.
std::string Pad(std::string text, std::size_t width);
// A plain 125-byte catalogue line: word count 1, singer "singer", strokes 0, no marks, the
// given classes (a blank for an empty field).
std::string PlainLine(const std::string& number, const std::string& name = "song",
                      char singerClass = '1', char songClass = '1');
// Catalogue file contents: the lines as they are, or each scrambled with its line number;
// every line followed by CR LF.
std::string PlainFile(const std::vector<std::string>& lines);
std::string ScrambledFile(const std::vector<std::string>& lines);

}  // namespace songdisk::test
