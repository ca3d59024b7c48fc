// The singer picker: the known singers, each shown with its class, newest first. The add form
// chooses singers from it and the file-name parser looks for its names (FindKnownSinger).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace songdisk {

struct SingerDatabase;

class SingerPicker {
public:
    struct Entry {
        std::string display;   // name + "(" + class name + ")"
        std::string language;  // the SongClass code as decimal text
        // Worked out once when the entry is added, for FindKnownSinger:
        std::string name;     // display without its class suffix
        int singerClass = 0;  // first class 1-6 whose "(" + name + ")" occurs in display; 0 none
        int songClass = 0;    // language as a number
    };

    // Puts the singer's entry at the top, removing an entry equal to it with letter case
    // ignored. A class outside 1-6 gives the entry an empty class name: "name()".
    void Add(std::string_view name, int singerClass, int songClass);
    // A singer to add, as given to Add.
    struct Use {
        std::string_view name;
        int singerClass = 0;
        int songClass = 0;
    };
    // The same picker as one Add per use, in order, without the work of the uses that a later
    // one takes over (on a full disk most songs repeat a singer that is already there).
    void AddAll(const std::vector<Use>& uses);
    void Clear();

    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }

    // The display entries and their language codes, top first.
    std::vector<std::string> Entries() const;
    std::vector<std::string> Languages() const;
    // The entries that contain text with letter case ignored, top first; all entries when text
    // is empty or no entry contains it.
    std::vector<Entry> EntriesContaining(std::string_view text) const;

    // Calls f(const Entry&) for every entry, top first.
    template <class F>
    void ForEach(F&& f) const {
        for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
            if (it->live) f(it->entry);
        }
    }

private:
    struct Slot {
        Entry entry;
        std::string key;  // display lower-cased
        bool live = true;
    };
    void Compact();

    std::vector<Slot> slots_;  // oldest first; removed entries stay as dead slots for a while
    std::unordered_map<std::string, std::size_t> slotOfKey_;
    std::size_t live_ = 0;
};

// Empties the picker and adds every singer of the database in file order, so that the file's
// last singer ends up at the top.
void RebuildSingerPicker(SingerPicker& picker, const SingerDatabase& database);

// The singer chosen from a picker entry for the add form: the class whose bracketed name ends
// the entry (5 when none does), the entry without that suffix, and the entry's language.
struct PickedSinger {
    std::string name;
    int singerClass = 5;
    int songClass = 0;
};
PickedSinger PickSinger(const SingerPicker::Entry& entry);

struct KnownSinger {
    std::string singer;        // from the leftmost known name to the furthest end; empty if none
    int songClass = 0;         // as given when no known name gave one
    int singerClass = 0;       // likewise
    std::size_t position = 0;  // 1-based start of singer in the text; 0 when none
};

// Looks for the known singer names inside text: first the picker's names, top first, then the
// database's names in file order. A name matches at its first occurrence that begins on a
// character start (case-sensitive). The leftmost match (the first one scanned among equal
// starts) gives the classes; the singer text runs from it to the furthest end of any match.
// songClass and singerClass are the caller's values, returned unchanged when no name matches.
KnownSinger FindKnownSinger(std::string_view text, const SingerPicker& picker,
                            const SingerDatabase& database, int songClass, int singerClass);

}  // namespace songdisk
