// Everything the program tells or asks the operator goes through Prompts: message boxes and
// questions now; choosers, the wait window and progress steps as commands need them.
// Texts are Big5, as the program holds them.
#pragma once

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
    [[nodiscard]] virtual bool AskYesNo(const std::string& text) = 0;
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
    // A command's file is written: says so (text), naming the file; a front end may offer to
    // open it. The default says the text alone.
    virtual void ShowFileDone(const std::string& text, const std::filesystem::path& file) {
        (void)file;
        ShowInfo(text);
    }
    // The progress bar of the main window, 0..100.
    virtual void SetProgress(int percent) { (void)percent; }
    // True once the operator asked a long command to stop; the command stops at its next
    // safe point (between two songs) and reports how far it came.
    [[nodiscard]] virtual bool CancelRequested() { return false; }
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

}  // namespace songdisk
