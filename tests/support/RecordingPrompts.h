// Prompts for tests: records every message and answers questions from a script.
#pragma once

#include <deque>
#include <string>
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

    void ShowMessage(const std::string& text, const std::string& caption) override {
        Messages.push_back({text, caption});
    }
    TPromptResult Ask(const std::string& text, const std::string& caption, TPromptButtons,
                      TPromptResult defaultButton) override {
        Questions.push_back({text, caption});
        if (Answers.empty()) return defaultButton;
        TPromptResult r = Answers.front();
        Answers.pop_front();
        return r;
    }
    void Beep() override { ++Beeps; }
};

}  // namespace pravix::testing
