#include "lists/list_rebuild.h"

#include <initializer_list>

#include "catalogue/all_song.h"
#include "catalogue/library.h"
#include "lists/list_files.h"
#include "lists/list_lines.h"
#include "lists/list_writers.h"
#include "lists/singer_updates.h"
#include "platform/files.h"

namespace songdisk {

namespace {

// Appends a line to a list and, before the terminator, to each of its files. With writes
// suspended (the start-up rebuild) not even the paths are made.
void AppendToList(const Library& lib, std::vector<std::string>& list, std::string line,
                  std::initializer_list<std::string_view> files) {
    if (!lib.catalogue.flags.writesSuspended)
        for (std::string_view name : files) AppendListLine(lib, ListPath(lib, name), line, true);
    list.push_back(std::move(line));
}

// A file that holds the terminator alone, made only when the file is missing.
bool EnsureListFile(const Library& lib, std::string_view name) {
    const auto path = ListPath(lib, name);
    return FileExists(path) || SaveListFile(path, {});
}

}  // namespace

void AddSongToLists(Library& lib, Prompts& prompts, std::size_t row) {
    const SongRow& song = lib.allSong[row];
    AddSongToSingerLists(lib, prompts, song[SingerName], CellInteger(song[SingerClass]),
                         CellInteger(song[SongClass]), song[SingerPriority]);
    ListState& lists = lib.lists;
    using namespace listfile;
    AppendToList(lib, lists.slist, SlistLine(song), {kSlist, kSlist3});
    AppendToList(lib, lists.m1, SingerCodeLine(lists, song), {kM1, kM1_3});
    AppendToList(lib, lists.m2, LanguageLine(song), {kM2});
    AppendToList(lib, lists.m32, LanguageWordGroupLine(song), {kM2_3});
    AppendToList(lib, lists.m3, WordGroupLine(song), {kM3});
    AppendToList(lib, lists.m4, NumberLine(song), {kM4, kM4_3});
    const int method = PhoneticMethod(lib);
    if (method == 0)
        AppendToList(lib, lists.m5, PhoneticLine(song[PingYing], method), {kM51_3});
    else
        AppendToList(lib, lists.m5, PhoneticLine(song[PingYing], method), {kM5, kM5_3});
    const bool write = !lib.catalogue.flags.writesSuspended;
    for (int x = 1; x <= 5; ++x) {
        std::string line = MarkLine(song, x);
        if (write) AppendListLine(lib, MarkListPath(lib, x), line, true);
        lists.m5x[static_cast<std::size_t>(x - 1)].push_back(std::move(line));
    }
    if (write) Rewrite3M3From(lib, lists.m5x[4].size() - 1);
    if (song[SelectMark] == "*") AppendToList(lib, lists.autolist, song[SongNumber], {kAutolist});
}

bool SaveAllLists(const Library& lib, Prompts& /*prompts*/) {
    if (!DirExists(lib.ListDirectory())) return false;
    const ListState& lists = lib.lists;
    bool ok = true;
    auto save = [&](std::string_view name, const std::vector<std::string>& list) {
        ok = SaveListFile(ListPath(lib, name), list) && ok;
    };
    using namespace listfile;
    save(kSlist, lists.slist);
    save(kSlist3, lists.slist);
    save(kM1, lists.m1);
    save(kM1_3, lists.m1);
    save(kM2, lists.m2);
    save(kM2_3, lists.m32);
    save(kM3, lists.m3);
    save(kM4, lists.m4);
    save(kM4_3, lists.m4);
    if (PhoneticMethod(lib) == 0) {
        save(kM51_3, lists.m5);
        ok = EnsureListFile(lib, kM5) && ok;
        ok = EnsureListFile(lib, kM5_3) && ok;
    } else {
        save(kM5, lists.m5);
        save(kM5_3, lists.m5);
        ok = EnsureListFile(lib, kM51_3) && ok;
    }
    for (int x = 1; x <= 5; ++x)
        ok = SaveListFile(MarkListPath(lib, x), lists.m5x[static_cast<std::size_t>(x - 1)]) && ok;
    save(kSingers, lists.singers.Lines());
    save(kSingers3, lists.singers.Lines3());
    save(kAutolist, lists.autolist);
    return ok;
}

bool SavePhoneticList(const Library& lib) {
    if (lib.catalogue.flags.writesSuspended) return true;
    using namespace listfile;
    if (PhoneticMethod(lib) == 0) return SaveListFile(ListPath(lib, kM51_3), lib.lists.m5);
    const bool ok = SaveListFile(ListPath(lib, kM5), lib.lists.m5);
    return SaveListFile(ListPath(lib, kM5_3), lib.lists.m5) && ok;
}

bool RebuildPhoneticList(Library& lib) {
    const int method = PhoneticMethod(lib);
    std::vector<std::string>& m5 = lib.lists.m5;
    m5.clear();
    m5.reserve(lib.allSong.size());
    for (std::size_t row = 0; row < lib.allSong.size(); ++row)
        m5.push_back(PhoneticLine(lib.allSong.Cell(row, PingYing), method));
    return SavePhoneticList(lib);
}

bool RebuildLists(Library& lib, Prompts& prompts) {
    lib.lists.Clear();
    lib.catalogue.flags.writesSuspended = true;
    const bool loaded = LoadAllSong(lib, prompts);
    if (loaded) SaveAllLists(lib, prompts);
    lib.catalogue.flags.writesSuspended = false;
    if (loaded) Rewrite3M3From(lib, 0);
    return loaded;
}

bool AutolistEmpty(const Library& lib) {
    return lib.lists.autolist.empty();
}

}  // namespace songdisk
