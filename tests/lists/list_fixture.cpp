/*
 * Builds the list-test fixture. Each library lives in a temporary directory holding an empty
 * song.qj2 and a 000 directory. It is opened through OpenListLibrary, which sets the phonetic
 * method, expects RebuildLists to succeed and removes autolist.txt when the autolist is empty.
 * ListLibrary sends adds and cell changes through the same calls the program makes. Rebuild copies
 * only the catalogue into a second directory and opens it there, so the maintained list files can
 * be compared with a from-scratch rebuild.
 */
#include "lists/list_fixture.h"

#include <gtest/gtest.h>

#include "catalogue/all_song.h"
#include "lists/list_ops.h"
#include "platform/files.h"

namespace songdisk::test {

namespace fs = std::filesystem;

SongRecord Song(std::string_view number, std::string_view name, std::string_view singer,
                char singerClass, char songClass) {
    // Only the fields the lists read are set: a one-word name count, zero strokes and
    // one-character class codes.
    SongRecord r;
    r[SongNumber] = number;
    r[SongName] = name;
    r[NameWords] = "1";
    r[SingerName] = singer;
    r[SingerClass] = std::string(1, singerClass);
    r[SongClass] = std::string(1, songClass);
    r[Strokes] = "0";
    return r;
}

std::unique_ptr<Library> OpenListLibrary(const fs::path& dir, Clock& clock, Prompts& prompts,
                                         int phoneticMethod) {
    auto lib = std::make_unique<Library>(dir, clock);
    // The phonetic method is set before the rebuild, so the lists are built with it.
    lib->settings.pingYing = phoneticMethod;
    EXPECT_TRUE(RebuildLists(*lib, prompts));
    const auto autolist = lib->ListDirectory() / "autolist.txt";
    // The file is removed only when the autolist is empty and the file exists, as start-up does.
    if (AutolistEmpty(*lib) && FileExists(autolist)) RemoveFile(autolist);
    return lib;
}

std::string ListFileOf(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (std::string_view line : lines) {
        out += line;
        out += "\r\n";
    }
    // The terminator always comes last: {"a"} gives "a\r\n;\r\n", and an empty list gives ";\r\n".
    return out + ";\r\n";
}

namespace {

std::string FileOrMissing(const fs::path& path) {
    // A missing file reads as kMissing, so a comparison tells an absent file from an empty one.
    if (!FileExists(path)) return std::string(ListLibrary::kMissing);
    return ReadBytes(path);
}

}  // namespace

ListLibrary::ListLibrary(int phoneticMethod) : phoneticMethod_(phoneticMethod) {
    // The catalogue file and the 000 directory must exist before the library is opened.
    WriteBytes(dir_ / "song.qj2", "");
    fs::create_directory(dir_ / "000");
    lib_ = OpenListLibrary(dir_.path(), clock_, prompts_, phoneticMethod);
}

std::string ListLibrary::File(std::string_view name) const {
    return FileOrMissing(lib_->ListDirectory() / std::string(name));
}

std::string ListLibrary::Rebuilt::File(std::string_view name) const {
    return FileOrMissing(lib->ListDirectory() / std::string(name));
}

void ListLibrary::Add(const SongRecord& song) {
    AddSong(*lib_, prompts_, song);
}

int ListLibrary::Update(std::string_view number, int column, std::string_view value) {
    // A negative row means no such song, and then the mark lists are left alone.
    const int row = UpdateInAllSong(*lib_, prompts_, number, column, value);
    if (row >= 0) UpdateMarkLists(*lib_, prompts_, static_cast<std::size_t>(row), column);
    return row;
}

std::unique_ptr<ListLibrary::Rebuilt> ListLibrary::Rebuild() const {
    auto r = std::make_unique<Rebuilt>();
    // Only the catalogue bytes are copied; the second library's lists come from its own rebuild.
    WriteBytes(r->dir / "song.qj2", ReadBytes(dir_ / "song.qj2"));
    fs::create_directory(r->dir / "000");
    r->lib = OpenListLibrary(r->dir.path(), r->clock, r->prompts, phoneticMethod_);
    return r;
}

}  // namespace songdisk::test
