// singer.bin as the fuzzer writes it, read by LoadSingerDatabase and turned into the singer
// picker. The database's lists stay parallel and hold only what a singer line can give.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "intake/singer_database.h"
#include "intake/singer_picker.h"
#include "text/phonetic_table.h"

namespace {

using namespace songdisk;
using namespace songdisk::fuzz;

constexpr const char* kTarget = "singers";

// True when every number is at least 1 and each is greater than the one before, so {2, 5, 9}
// passes while {0}, {3, 3} or {4, 2} fail; an empty list passes.
bool Ascending(const std::vector<int>& numbers) {
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] < 1 || (i > 0 && numbers[i] <= numbers[i - 1])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so one scratch directory serves every input, and each input is written there as
    // singer.bin before the load reads it.
    static const ScratchDir dir(kTarget);
    const std::string_view bytes = AsText(data, size);
    WriteWhole(dir.path() / kSingerFileName, bytes);

    SingerDatabase database;
    PhoneticTable phonetics;
    LoadSingerDatabase(dir.path(), database, phonetics);
    if (database.unreadable) Broken(kTarget, "singer.bin could not be read");
    // Languages and classes must each have one entry per singer, so the loop below can index them
    // with the same i.
    if (database.languages.size() != database.size() || database.classes.size() != database.size())
        Broken(kTarget, "the singer lists are not parallel");
    for (std::size_t i = 0; i < database.size(); ++i) {
        const std::string& name = database.names[i];
        if (name.size() > kSingerNameWidth) Broken(kTarget, "a singer name over 30 bytes");
        if (EndsWithBlank(name)) Broken(kTarget, "a singer name ends in a blank");
        const std::string& language = database.languages[i];
        // A language is exactly one ASCII digit: "7" passes, while "" or "12" fails.
        if (language.size() != 1 || language[0] < '0' || language[0] > '9')
            Broken(kTarget, "language '" + language + "' is not one digit");
        if (database.classes[i].size() != 1) Broken(kTarget, "a singer class of several bytes");
    }
    // Skipped line numbers count from 1 and rise strictly, so no line is reported twice.
    if (!Ascending(database.skippedLines) || !Ascending(database.skippedPhoneticLines))
        Broken(kTarget, "skipped line numbers out of order");

    // The bytes themselves give the same database as the file.
    SingerDatabase parsed;
    // A fresh database and table, so the parse of the raw bytes shares no state with the load it
    // is compared against.
    PhoneticTable parsedPhonetics;
    ParseSingerFile(bytes, parsed, parsedPhonetics);
    if (parsed.names != database.names || parsed.languages != database.languages ||
        parsed.classes != database.classes || parsed.skippedLines != database.skippedLines ||
        parsed.skippedPhoneticLines != database.skippedPhoneticLines)
        Broken(kTarget, "ParseSingerFile and LoadSingerDatabase disagree");

    (void)SingerLoadMessages(database, dir.path());
    // npos means no separator was found; any other offset must start the full separator text.
    const std::size_t separator = SingerSeparatorOffset(bytes);
    if (separator != std::string_view::npos &&
        bytes.substr(separator, kSingerFileSeparator.size()) != kSingerFileSeparator)
        Broken(kTarget, "the separator offset does not point at the separator");

    SingerPicker picker;
    RebuildSingerPicker(picker, database);
    // The picker may leave singers out but never holds more entries than the database has singers.
    if (picker.size() > database.size()) Broken(kTarget, "more picker entries than singers");
    if (picker.Entries().size() != picker.size() || picker.Languages().size() != picker.size())
        Broken(kTarget, "the picker's entry count disagrees with its lists");
    return 0;
}
