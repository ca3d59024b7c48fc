// Prompts for tests: every text is recorded in order, questions are answered from a queue.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/prompts.h"
#include "scripted_prompts.h"

namespace songdisk {

// For tests: records every text in order and answers questions from a queue.
class ScriptedPrompts final : public Prompts {
public:
    enum class Kind { Error, Warning, Info, Question, Wait, WaitClosed, Folder };
    struct Entry {
        Kind kind;
        std::string text;  // Big5
        bool operator==(const Entry&) const = default;
    };

    void ShowError(const std::string& text) override { entries.push_back({Kind::Error, text}); }
    void ShowWarning(const std::string& text) override { entries.push_back({Kind::Warning, text}); }
    void ShowInfo(const std::string& text) override { entries.push_back({Kind::Info, text}); }
    void ShowWaitWindow(const std::string& text) override { entries.push_back({Kind::Wait, text}); }
    void CloseWaitWindow() override { entries.push_back({Kind::WaitClosed, {}}); }
    // Records the title; answers from `folders`, nothing when it is empty.
    std::optional<std::filesystem::path> ChooseFolder(const std::string& title,
                                                      const std::filesystem::path&) override {
        entries.push_back({Kind::Folder, title});
        if (folders.empty()) return std::nullopt;
        auto f = folders.front();
        folders.pop_front();
        return f;
    }
    void SetProgress(int percent) override {
        progress.push_back(percent);
        if (cancelAfterSteps > 0 && --cancelAfterSteps == 0) cancelled = true;
    }
    bool CancelRequested() override { return cancelled; }
    // The texts of one kind, in order.
    std::vector<std::string> TextsOf(Kind kind) const;
    // Answers from the queue; a question with no answer queued throws QuestionUnanswered.
    bool AskYesNo(const std::string& text) override;

    void Answer(bool yes) { answers.push_back(yes); }

    std::vector<Entry> entries;
    std::deque<bool> answers;
    std::deque<std::filesystem::path> folders;
    std::vector<int> progress;
    // The operator asks to stop after this many more progress steps (0: never).
    int cancelAfterSteps = 0;
    bool cancelled = false;
};

}  // namespace songdisk
