// The profile the window edits, as a document: the sectors, the file they came from
// and go to, whether they changed since, the history of the user's steps and the
// characteristic values of what was last applied. The window and its helpers show
// it and act on it; it knows nothing of their controls.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analysis/ReportCache.h"
#include "document/Profile.h"
#include "document/ProfileState.h"
#include "platform/Prompts.h"

class QUndoStack;

namespace pravix {

class TProfileDocument : public QObject {
    Q_OBJECT
public:
    static constexpr const char* UntitledName = "untitled.bas";

    explicit TProfileDocument(TPrompts& prompts, QObject* parent = nullptr);
    ~TProfileDocument() override;

    // Where the document asks and reports.
    TPrompts& Prompts;
    TProfile Profile;

    // "untitled.bas" until the document was opened from or saved to a file.
    const QString& FileName() const { return Name; }
    bool HasFileName() const { return Named; }
    void SetFileName(const QString& fileName);
    // Back to "untitled.bas": the sectors belong to no file a plain Save could overwrite.
    void ForgetFileName();
    // New keeps the name as the save target, but the sectors are no longer that
    // file's: a plain Save asks once before it replaces the file's profile.
    void StartAnew() { Anew = Named; }
    bool ReplaceNeedsConsent() const { return Anew; }
    void ReplaceConsented() { Anew = false; }

    // Writes the profile whole or not at all; false after a message when it could
    // not. What was written is what counts as saved. `aroundFrom`: the file whose
    // text a new target gets around its section.
    // A save into the file last opened with losses (NoteLossyFile) first asks, since
    // it would delete the sectors that could not be read.
    bool SaveTo(const QString& fileName, const QString& aroundFrom = {});
    // The file the profile was just read from lost sectors (Profile.LastOpen says
    // which); after New, or once saved into, nothing more of it can be lost.
    void NoteLossyFile(const QString& fileName) { LossyFile = fileName; }
    void ForgetLosses() { LossyFile.clear(); }

    // One step per user action that changed the profile; New and Open start it anew.
    QUndoStack& UndoStack() { return *History; }
    // The window's part of putting a step back: whatever its pages and views must do
    // around TakeState. Set once, before the first step is recorded.
    std::function<void(const TProfileState&)> ShowState;
    // Records one undo step when the profile has changed since the last one: named
    // `name`, or by what changed when empty. An action that changes the profile
    // over many events (a drag) records once, when it ends. Moving to another sector
    // is no step; the next step goes back to the sector it was made in. Nothing is
    // recorded while a step is being put back.
    void RecordStep(const std::string& name = {});
    // The history starts from the profile as it stands.
    void ClearHistory();
    // Makes the profile what a step kept, ready to be shown and listed.
    void TakeState(const TProfileState& state);

    // Relative, as check's --tolerance. Kept for this run only, as the initial table
    // value is: every start judges joints by the same default as pravix-cli check.
    long double JumpTolerance() const { return Tolerance; }
    // The joints are judged anew at once; the listing waits for the next Apply.
    void SetJumpTolerance(long double tolerance);
    // The characteristic values and joints of the profile as last applied. Every
    // Apply starts them off the window's thread (a profile of many long sectors
    // takes a while); this waits for them.
    const TProfileReport& Report();
    // The same, waiting at most `waitMs` for them; null when they are not there by
    // then, and ReportReady follows once they are.
    const TProfileReport* ReportIfReady(int waitMs);
    // The sweeps the report is made from, kept from one Apply to the next; read
    // it only once Report has returned (the tests).
    TReportCache& ReportSweeps();
    // After the profile was applied and listed: the report is made anew and the
    // views repaint.
    void NoteApplied();

signals:
    // The history moved: a step was recorded, undone or redone, or it was cleared.
    void Changed();
    // After every Apply; the views repaint from it.
    void Applied();
    // After the profile was written to a file.
    void Saved(const QString& fileName);
    void FileNameChanged(const QString& fileName);
    // The report a ReportIfReady found missing is there now.
    void ReportReady();

private:
    bool IsLossyFile(const QString& fileName) const;
    // False when the user keeps the file as it is.
    bool ConfirmLosingSectors(const QString& fileName);

    QString LossyFile;  // empty when the last open lost nothing
    QString Name = UntitledName;
    bool Named = false;
    bool Anew = false;
    QUndoStack* History = nullptr;
    TProfileState Recorded;  // the profile as the last step left it
    bool Restoring = false;
    long double Tolerance = DefaultJumpTolerance;
    std::optional<TProfileReport> Kept;
    // Makes the reports on a thread of its own; `Asked` once a report of the
    // profile as last applied (or of the tolerance) has been asked of it.
    class TReportMaker;
    std::unique_ptr<TReportMaker> Maker;
    bool Asked = false;
    bool Retried = false;
    void AskForReport();
};

}  // namespace pravix
