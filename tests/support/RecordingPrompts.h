// Prompts for tests: records every message and answers questions from a script.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/Prompts.h"

namespace pravix::testing {

struct TPromptRecord {
    std::string Text;
    std::string Caption;
};

class TRecordingPrompts : public TPrompts {
public:
    std::vector<TPromptRecord> Messages;
    std::vector<TPromptRecord> Questions;
    std::deque<TPromptResult> Answers;  // empty: the default button
    int Beeps = 0;
    // Each question's buttons and default, in the order of Questions.
    std::vector<std::pair<TPromptButtons, TPromptResult>> QuestionButtons;
    // The texts of messages and questions that came as errors; they are in
    // Messages and Questions as well.
    std::vector<std::string> Errors;

    void ShowMessage(const std::string& text, const std::string& caption) override {
        Messages.push_back({text, caption});
    }
    TPromptResult Ask(const std::string& text, const std::string& caption, TPromptButtons buttons,
                      TPromptResult defaultButton) override {
        Questions.push_back({text, caption});
        QuestionButtons.emplace_back(buttons, defaultButton);
        if (Answers.empty()) return defaultButton;
        TPromptResult r = Answers.front();
        Answers.pop_front();
        return r;
    }
    void Beep() override { ++Beeps; }
    void ShowError(const std::string& text, const std::string& caption) override {
        Errors.push_back(text);
        ShowMessage(text, caption);
    }
    TPromptResult AskError(const std::string& text, const std::string& caption,
                           TPromptButtons buttons, TPromptResult defaultButton) override {
        Errors.push_back(text);
        return Ask(text, caption, buttons, defaultButton);
    }
};

}  // namespace pravix::testing
