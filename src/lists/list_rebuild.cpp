#include "lists/list_rebuild.h"

#include <algorithm>
#include <array>
#include <functional>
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
#include "platform/beside.h"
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

// Maps keyed by a singer field, one by song class: 0 for classes 0..5 (listed under their
// singers), else the class itself (listed under the class name).
template <class Value>
class BySingerField {
public:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Map = std::unordered_map<std::string, Value, Hash, std::equal_to<>>;

    // The map of a song class, or nullptr for a class out of 0..9.
    Map* Of(int songClass) {
        if (songClass < 0 || songClass > 9) return nullptr;
        return &maps_[songClass > 5 ? static_cast<std::size_t>(songClass) : 0];
    }

private:
    std::array<Map, 10> maps_;
};

// What the songs of one singer field give the singer lists, remembered while a whole catalogue
// is loaded: nothing leaves the singer table then, so an entry once made stays, and its code too.
struct SingerMemo {
    std::string entryKey;  // the singer table entry the songs are counted under
    std::string m1;        // their M1 line, once an entry was found for it
};
using SingerListsMemo = BySingerField<SingerMemo>;
// The singer part of the slist lines of one singer field.
using SlistMemo = BySingerField<std::string>;

// The lists that hang on the singer table: the table itself (and its counts) and M1. These go
// in song order, since a singer's code is the order in which singers first appear.
void AddSongToSingerDependentLists(ListContext& ctx, Prompts& prompts, std::size_t row,
                                   SingerListsMemo* memo) {
    const SongRowView song = ctx.allSong[row];
    const int songClass = CellInteger(song[SongClass]);
    const std::string_view singerField = song[SingerName];
    ListState& lists = ctx.lists;
    SingerListsMemo::Map* memoMap = memo ? memo->Of(songClass) : nullptr;
    const SingerMemo* known = nullptr;
    if (memoMap) {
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
    if (known && !known->m1.empty()) {
        AppendToList(ctx, lists.m1, known->m1, {kM1, kM1_3});
        return;
    }
    const std::string m1 = SingerCodeLine(lists, song);
    AppendToList(ctx, lists.m1, m1, {kM1, kM1_3});
    if (memoMap && !known) {
        SingerMemo remembered;
        remembered.entryKey = SingerKey(songClass > 5 ? SongClassName(songClass) : singerField);
        if (TrimBlanks(m1) != "") remembered.m1 = m1;
        memoMap->emplace(std::string(singerField), std::move(remembered));
    } else if (memoMap && TrimBlanks(m1) != "") {
        memoMap->find(singerField)->second.m1 = m1;
    }
}

// The song's slist line: its name and its singer (or its class's name).
void AddSongToSlist(ListContext& ctx, std::size_t row, SlistMemo* memo) {
    const SongRowView song = ctx.allSong[row];
    ListState& lists = ctx.lists;
    using namespace listfile;
    SlistMemo::Map* memoMap = memo ? memo->Of(CellInteger(song[SongClass])) : nullptr;
    if (!memoMap) {
        AppendToList(ctx, lists.slist, SlistLine(song), {kSlist, kSlist3});
        return;
    }
    const std::string_view singerField = song[SingerName];
    auto it = memoMap->find(singerField);
    if (it == memoMap->end()) {
        const std::string line = SlistLine(song);
        AppendToList(ctx, lists.slist, line, {kSlist, kSlist3});
        memoMap->emplace(std::string(singerField), line.substr(21, 8));
        return;
    }
    char line[29];
    PutSlistName(song[SongName], line);
    line[20] = ';';
    std::copy_n(it->second.data(), 8, line + 21);
    AppendToList(ctx, lists.slist, std::string_view(line, sizeof line), {kSlist, kSlist3});
}

// The lists whose line for a song depends on that song alone: M2, 3M2, M3, M4, the phonetic
// list, the mark lists and autolist. They touch no part of the state the singer lists use.
void AddSongToOwnLineLists(ListContext& ctx, std::size_t row) {
    const SongRowView song = ctx.allSong[row];
    ListState& lists = ctx.lists;
    using namespace listfile;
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

}  // namespace

void AddSongToLists(ListContext& ctx, Prompts& prompts, std::size_t row) {
    AddSongToSingerDependentLists(ctx, prompts, row, nullptr);
    AddSongToSlist(ctx, row, nullptr);
    AddSongToOwnLineLists(ctx, row);
}

void AddAllSongsToLists(ListContext& ctx, Prompts& prompts) {
    const std::size_t rows = ctx.allSong.size();
    ctx.lists.Reserve(rows);
    if (!ctx.flags.writesSuspended) {
        // Lines that go to the files as they are made keep the order of the one-song adds.
        for (std::size_t row = 0; row < rows; ++row) AddSongToLists(ctx, prompts, row);
        return;
    }
    // The lists that do not hang on the singer table share nothing they change with those
    // that do, so they are made on a second thread while this one works through the singers.
    auto ownLines = StartBeside([&ctx, rows] {
        SlistMemo slistMemo;
        for (std::size_t row = 0; row < rows; ++row) {
            AddSongToSlist(ctx, row, &slistMemo);
            AddSongToOwnLineLists(ctx, row);
        }
    });
    SingerListsMemo memo;
    for (std::size_t row = 0; row < rows; ++row)
        AddSongToSingerDependentLists(ctx, prompts, row, &memo);
    ownLines.get();
}

namespace {

// Calls save(image, names) for each list image the rebuild writes, with every file name that
// holds it, in the order the files are written: first the lists of song lines, then the mark
// lists, the singer lists and autolist (the two groups can be made side by side).
template <class Save>
void ForEachSongLineListImage(const ListContext& ctx, Save save) {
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
}

template <class Save>
void ForEachOtherListImage(const ListContext& ctx, Save save) {
    const ListState& lists = ctx.lists;
    using namespace listfile;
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

template <class Save>
void ForEachListImage(const ListContext& ctx, Save save) {
    ForEachSongLineListImage(ctx, save);
    ForEachOtherListImage(ctx, save);
}

}  // namespace

bool SaveAllLists(const ListContext& ctx, Prompts& /*prompts*/) {
    if (!DirExists(ctx.listDirectory)) return false;
    // Each list's bytes are made once and written to every file that holds that list; the
    // two groups of lists go side by side, on two threads.
    auto saver = [&ctx](bool& ok) {
        return
            [&ctx, &ok](const std::string& image, std::initializer_list<std::string_view> names) {
                for (std::string_view name : names)
                    ok = SaveListImage(ListPath(ctx.listDirectory, name), image) && ok;
            };
    };
    bool othersOk = true;
    auto others = StartBeside([&] {
        ForEachOtherListImage(ctx, saver(othersOk));
        // 3M3.txt is written in place, as every change of a mark writes it; a failure is
        // noted in the flags too.
        othersOk = Write3M3From(ctx, 0) && othersOk;
    });
    bool ok = true;
    ForEachSongLineListImage(ctx, saver(ok));
    others.get();
    ok = ok && othersOk;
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
