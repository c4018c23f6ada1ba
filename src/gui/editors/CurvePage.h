// The page of one curve class: shows the current sector of its law and writes the
// user's edits straight into it. The window embeds exactly one page at a time.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "curves/CurveClass.h"
#include "platform/Prompts.h"

namespace pravix {

class TCurvePage : public QWidget {
    Q_OBJECT
public:
    TCurvePage(TCurveClass& law, TPrompts& prompts, QWidget* parent = nullptr)
        : QWidget(parent), Law(law), Prompts(prompts) {}
    ~TCurvePage() override;

    TCurveClass& Law;      // Law.Sector is the sector shown and edited
    TPrompts& Prompts;     // messages of the input checks
    QPointer<QLabel> SummaryPanel;  // the window's summary panel; the page writes its title

    // Copies Law.Sector into the controls without running any handler, writes the
    // title to the summary panel and sets Law.Shown.
    virtual void ShowSector() = 0;
    // Fills the axis lists with "0" to "15" (and resets page-own working data).
    virtual void FillAxisLists() = 0;
    // Handles text typed into the focused control as if the user had left it; for
    // commands reached without moving the focus (shortcuts, tool buttons) that are
    // about to show another sector.
    virtual void FinishEditing() {}

    // The window's Edit menu offers Copy and Paste to the page while this is true
    // and calls these for them.
    virtual bool ClipboardActive() const { return false; }
    virtual void ClipboardCopy() {}
    virtual void ClipboardPaste() {}
    // A press at pixel (x, y) on the sector view of width boxWidth; pages that show
    // a selection follow the law's choice.
    virtual void SelectAt(int boxWidth, int x, int y) { Law.SelectAt(boxWidth, x, y); }
    // After Apply: the law may have written computed values back into the page's
    // working data (the piecewise Speed column), which the page then shows.
    virtual void SectorApplied() {}
    // Edits the page holds that Apply has not yet taken into the sector (the
    // piecewise grid); the window asks before it throws them away.
    virtual bool HasUnappliedEdits() const { return false; }

    // Reports every click on a button or box, every choice from a list and every
    // leaving of an edit as Edited, once the page's own handlers have stored what
    // it changed. Called once the controls exist; the window records a step when
    // the profile changed.
    void WatchUserEdits();

private:
    QObject* LeaveWatch = nullptr;  // the filter WatchUserEdits puts on the edits

public:

signals:
    // A change the window should repaint for at once (not needed for plain edits).
    void RepaintRequested();
    // ClipboardActive() changed.
    void ClipboardActiveChanged(bool active);
    // The user finished something that may have changed the profile; `action`
    // names it, or is empty for the window to name it by what changed.
    void Edited(const QString& action);
};

}  // namespace pravix
