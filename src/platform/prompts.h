// Everything the program tells or asks the operator goes through Prompts: message boxes and
// questions now; choosers, the wait window and progress steps as commands need them.
// Texts are Big5, as the program holds them.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace songdisk {

class Prompts {
public:
    virtual ~Prompts() = default;
    virtual void ShowError(const std::string& text) = 0;
    virtual void ShowWarning(const std::string& text) = 0;
    virtual void ShowInfo(const std::string& text) = 0;
    // True for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // The small window that tells the operator to wait while a long command runs.
    virtual void ShowWaitWindow(const std::string& text) = 0;
    virtual void CloseWaitWindow() = 0;
    // A folder chosen by the operator, starting at `start`; nothing when none is chosen.
    virtual std::optional<std::filesystem::path> ChooseFolder(const std::string& title,
                                                              const std::filesystem::path& start) {
        (void)title;
        (void)start;
        return std::nullopt;
    }
    // The progress bar of the main window, 0..100.
    virtual void SetProgress(int percent) { (void)percent; }
};

// Thrown by a front end when a question cannot be answered (no terminal, no preset answer).
class QuestionUnanswered : public std::runtime_error {
public:
    explicit QuestionUnanswered(const std::string& question)
        : std::runtime_error("unanswered question"), question_(question) {}
    const std::string& question() const { return question_; }

private:
    std::string question_;
};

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
    void SetProgress(int percent) override { progress.push_back(percent); }
    // The texts of one kind, in order.
    std::vector<std::string> TextsOf(Kind kind) const;
    // Answers from the queue; a question with no answer queued throws QuestionUnanswered.
    bool AskYesNo(const std::string& text) override;

    void Answer(bool yes) { answers.push_back(yes); }

    std::vector<Entry> entries;
    std::deque<bool> answers;
    std::deque<std::filesystem::path> folders;
    std::vector<int> progress;
};

}  // namespace songdisk
