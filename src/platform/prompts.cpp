/*
 * Scripted answers for AskYesNo: each question is logged in entries and then answered from the
 * front of answers. When no answers are left, the question is still logged and QuestionUnanswered
 * is thrown. TextsOf filters the log by kind.
 */
#include "platform/prompts.h"

#include <string>

namespace songdisk {

bool ScriptedPrompts::AskYesNo(const std::string& text) {
    if (answers.empty()) {
        entries.push_back({Kind::Question, text});
        throw QuestionUnanswered(text);
    }
    entries.push_back({Kind::Question, text});
    bool yes = answers.front();
    answers.pop_front();
    return yes;
}

std::vector<std::string> ScriptedPrompts::TextsOf(Kind kind) const {
    std::vector<std::string> texts;
    for (const auto& e : entries)
        if (e.kind == kind) texts.push_back(e.text);
    return texts;
}

}  // namespace songdisk
