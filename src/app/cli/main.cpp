#include <cstdio>

#include "app/cli/cli.h"
#include "app/cli/command_line.h"
#include "app/cli/verbs.h"
#include "platform/messages.h"

int main(int argc, char** argv) {
    using namespace songdisk;
    using namespace songdisk::cli;
    // The help in the language of the locale (the operator's messages are Chinese always).
    UseMessageCatalogue(MessageLanguage());
    const CommandLine line = ReadCommandLine(argc, argv);
    if (!line.run) return line.exit;
    const Invocation& inv = *line.run;
    int rc = kFailed;
    {
        ConsolePrompts prompts(inv.answer);
        prompts.SetQuiet(inv.quiet);
        try {
            rc = inv.verb->handler(inv, prompts);
        } catch (const UsageError& e) {
            rc = ShowUsageError(e.what(), inv.verb);
        } catch (const QuestionUnanswered&) {
            std::fflush(stdout);
            std::fputs("hint: 請以 --yes 或 --no 回答\n", stderr);
            rc = kUnanswered;
        }
        // A command that showed an error failed, whatever else it did.
        if (rc == kDone && prompts.errorShown()) rc = kFailed;
    }
    // The command's library is not freed: the process simply ends.
    EndProcess(rc);
}
