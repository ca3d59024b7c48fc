#include "lists/list_rebuild.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "catalogue/catalogue_file.h"
#include "catalogue/settings.h"
#include "catalogue/song_table.h"
#include "lists/list_context.h"
#include "lists/list_files.h"
#include "lists/list_lines.h"
#include "lists/list_state.h"
#include "lists/list_writers.h"
#include "lists/singer_updates.h"
#include "platform/files.h"
#include "text/big5.h"
#include "text/counts.h"

namespace songdisk {

namespace {

// Appends a line to a list and, before the terminator, to each of its files. With writes
// suspended (the start-up rebuild) not even the paths are made.
template <class List>
void AppendToList(const ListContext& ctx, List& list, std::string_view line,
                  std::initializer_list<std::string_view> files) {
    // A failed write is noted in the flags and reported when the change ends.
    if (!ctx.flags.writesSuspended)
        for (std::string_view name : files)
            (void)AppendListLine(ctx.flags, ListPath(ctx.listDirectory, name), line, true);
    if constexpr (std::is_same_v<List, FixedLines>)
        list.push_back(line);
    else
        list.emplace_back(line);
}

// The song-name part of an slist line: the name fitted to 20 bytes, a cut double-byte
// character replaced by a blank (SlistLine without its allocations).
void PutSlistName(std::string_view name, char* out) {
    constexpr std::size_t kWidth = 20;
    const std::size_t kept = std::min(name.size(), kWidth);
    std::copy_n(name.data(), kept, out);
    std::fill(out + kept, out + kWidth, ' ');
    std::size_t i = 0;
    while (i < kWidth) i += IsLeadByte(out[i]) ? 2 : 1;
    if (i > kWidth) out[kWidth - 1] = ' ';
}

// A file that holds the terminator alone, made only when the file is missing.
bool EnsureListFile(const ListContext& ctx, std::string_view name) {
    const auto path = ListPath(ctx.listDirectory, name);
    return FileExists(path) || SaveListFile(path, {});
}

}  // namespace

class ListsLoadMemo {
public:
    struct Singer {
        std::string entryKey;     // the singer table entry the songs are counted under
        std::string m1;           // their M1 line, once an entry was found for it
        std::string slistSinger;  // the singer part of their slist lines
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Map = std::unordered_map<std::string, Singer, Hash, std::equal_to<>>;
    // By song class: 0 for classes 0..5 (listed under their singers), else the class itself
    // (listed under the class name).
    std::array<Map, 10> bySongClass;

    static std::size_t Slot(int songClass) {
        return songClass > 5 ? static_cast<std::size_t>(songClass) : 0;
    }
};

void ListsLoadMemoDeleter::operator()(ListsLoadMemo* memo) const {
    delete memo;
}

ListsLoadMemoPtr MakeListsLoadMemo() {
    return ListsLoadMemoPtr(new ListsLoadMemo);
}

void AddSongToLists(ListContext& ctx, Prompts& prompts, std::size_t row, ListsLoadMemo* memo) {
    const SongRowView song = ctx.allSong[row];
    const int songClass = CellInteger(song[SongClass]);
    const std::string_view singerField = song[SingerName];
    ListState& lists = ctx.lists;
    ListsLoadMemo::Map* memoMap = nullptr;
    const ListsLoadMemo::Singer* known = nullptr;
    if (memo && songClass >= 0 && songClass <= 9) {
        memoMap = &memo->bySongClass[ListsLoadMemo::Slot(songClass)];
        const auto it = memoMap->find(singerField);
        if (it != memoMap->end()) known = &it->second;
    }
    SingerEntry* entry = known ? lists.singers.Find(known->entryKey) : nullptr;
    if (entry)
        ++entry->songs;
    else
        AddSongToSingerLists(ctx, prompts, singerField, CellInteger(song[SingerClass]), songClass,
                             song[SingerPriority]);
    using namespace listfile;
    if (known) {
        char line[29];
        PutSlistName(song[SongName], line);
        line[20] = ';';
        std::copy_n(known->slistSinger.data(), 8, line + 21);
        AppendToList(ctx, lists.slist, std::string_view(line, sizeof line), {kSlist, kSlist3});
    } else {
        AppendToList(ctx, lists.slist, SlistLine(song), {kSlist, kSlist3});
    }
    if (known && !known->m1.empty()) {
        AppendToList(ctx, lists.m1, known->m1, {kM1, kM1_3});
    } else {
        const std::string m1 = SingerCodeLine(lists, song);
        AppendToList(ctx, lists.m1, m1, {kM1, kM1_3});
        if (memoMap && !known) {
            ListsLoadMemo::Singer remembered;
            remembered.entryKey = SingerKey(songClass > 5 ? SongClassName(songClass) : singerField);
            if (TrimBlanks(m1) != "") remembered.m1 = m1;
            remembered.slistSinger = lists.slist[lists.slist.size() - 1].substr(21, 8);
            memoMap->emplace(std::string(singerField), std::move(remembered));
        } else if (memoMap && TrimBlanks(m1) != "") {
            memoMap->find(singerField)->second.m1 = m1;
        }
    }
    AppendToList(ctx, lists.m2, LanguageLine(song), {kM2});
    AppendToList(ctx, lists.m32, LanguageWordGroupLine(song), {kM2_3});
    AppendToList(ctx, lists.m3, WordGroupLine(song), {kM3});
    AppendToList(ctx, lists.m4, NumberLine(song), {kM4, kM4_3});
    const int method = PhoneticMethod(ctx);
    if (method == 0)
        AppendToList(ctx, lists.m5, PhoneticLine(song[PingYing], method), {kM51_3});
    else
        AppendToList(ctx, lists.m5, PhoneticLine(song[PingYing], method), {kM5, kM5_3});
    const bool write = !ctx.flags.writesSuspended;
    for (int x = 1; x <= 5; ++x) {
        const std::string line = MarkLine(song, x);
        if (write)  // a failed write is noted in the flags
            (void)AppendListLine(ctx.flags, MarkListPath(ctx.listDirectory, x), line, true);
        lists.m5x[static_cast<std::size_t>(x - 1)].push_back(line);
    }
    if (write) (void)Rewrite3M3From(ctx, lists.m5x[4].size() - 1);  // noted in the flags
    if (song[SelectMark] == "*") AppendToList(ctx, lists.autolist, song[SongNumber], {kAutolist});
}

namespace {

// Calls save(image, names) for each list image the rebuild writes, with every file name that
// holds it, in the order the files are written.
template <class Save>
void ForEachListImage(const ListContext& ctx, Save save) {
    const ListState& lists = ctx.lists;
    using namespace listfile;
    save(ListFileImage(lists.slist), {kSlist, kSlist3});
    save(ListFileImage(lists.m1), {kM1, kM1_3});
    save(ListFileImage(lists.m2), {kM2});
    save(ListFileImage(lists.m32), {kM2_3});
    save(ListFileImage(lists.m3), {kM3});
    save(ListFileImage(lists.m4), {kM4, kM4_3});
    if (PhoneticMethod(ctx) == 0)
        save(ListFileImage(lists.m5), {kM51_3});
    else
        save(ListFileImage(lists.m5), {kM5, kM5_3});
    static const std::string kMarkNames[] = {"M51.txt", "M52.txt", "M53.txt", "M54.txt", "M55.txt"};
    for (std::size_t x = 0; x < 5; ++x)
        save(ListFileImage(lists.m5x[x]), {std::string_view(kMarkNames[x])});
    const SingerTable& singers = lists.singers;
    save(ListFileImage(singers.size(),
                       [&](std::size_t i) -> const std::string& { return singers[i].line; }),
         {kSingers});
    save(ListFileImage(singers.size(),
                       [&](std::size_t i) -> const std::string& { return singers[i].line3; }),
         {kSingers3});
    save(ListFileImage(lists.autolist), {kAutolist});
}

}  // namespace

bool SaveAllLists(const ListContext& ctx, Prompts& /*prompts*/) {
    if (!DirExists(ctx.listDirectory)) return false;
    bool ok = true;
    // Each list's bytes are made once and written to every file that holds that list.
    ForEachListImage(ctx,
                     [&](const std::string& image, std::initializer_list<std::string_view> names) {
                         for (std::string_view name : names)
                             ok = SaveListImage(ListPath(ctx.listDirectory, name), image) && ok;
                     });
    using namespace listfile;
    if (PhoneticMethod(ctx) == 0) {
        ok = EnsureListFile(ctx, kM5) && ok;
        ok = EnsureListFile(ctx, kM5_3) && ok;
    } else {
        ok = EnsureListFile(ctx, kM51_3) && ok;
    }
    return ok;
}

std::vector<ListImage> AllListImages(const ListContext& ctx) {
    std::vector<ListImage> images;
    ForEachListImage(ctx,
                     [&](const std::string& image, std::initializer_list<std::string_view> names) {
                         for (std::string_view name : names)
                             images.push_back({std::string(name), image});
                     });
    images.push_back({std::string(listfile::kMarks3), Marks3Image(ctx.lists)});
    return images;
}

bool SavePhoneticList(const ListContext& ctx) {
    if (ctx.flags.writesSuspended) return true;
    using namespace listfile;
    const std::string image = ListFileImage(ctx.lists.m5);
    if (PhoneticMethod(ctx) == 0) return SaveListImage(ListPath(ctx.listDirectory, kM51_3), image);
    const bool ok = SaveListImage(ListPath(ctx.listDirectory, kM5), image);
    return SaveListImage(ListPath(ctx.listDirectory, kM5_3), image) && ok;
}

bool RebuildPhoneticList(ListContext& ctx) {
    const int method = PhoneticMethod(ctx);
    FixedLines& m5 = ctx.lists.m5;
    m5.clear();
    m5.reserve(ctx.allSong.size(), method == 0 ? 4 : 10);
    for (std::size_t row = 0; row < ctx.allSong.size(); ++row)
        m5.push_back(PhoneticLine(ctx.allSong.Cell(row, PingYing), method));
    return SavePhoneticList(ctx);
}

bool AutolistEmpty(const ListState& lists) {
    return lists.autolist.empty();
}

}  // namespace songdisk
