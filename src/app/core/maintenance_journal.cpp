#include "app/core/maintenance_journal.h"

#include <vector>

#include "app/core/delete_commands.h"
#include "app/core/library.h"
#include "app/core/reorganise_commands.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "text/lines.h"
#include "text/texts.h"

namespace songdisk {

namespace {

constexpr std::string_view kFirstLine = "songdisk moves 1";

}  // namespace

const std::string& MovesNote::Get(std::string_view key) const {
    static const std::string kNone;
    const auto it = values.find(key);
    return it == values.end() ? kNone : it->second;
}

std::filesystem::path MovesJournalPath(const std::filesystem::path& root) {
    return root / kMovesJournalName;
}

std::string FormatMovesNote(const MovesNote& note) {
    std::string text(kFirstLine);
    text += "\r\nchange=" + note.change + "\r\n";
    for (const auto& [key, value] : note.values) text += key + "=" + value + "\r\n";
    return text;
}

std::optional<MovesNote> ParseMovesNote(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    if (lines.size() < 2 || lines[0] != kFirstLine) return std::nullopt;
    MovesNote note;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const auto eq = lines[i].find('=');
        if (eq == std::string_view::npos || eq == 0) return std::nullopt;
        std::string key(lines[i].substr(0, eq));
        std::string value(lines[i].substr(eq + 1));
        if (key == "change")
            note.change = std::move(value);
        else
            note.values[std::move(key)] = std::move(value);
    }
    if (note.change.empty()) return std::nullopt;
    return note;
}

bool WriteMovesNote(Library& lib, const MovesNote& note) {
    const auto path = MovesJournalPath(lib.Root());
    if (WriteFileAtomic(path, FormatMovesNote(note))) return true;
    lib.prompts().ShowError(T(Txt::JournalUnwritable) + PathText(path) + " (" + SystemReason() +
                            ")");
    return false;
}

void EndMovesNote(Library& lib) {
    RemoveFile(MovesJournalPath(lib.Root()));
}

namespace {

std::optional<MovesNote> ReadNote(Library& lib) {
    const auto path = MovesJournalPath(lib.Root());
    const auto text = ReadFile(path);
    if (!text) return std::nullopt;
    auto note = ParseMovesNote(*text);
    if (!note) {
        // Not a note of this program's: a stopped write leaves none, so it is kept for a look.
        lib.prompts().ShowError(T(Txt::RecoveryFailed) + PathText(path));
    }
    return note;
}

void Tell(Library& lib, const std::string& message) {
    const auto path = MovesJournalPath(lib.Root());
    if (message.empty()) {
        lib.prompts().ShowError(T(Txt::RecoveryFailed) + PathText(path));
        return;
    }
    RemoveFile(path);
    lib.prompts().ShowInfo(message);
}

}  // namespace

void RecoverLibraryMoves(Library& lib) {
    if (!FileExists(MovesJournalPath(lib.Root()))) return;
    const auto note = ReadNote(lib);
    if (!note || note->change != "reorganise") return;
    Tell(lib, FinishReorganise(lib, *note));
}

void RecoverSongMoves(Library& lib) {
    if (!FileExists(MovesJournalPath(lib.Root()))) return;
    const auto note = ReadNote(lib);
    if (!note) return;
    // The catalogue and the list files are written as the change would have written them; the
    // start-up saves every list whole afterwards.
    std::string message;
    bool known = true;
    if (note->change == "delete")
        message = FinishDelete(lib, *note);
    else if (note->change == "special-delete")
        message = FinishSpecialDelete(lib, *note);
    else if (note->change == "replace")
        message = FinishReplace(lib, *note);
    else if (note->change == "reorder")
        message = FinishReorder(lib, *note);
    else
        known = false;
    if (known) Tell(lib, message);
    else if (note->change != "reorganise") Tell(lib, {});
}

}  // namespace songdisk
