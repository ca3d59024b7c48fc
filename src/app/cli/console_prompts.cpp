/*
 * Implements the console prompts. Every message passes through Emit, which converts the Big5 text
 * to UTF-8 and strips control characters. Emit then flushes standard output and erases any
 * progress line before writing to standard error, so data and the bar do not tangle. One progress_
 * state (Idle, Shown, Done) is shared by Emit, AskYesNo, SetProgress and the destructor to decide
 * when "\r\033[K" must erase the line.
 */
#include "app/cli/console_prompts.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "text/codec.h"

namespace songdisk::cli {

ConsolePrompts::ConsolePrompts(Preset preset)
    : preset_(preset), terminal_(isatty(STDERR_FILENO) == 1) {}

// Erasing here keeps a half-drawn progress line from staying on the terminal when the prompts
// object goes away.
ConsolePrompts::~ConsolePrompts() {
    ClearProgressLine();
}

void ConsolePrompts::ClearProgressLine() {
    if (progress_ != Progress::Shown) return;
    std::fputs("\r\033[K", stderr);
    progress_ = Progress::Idle;
}

void ConsolePrompts::Emit(const char* kind, const std::string& big5, const char* suffix) {
    std::string line = kind;
    // A message may carry text from a server, an imported file or a note.
    line += WithoutControlCharacters(Utf8FromBig5(big5));
    line += suffix;
    line += '\n';
    // Standard output is flushed first so data already printed appears before the message that
    // follows it on standard error.
    std::fflush(stdout);
    ClearProgressLine();
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void ConsolePrompts::ShowError(const std::string& text) {
    errorShown_ = true;
    Emit("error: ", text);
}
void ConsolePrompts::ShowWarning(const std::string& text) {
    if (!quiet_) Emit("warning: ", text);
}
void ConsolePrompts::ShowInfo(const std::string& text) {
    if (!quiet_) Emit("info: ", text);
}

bool ConsolePrompts::AskYesNo(const std::string& text) {
    if (preset_ == Preset::Yes) {
        if (!quiet_) Emit("question: ", text, " -> yes");
        return true;
    }
    if (preset_ == Preset::No) {
        if (!quiet_) Emit("question: ", text, " -> no");
        return false;
    }
    // With no terminal to answer on, the question is printed even when quiet, so the reason the
    // command stops is visible.
    if (!isatty(STDIN_FILENO)) {
        Emit("question: ", text);
        throw QuestionUnanswered(text);
    }
    ClearProgressLine();
    for (;;) {
        std::fprintf(stderr, "question: %s [y/n] ", Utf8FromBig5(text).c_str());
        std::fflush(stderr);
        std::string answer;
        if (!std::getline(std::cin, answer)) {
            std::fputs("\n", stderr);
            throw QuestionUnanswered(text);
        }
        // Any other reply, an empty line included, asks again; only end of input leaves the loop
        // by throwing.
        if (answer == "y" || answer == "Y" || answer == "yes") return true;
        if (answer == "n" || answer == "N" || answer == "no") return false;
    }
}

void ConsolePrompts::SetProgress(int percent) {
    if (!terminal_ || quiet_) return;
    // A command resets the bar to 0 once it is done; that reset is not shown.
    if (percent <= 0 && progress_ == Progress::Done) {
        progress_ = Progress::Idle;
        return;
    }
    if (percent >= 100) {
        // Done: the line goes, leaving the terminal to the command's output.
        if (progress_ == Progress::Shown) std::fputs("\r\033[K", stderr);
        progress_ = Progress::Done;
    } else {
        std::fprintf(stderr, "\rprogress: %d%%", percent < 0 ? 0 : percent);
        progress_ = Progress::Shown;
    }
    std::fflush(stderr);
}

}  // namespace songdisk::cli
