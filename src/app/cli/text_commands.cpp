/*
 * Runs the "text" command, which needs no catalogue. It converts the TEXT argument to Big5 and
 * prints its stroke count, word count and stored word count. It then prints its phonetic code
 * under each of three methods, using the table from the library's or the shipped singer.bin. Last
 * it prints its kana code under the library settings' PingYing method, with the built-in kana
 * tables.
 */
#include <string>

#include "app/cli/cli.h"
#include "catalogue/settings.h"
#include "intake/singer_database.h"
#include "platform/data_dir.h"
#include "platform/files.h"
#include "text/counts.h"
#include "text/kana_tables.h"
#include "text/phonetic.h"
#include "text/phonetic_table.h"
#include "text/texts.h"

namespace songdisk::cli {
namespace {

// The phonetic table of the library's singer.bin, or of the one shipped with the program when
// the library has none.
PhoneticTable LoadPhoneticTable(const std::filesystem::path& library, Prompts& prompts) {
    std::filesystem::path root = library;
    // When the library has no singer.bin, the shipped one is used. If that is missing too, only a
    // warning is shown, and loading goes on from the shipped directory.
    if (!FileExists(root / kSingerFileName)) {
        root = ShippedDataDir();
        if (!FileExists(root / kSingerFileName))
            prompts.ShowWarning(T(Txt::DefaultSingerDbMissing) + PathText(root / kSingerFileName));
    }
    // LoadSingerDatabase fills a singer database and a phonetic table together; only the table is
    // kept.
    SingerDatabase singers;
    PhoneticTable phonetics;
    LoadSingerDatabase(root, singers, phonetics);
    return phonetics;
}

}  // namespace

int CmdText(const Invocation& inv, ConsolePrompts& prompts) {
    auto text = ArgToBig5(inv.Arg("TEXT"), prompts);
    // A TEXT that cannot be converted to Big5 ends the command with kFailed before anything is
    // printed.
    if (!text) return kFailed;
    const int words = WordCount(*text);
    PrintLine("strokes: " + std::to_string(StrokeCount(*text)));
    PrintLine("words: " + std::to_string(words));
    PrintLine("stored-words: " + std::to_string(StoredWordCount(words)));

    const PhoneticTable phonetics = LoadPhoneticTable(inv.library, prompts);
    for (int method : {kZhuyinCodes, kQjPinyin, kHanyuPinyin})
        PrintLine("phonetic-" + std::to_string(method) + ": " +
                  PhoneticCode(*text, method, phonetics));
    const int method = LoadSettings(inv.library / kSettingsName).pingYing;
    KanaTables kana;
    // A failure to build the kana tables is shown as an error but does not stop the command; the
    // kana line is still printed with whatever tables were built.
    if (const std::string problem = BuildBuiltInKanaTables(kana); !problem.empty())
        prompts.ShowError(problem);
    PrintLine("kana: " + KanaCode(*text, method, kana));
    return kDone;
}

}  // namespace songdisk::cli
