#include <string>

#include "app/cli/cli.h"
#include "text/counts.h"

namespace songdisk::cli {

int CmdText(const Invocation& inv, Prompts& prompts) {
    if (inv.args.size() != 1) return Usage("text takes one TEXT");
    auto text = ArgToBig5(inv.args[0], prompts);
    if (!text) return kFailed;
    const int words = WordCount(*text);
    PrintLine("strokes: " + std::to_string(StrokeCount(*text)));
    PrintLine("words: " + std::to_string(words));
    PrintLine("stored-words: " + std::to_string(StoredWordCount(words)));
    return kDone;
}

}  // namespace songdisk::cli
