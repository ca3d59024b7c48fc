// The prompts of the command line: messages go to standard error as "kind: text" in UTF-8;
// questions are answered by a preset answer, else on the terminal, else they throw
// QuestionUnanswered. Progress is a line on standard error when it is a terminal.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/prompts.h"

namespace songdisk::cli {

class ConsolePrompts final : public Prompts {
public:
    enum class Preset { None, Yes, No };
    explicit ConsolePrompts(Preset preset = Preset::None);
    ~ConsolePrompts() override;
    ConsolePrompts(const ConsolePrompts&) = delete;
    ConsolePrompts& operator=(const ConsolePrompts&) = delete;

    void ShowError(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void ShowInfo(const std::string& text) override;
    [[nodiscard]] bool AskYesNo(const std::string& text) override;
    // The command line has no wait window; long commands show their progress instead.
    void ShowWaitWindow(const std::string&) override {}
    void CloseWaitWindow() override {}
    // The folder given on the command line stands for the operator's choice.
    std::optional<std::filesystem::path> ChooseFolder(const std::string&,
                                                      const std::filesystem::path&) override {
        return folder_;
    }
    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    // "progress: N%" rewritten in place on a terminal, and erased at 100; nothing when standard
    // error is not a terminal.
    void SetProgress(int percent) override;

    bool errorShown() const { return errorShown_; }
    // Quiet: only errors, and a question that stops the command, are shown; no progress.
    void SetQuiet(bool quiet) { quiet_ = quiet; }

private:
    enum class Progress { Idle, Shown, Done };
    void Emit(const char* kind, const std::string& big5, const char* suffix = "");
    void ClearProgressLine();

    Preset preset_;
    bool errorShown_ = false;
    bool quiet_ = false;
    std::optional<std::filesystem::path> folder_;
    bool terminal_;  // standard error is a terminal
    Progress progress_ = Progress::Idle;
};

}  // namespace songdisk::cli
