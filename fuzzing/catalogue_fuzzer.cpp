// The catalogue song.qj2 as the fuzzer writes it, opened by the whole start-up sequence.
//
// When the start-up refuses the file, the file is left byte for byte as it was. When it opens,
// the catalogue holds whole 127-byte lines, one song per line, and a second start-up of the
// same directory changes no byte of song.qj2 nor of any file in the list directory 000.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/core/library.h"
#include "app/core/startup.h"
#include "catalogue/record.h"
#include "fuzz_support.h"
#include "platform/clock.h"

namespace {

using namespace songdisk;
using namespace songdisk::fuzz;
namespace fs = std::filesystem;

// Passed to Broken and BrokenUnlessKnown so reports name this target, and used as the tag of the
// scratch directory's name.
constexpr const char* kTarget = "catalogue";

// Outcome of one start-up; songs is filled in whatever happened, even when ok is false.
struct Opened {
    bool ok = false;
    bool asked = false;  // the start-up asked a question
    bool threw = false;  // an exception left the start-up (a known defect, going on)
    std::size_t songs = 0;
};

// Each call builds a fresh Library, so the second start-up reads only what the first left on disk.
// A question ends in QuestionUnanswered from CountingPrompts, which sets asked and leaves ok
// false. std::out_of_range aborts unless "out-of-range" is listed as known, in which case threw
// tells the caller to stop judging this input; any other exception always aborts.
Opened Open(const fs::path& root) {
    ManualClock clock;
    CountingPrompts prompts;
    SilentSound sound;
    Library lib(root, {clock, prompts, &sound});
    Opened result;
    try {
        result.ok = OpenLibrary(lib);
    } catch (const QuestionUnanswered&) {
        result.asked = true;
    } catch (const std::out_of_range& e) {
        BrokenUnlessKnown(kTarget, "out-of-range",
                          std::string("std::out_of_range left the start-up: ") + e.what());
        result.threw = true;
    } catch (const std::exception& e) {
        Broken(kTarget, std::string("an exception left the start-up: ") + e.what());
    }
    // Read after any outcome, so a refused or interrupted start-up reports however many songs the
    // library then holds.
    result.songs = lib.allSong().size();
    return result;
}

// song.qj2 and every file of the list directory.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    // A missing catalogue is stored as "<missing>" rather than left out, so a later comparison
    // still sees the file's disappearance as a change.
    files["song.qj2"] = ReadWhole(root / kCatalogueName).value_or("<missing>");
    for (auto& [name, bytes] : FilesIn(root / "000")) files["000/" + name] = std::move(bytes);
    return files;
}

// Builds the text appended to the report, for example " song.qj2 changed (254 -> 127 bytes); 000/x
// added;" when the catalogue shrank and a list file appeared.
std::string Differences(const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& after) {
    std::string out;
    for (const auto& [name, bytes] : before) {
        auto it = after.find(name);
        if (it == after.end())
            out += " " + name + " removed;";
        else if (it->second != bytes)
            out += " " + name + " changed (" + std::to_string(bytes.size()) + " -> " +
                   std::to_string(it->second.size()) + " bytes);";
    }
    for (const auto& [name, bytes] : after)
        if (!before.count(name)) out += " " + name + " added;";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static so the directory is made once and reused for every input; Empty below clears the
    // previous input's files before this one is written.
    static const ScratchDir dir(kTarget);
    const fs::path& root = dir.path();
    const std::string input(AsText(data, size));
    dir.Empty();
    WriteWhole(root / kCatalogueName, input);

    const Opened first = Open(root);
    // A known defect has already been reported, so nothing the start-up left can be judged.
    if (first.threw) return 0;
    const std::optional<std::string> stored = ReadWhole(root / kCatalogueName);
    if (!stored) Broken(kTarget, "song.qj2 is gone after the start-up");
    // A refusal, or a stop on a question, must leave song.qj2 exactly as the fuzzer wrote it.
    if (!first.ok) {
        if (*stored != input)
            BrokenUnlessKnown(kTarget, "refused-but-changed",
                              std::string("a start-up that ") +
                                  (first.asked ? "stopped on a question" : "refused the file") +
                                  " changed song.qj2 (" + std::to_string(input.size()) + " -> " +
                                  std::to_string(stored->size()) + " bytes)");
        return 0;
    }
    // An opened catalogue must be whole lines of kRecordStride bytes: 254 bytes pass as two lines,
    // 300 bytes do not.
    if (stored->size() % kRecordStride != 0) {
        BrokenUnlessKnown(kTarget, "broken-lines",
                          "song.qj2 is not whole lines: " + std::to_string(stored->size()) +
                              " bytes after the start-up");
        return 0;
    }
    if (first.songs != stored->size() / kRecordStride) {
        BrokenUnlessKnown(kTarget, "songs-not-lines",
                          std::to_string(first.songs) + " songs from " +
                              std::to_string(stored->size() / kRecordStride) + " catalogue lines");
        return 0;
    }

    // Taken after the first start-up, which may have rewritten files; the second start-up must
    // then change nothing.
    const auto before = Snapshot(root);
    const Opened second = Open(root);
    if (second.threw) return 0;
    if (!second.ok) {
        BrokenUnlessKnown(kTarget, "second-refused",
                          "a second start-up refused what the first one opened");
        return 0;
    }
    if (second.songs != first.songs)
        BrokenUnlessKnown(kTarget, "second-other-songs",
                          "the second start-up read " + std::to_string(second.songs) +
                              " songs, the first " + std::to_string(first.songs));
    const auto after = Snapshot(root);
    if (after != before)
        BrokenUnlessKnown(kTarget, "second-changed-files",
                          "the second start-up changed files:" + Differences(before, after));
    return 0;
}
