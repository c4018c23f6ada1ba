// Message boxes and the beep for the window, behind the core's prompts interface.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/Prompts.h"

namespace pravix {

class TQtPrompts : public TPrompts {
public:
    explicit TQtPrompts(QWidget* parent = nullptr) : Parent(parent) {}
    // The prompts can be built without a parent and given one later; until then a box opens over
    // the active modal dialog or with no owner.
    void SetParent(QWidget* parent) { Parent = parent; }
    void ShowMessage(const std::string& text, const std::string& caption) override;
    TPromptResult Ask(const std::string& text, const std::string& caption,
                      TPromptButtons buttons, TPromptResult defaultButton) override;
    void Beep() override;
    void ShowError(const std::string& text, const std::string& caption) override;
    TPromptResult AskError(const std::string& text, const std::string& caption,
                           TPromptButtons buttons, TPromptResult defaultButton) override;

private:
    QWidget* Owner() const;
    // Not owned. It turns null by itself when the widget is destroyed, so a later box gets no
    // owner instead of a dangling pointer.
    QPointer<QWidget> Parent;
};

}  // namespace pravix
