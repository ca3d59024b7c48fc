#include "platform/prompts.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "text/codec.h"

namespace songdisk {

namespace {

void Emit(const char* kind, const std::string& big5, const char* suffix = "") {
    std::string line = kind;
    line += Utf8FromBig5(big5);
    line += suffix;
    line += '\n';
    std::fflush(stdout);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace

void ConsolePrompts::ShowError(const std::string& text) {
    errorShown_ = true;
    Emit("error: ", text);
}
void ConsolePrompts::ShowWarning(const std::string& text) {
    Emit("warning: ", text);
}
void ConsolePrompts::ShowInfo(const std::string& text) {
    Emit("info: ", text);
}

bool ConsolePrompts::AskYesNo(const std::string& text) {
    if (preset_ == Preset::Yes) {
        Emit("question: ", text, " -> yes");
        return true;
    }
    if (preset_ == Preset::No) {
        Emit("question: ", text, " -> no");
        return false;
    }
    if (!isatty(STDIN_FILENO)) {
        Emit("question: ", text);
        throw QuestionUnanswered(text);
    }
    for (;;) {
        std::fprintf(stderr, "question: %s [y/n] ", Utf8FromBig5(text).c_str());
        std::fflush(stderr);
        std::string answer;
        if (!std::getline(std::cin, answer)) throw QuestionUnanswered(text);
        if (answer == "y" || answer == "Y" || answer == "yes") return true;
        if (answer == "n" || answer == "N" || answer == "no") return false;
    }
}

}  // namespace songdisk
