// The settings page "雲端歌簿" from the command line.
#include "app/cli/page_commands.h"
#include "app/core/library.h"
#include "app/core/online_commands.h"
#include "platform/clock.h"
#include "text/codec.h"

namespace songdisk::cli {
namespace {

// Enable takes only yes or no; Password is converted from the UTF-8 argument to Big5 before its
// length is checked. A Password that cannot be converted clears ok and leaves the field as it was,
// so the remaining changes are still checked. Any other field name is a usage error.
void SetCloudField(CloudPage& page, const std::string& field, const std::string& value,
                   Prompts& prompts, bool& ok) {
    if (field == "Enable") {
        page.enable = YesNoArg(field, value);
        return;
    }
    if (field == "Password") {
        const std::optional<std::string> big5 = ArgToBig5(value, prompts);
        if (!big5) {
            ok = false;
            return;
        }
        // The limit counts Big5 bytes, not typed characters: the message gives 10 bytes as 5
        // Chinese characters, two bytes each.
        if (big5->size() > kCloudPasswordMax)
            throw UsageError("Password 最多 10 個位元組 (5 個中文字), 而非 '" + value + "'");
        page.password = *big5;
        return;
    }
    throw UsageError("page cloud 沒有 '" + field + "' 這個欄位; 欄位: Enable, Password");
}

}  // namespace

int CloudPageCommand(const Invocation& inv, ConsolePrompts& prompts, const std::string& action,
                     const std::vector<std::string>& changes) {
    // The page reads and writes setting.ini only; it needs no start-up.
    SystemClock clock;
    Library& lib = CommandLibrary(inv.library, {clock, prompts});
    // Only printing the page skips the lock, because it writes nothing.
    if (!action.empty()) LockForWriting(inv, prompts, lib);  // a page that changes files
    CloudPage page = LoadCloudPage(lib);
    if (action.empty()) {
        PrintUtf8Line(std::string("Enable=") + YesNo(page.enable));
        PrintLine("Password=" + page.password);
        return kDone;
    }
    // Unlike the other pages, defaults resets the page in memory and is then written through
    // ApplyCloudPage like a set. CmdPage has already refused FIELD=VALUE after defaults, so the
    // loop below does nothing here.
    if (action == "defaults") page = CloudPage{};
    bool ok = true;
    for (const std::string& change : changes) {
        const auto [field, value] = SplitChange(change);
        SetCloudField(page, field, value, prompts, ok);
    }
    // Nothing is written when any value could not be held in Big5.
    if (!ok) return kFailed;
    return ApplyCloudPage(lib, page) ? kDone : kFailed;
}

}  // namespace songdisk::cli
