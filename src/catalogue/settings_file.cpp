// INI access for setting.ini through SimpleIni.
//
// Reading parses the whole text with SimpleIni. Writing must keep every other byte of the
// file, which SimpleIni's own saving does not (it re-spaces keys, drops blank and unreadable
// lines and uses the system's line end), so the writer edits the text line by line instead; it
// still leaves the meaning of each line to SimpleIni, so that the line it replaces is the one
// the reader takes the value from.
#include "catalogue/settings.h"

// Big5 bytes pass through untouched. The Debian header keeps the member definitions behind
// SI_IMPLEMENTATION; this file is the only user of the library and instantiates it here.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files.h"

namespace songdisk {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Case-insensitive names, one value per key, no multi-line values, no quote stripping.
CSimpleIniA MakeIni() {
    return CSimpleIniA(/*isUtf8=*/false, /*multiKey=*/false, /*multiLine=*/false);
}

bool IsIniBlank(char c) {
    return c == ' ' || c == '\t';
}

bool HasLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A name that SimpleIni reads back as itself.
bool IsStorableName(std::string_view name) {
    return !name.empty() && !HasLineBreakOrNul(name) && !IsIniBlank(name.front()) &&
           !IsIniBlank(name.back());
}

bool IsStorableSection(std::string_view section) {
    return IsStorableName(section) && section.find(']') == std::string_view::npos;
}

bool IsStorableKey(std::string_view key) {
    return IsStorableName(key) && key.find('=') == std::string_view::npos && key.front() != '[' &&
           key.front() != ';' && key.front() != '#';
}

std::string_view TrimIniBlanks(std::string_view text) {
    while (!text.empty() && IsIniBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsIniBlank(text.back())) text.remove_suffix(1);
    return text;
}

// One line of the text: [start, start + length) is its content, the line end follows.
struct Line {
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t endLength = 0;  // 0 for a last line without a line end
    std::size_t next() const { return start + length + endLength; }
};

// Lines as SimpleIni sees them: CR LF, a lone CR and a lone LF each end a line.
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        Line line{start, 0, 0};
        std::size_t i = start;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
        line.length = i - start;
        if (i < text.size())
            line.endLength =
                (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        lines.push_back(line);
        start = line.next();
    }
    return lines;
}

enum class LineKind { Other, Section, Key };

struct LineMeaning {
    LineKind kind = LineKind::Other;
    bool named = false;  // the section line of the wanted section, or the wanted key's line
};

// What SimpleIni makes of one line on its own. A section line yields a section without keys;
// a key line yields the key in the unnamed section; anything else yields nothing.
LineMeaning MeaningOf(std::string_view content, const std::string& section,
                      const std::string& key) {
    CSimpleIniA one = MakeIni();
    if (one.LoadData(content.data(), content.size()) < 0) return {};
    CSimpleIniA::TNamesDepend sections;
    one.GetAllSections(sections);
    if (sections.empty()) return {};
    const char* name = sections.front().pItem;
    if (one.GetSectionSize(name) > 0) return {LineKind::Key, one.KeyExists(name, key.c_str())};
    return {LineKind::Section, one.SectionExists(section.c_str())};
}

std::string WithIniValue(std::string_view text, const std::string& section, std::string_view key,
                         std::string_view value) {
    const std::string keyName(key);
    const std::vector<Line> lines = SplitLines(text);
    bool inSection = false;
    std::optional<std::size_t> keyLine;      // the last line of the key in the section
    std::optional<std::size_t> insertAfter;  // the last section or key line of the section
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineMeaning m =
            MeaningOf(text.substr(lines[i].start, lines[i].length), section, keyName);
        if (m.kind == LineKind::Section) {
            inSection = m.named;
            if (inSection) insertAfter = i;
        } else if (m.kind == LineKind::Key && inSection) {
            insertAfter = i;
            if (m.named) keyLine = i;
        }
    }

    std::string keyLineText = keyName + "=" + std::string(value) + std::string(kCrLf);
    std::string out;
    out.reserve(text.size() + keyLineText.size() + section.size() + 4);
    if (keyLine) {
        const Line& line = lines[*keyLine];
        out.append(text.substr(0, line.start));
        out.append(keyLineText);
        out.append(text.substr(line.next()));
    } else if (insertAfter) {
        const Line& line = lines[*insertAfter];
        out.append(text.substr(0, line.next()));
        if (line.endLength == 0) out.append(kCrLf);
        out.append(keyLineText);
        out.append(text.substr(line.next()));
    } else {
        out.append(text);
        if (!text.empty() && text.back() != '\n' && text.back() != '\r') out.append(kCrLf);
        out.append("[").append(section).append("]").append(kCrLf);
        out.append(keyLineText);
    }
    return out;
}

}  // namespace

struct IniText::Impl {
    CSimpleIniA ini = MakeIni();
};

IniText::IniText(std::string_view bytes) : impl_(std::make_unique<Impl>()) {
    // SimpleIni stops reading at a NUL byte, which would hide every key after it: a line that
    // holds one is invalid and is read as an empty line, and the lines after it are read.
    std::string text(bytes);
    for (std::size_t nul = text.find('\0'); nul != std::string::npos; nul = text.find('\0')) {
        const std::size_t start = text.find_last_of("\r\n", nul);
        const std::size_t from = start == std::string::npos ? 0 : start + 1;
        const std::size_t end = text.find_first_of("\r\n", nul);
        text.erase(from, (end == std::string::npos ? text.size() : end) - from);
    }
    // Fails only when memory runs out; the values then read as missing.
    impl_->ini.LoadData(text.data(), text.size());
}

IniText::~IniText() = default;

std::optional<std::string> IniText::Value(std::string_view section, std::string_view key) const {
    const char* value =
        impl_->ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> WithIniValues(std::string_view iniText, std::string_view section,
                                         std::span<const IniEntry> entries) {
    if (!IsStorableSection(section)) return std::nullopt;
    for (const IniEntry& e : entries)
        if (!IsStorableKey(e.key) || HasLineBreakOrNul(e.value)) return std::nullopt;

    const std::string sectionName(section);
    std::string text(iniText);
    for (const IniEntry& e : entries) text = WithIniValue(text, sectionName, e.key, e.value);

    // The reader must find what was written; anything else is not stored.
    const IniText check(text);
    for (const IniEntry& e : entries) {
        const std::optional<std::string> read = check.Value(section, e.key);
        if (!read || *read != TrimIniBlanks(e.value)) return std::nullopt;
    }
    return text;
}

bool WriteSettings(const std::filesystem::path& iniPath, std::string_view section,
                   std::span<const IniEntry> entries) {
    std::string old;
    std::error_code ec;
    if (std::filesystem::exists(iniPath, ec) || ec) {
        std::optional<std::string> read = ReadFile(iniPath);
        if (!read) return false;
        old = std::move(*read);
    }
    const std::optional<std::string> text = WithIniValues(old, section, entries);
    return text && WriteFileAtomic(iniPath, *text);
}

bool WriteSetting(const std::filesystem::path& iniPath, std::string_view section,
                  std::string_view key, std::string_view value) {
    const IniEntry entry{key, value};
    return WriteSettings(iniPath, section, std::span<const IniEntry>(&entry, 1));
}

}  // namespace songdisk
