// Message boxes and the beep, as the core needs them. The window answers them with
// real dialogs, the command line writes them to stderr, tests answer from a script.
#pragma once

#include <string>

namespace pravix {

enum class TPromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class TPromptResult { Ok, Cancel, Yes, No };

class TPrompts {
public:
    virtual ~TPrompts() = default;
    // A message with a single OK button.
    virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
    // A question; defaultButton is the answer Enter gives.
    virtual TPromptResult Ask(const std::string& text, const std::string& caption,
                              TPromptButtons buttons, TPromptResult defaultButton) = 0;
    virtual void Beep() = 0;
    // The same for failures, which a window marks with its error icon; where nothing
    // tells errors apart they are plain messages and questions.
    virtual void ShowError(const std::string& text, const std::string& caption) {
        ShowMessage(text, caption);
    }
    virtual TPromptResult AskError(const std::string& text, const std::string& caption,
                                   TPromptButtons buttons, TPromptResult defaultButton) {
        return Ask(text, caption, buttons, defaultButton);
    }
};

// Answers every question with its default and forgets every message; for code
// that runs without anybody to ask.
class TSilentPrompts : public TPrompts {
public:
    void ShowMessage(const std::string&, const std::string&) override {}
    TPromptResult Ask(const std::string&, const std::string&, TPromptButtons,
                      TPromptResult defaultButton) override {
        return defaultButton;
    }
    void Beep() override {}
};

}  // namespace pravix
