#include "intake/singer_picker.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "intake/singer_database.h"
#include "text/big5.h"
#include "text/names.h"

namespace songdisk {
namespace {

// Dead slots are dropped once there are more of them than live entries (and a few at least).
constexpr std::size_t kDeadSlotsKept = 64;

// "(" + class name + ")" for the SingerClass codes 1-6.
const std::array<std::string, 6>& BracketedClassNames() {
    static const std::array<std::string, 6> names = [] {
        std::array<std::string, 6> n;
        for (int code = 1; code <= 6; ++code) {
            n[static_cast<std::size_t>(code - 1)] = "(" + SingerClassName(code) + ")";
        }
        return n;
    }();
    return names;
}

// The entry without its class suffix: the text before the "(" that precedes the last ")". An
// entry without ")", or without "(" before it, is taken whole.
std::string BareName(std::string_view display) {
    const std::size_t close = display.rfind(')');
    if (close == std::string_view::npos) return std::string(display);
    const std::size_t open = display.rfind('(', close);
    if (open == std::string_view::npos) return std::string(display);
    return std::string(display.substr(0, open));
}

int FirstBracketedClassIn(std::string_view display) {
    const auto& bracketed = BracketedClassNames();
    for (std::size_t i = 0; i < bracketed.size(); ++i) {
        if (display.find(bracketed[i]) != std::string_view::npos) return static_cast<int>(i + 1);
    }
    return 0;
}

std::string Display(std::string_view name, int singerClass);

int CodeOrZero(std::string_view text) {
    long long value = 0;
    if (!ParseInteger(text, value) || value < 0 || value > 1000) return 0;
    return static_cast<int>(value);
}

// A code from the database's one-character texts; keeps `current` when the text is no number.
int CodeOr(std::string_view text, int current) {
    long long value = 0;
    if (!ParseInteger(text, value) || value < -1000 || value > 1000) return current;
    return static_cast<int>(value);
}

}  // namespace

void SingerPicker::Add(std::string_view name, int singerClass, int songClass) {
    Entry entry;
    entry.display = Display(name, singerClass);
    entry.language = std::to_string(songClass);
    entry.name = BareName(entry.display);
    entry.singerClass = FirstBracketedClassIn(entry.display);
    entry.songClass = songClass;

    std::string key = LowerBig5(entry.display);
    const std::size_t slot = slots_.size();
    auto [it, inserted] = slotOfKey_.try_emplace(key, slot);
    if (!inserted) {
        slots_[it->second].live = false;
        it->second = slot;
        --live_;
    }
    slots_.push_back(Slot{std::move(entry), std::move(key), true});
    ++live_;
    const std::size_t dead = slots_.size() - live_;
    if (dead > kDeadSlotsKept && dead > live_) Compact();
}

namespace {

// The display text of a singer's entry, as Add makes it.
std::string Display(std::string_view name, int singerClass) {
    const std::string& className = SingerClassName(singerClass);
    std::string display;
    display.reserve(name.size() + className.size() + 2);
    display.append(name).append("(").append(className).append(")");
    return display;
}

struct UseKey {
    std::string_view name;
    int singerClass;
    int songClass;
    bool operator==(const UseKey&) const = default;
};

struct UseKeyHash {
    std::size_t operator()(const UseKey& k) const {
        const std::size_t h = std::hash<std::string_view>()(k.name);
        return h ^ (static_cast<std::size_t>(k.singerClass) * 0x9E3779B97F4A7C15u) ^
               (static_cast<std::size_t>(k.songClass) << 16);
    }
};

}  // namespace

void SingerPicker::AddAll(const std::vector<Use>& uses) {
    // Each Add moves its entry to the top and drops an equal one (letter case ignored), so
    // only the last use of each entry counts, in the order of those last uses. From the end:
    // a use equal to a later one in all three values is skipped without building its entry.
    std::unordered_set<UseKey, UseKeyHash> seenUses;
    std::unordered_set<std::string> seenKeys;
    std::vector<std::size_t> lastUses;
    for (std::size_t i = uses.size(); i-- > 0;) {
        const Use& u = uses[i];
        if (!seenUses.insert(UseKey{u.name, u.singerClass, u.songClass}).second) continue;
        if (!seenKeys.insert(LowerBig5(Display(u.name, u.singerClass))).second) continue;
        lastUses.push_back(i);
    }
    for (auto it = lastUses.rbegin(); it != lastUses.rend(); ++it) {
        const Use& u = uses[*it];
        Add(u.name, u.singerClass, u.songClass);
    }
}

void SingerPicker::Compact() {
    std::vector<Slot> kept;
    kept.reserve(live_);
    for (Slot& s : slots_) {
        if (!s.live) continue;
        slotOfKey_[s.key] = kept.size();
        kept.push_back(std::move(s));
    }
    slots_ = std::move(kept);
}

void SingerPicker::Clear() {
    slots_.clear();
    slotOfKey_.clear();
    live_ = 0;
}

std::vector<std::string> SingerPicker::Entries() const {
    std::vector<std::string> out;
    out.reserve(live_);
    ForEach([&](const Entry& e) { out.push_back(e.display); });
    return out;
}

std::vector<std::string> SingerPicker::Languages() const {
    std::vector<std::string> out;
    out.reserve(live_);
    ForEach([&](const Entry& e) { out.push_back(e.language); });
    return out;
}

std::vector<SingerPicker::Entry> SingerPicker::EntriesContaining(std::string_view text) const {
    std::vector<Entry> out;
    if (!text.empty()) {
        const std::string lowered = LowerBig5(text);
        for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
            if (it->live && FindOnCharBoundary(it->key, lowered) != std::string::npos) {
                out.push_back(it->entry);
            }
        }
    }
    if (out.empty()) {
        out.reserve(live_);
        ForEach([&](const Entry& e) { out.push_back(e); });
    }
    return out;
}

void RebuildSingerPicker(SingerPicker& picker, const SingerDatabase& database) {
    picker.Clear();
    for (std::size_t i = 0; i < database.names.size(); ++i) {
        const int singerClass = i < database.classes.size() ? CodeOrZero(database.classes[i]) : 0;
        const int songClass = i < database.languages.size() ? CodeOrZero(database.languages[i]) : 0;
        picker.Add(database.names[i], singerClass, songClass);
    }
}

PickedSinger PickSinger(const SingerPicker::Entry& entry) {
    PickedSinger picked;
    picked.name = entry.display;
    picked.songClass = entry.songClass;
    const auto& bracketed = BracketedClassNames();
    for (std::size_t i = 0; i < bracketed.size(); ++i) {
        if (entry.display.ends_with(bracketed[i])) {
            picked.singerClass = static_cast<int>(i + 1);
            picked.name.resize(entry.display.size() - bracketed[i].size());
            break;
        }
    }
    return picked;
}

KnownSinger FindKnownSinger(std::string_view text, const SingerPicker& picker,
                            const SingerDatabase& database, int songClass, int singerClass) {
    KnownSinger result;
    result.songClass = songClass;
    result.singerClass = singerClass;
    if (text.empty()) return result;

    std::size_t bestStart = 0;    // 1-based; 0 while nothing matched
    std::size_t furthestEnd = 0;  // 1-based, one past the last byte
    // Returns true when the match at p (1-based) is the new leftmost one.
    auto consider = [&](std::string_view name) {
        const std::size_t at = FindOnCharBoundary(text, name);
        if (at == std::string_view::npos) return false;
        const std::size_t p = at + 1;
        furthestEnd = std::max(furthestEnd, p + name.size());
        if (bestStart != 0 && p >= bestStart) return false;
        bestStart = p;
        return true;
    };

    picker.ForEach([&](const SingerPicker::Entry& e) {
        if (!consider(e.name)) return;
        if (e.singerClass != 0) result.singerClass = e.singerClass;
        result.songClass = e.songClass;
    });
    for (std::size_t i = 0; i < database.names.size(); ++i) {
        if (!consider(database.names[i])) continue;
        if (i < database.classes.size()) {
            result.singerClass = CodeOr(database.classes[i], result.singerClass);
        }
        if (i < database.languages.size()) {
            result.songClass = CodeOr(database.languages[i], result.songClass);
        }
    }

    if (bestStart > 0) {
        result.position = bestStart;
        result.singer = std::string(text.substr(bestStart - 1, furthestEnd - bestStart));
    }
    return result;
}

}  // namespace songdisk
