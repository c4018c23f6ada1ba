#include "app/ProfileDocument.h"

#include <QFileInfo>
#include <QUndoStack>
#include <exception>
#include <utility>

#include "app/ProfileStep.h"
#include "document/FileAccess.h"
#include "text/Conversion.h"

namespace pravix {

namespace {

constexpr const char* Caption = "Pravix";

}  // namespace

TProfileDocument::TProfileDocument(TPrompts& prompts, QObject* parent)
    : QObject(parent), Prompts(prompts), Profile(prompts), History(new QUndoStack(this)) {
    connect(History, &QUndoStack::indexChanged, this, [this] { emit Changed(); });
}

TProfileDocument::~TProfileDocument() {
    // The last signals of the history must not reach whoever listens to a document
    // that is going.
    disconnect(History, nullptr, nullptr, nullptr);
}

void TProfileDocument::SetFileName(const QString& fileName) {
    Name = fileName;
    Named = true;
    Anew = false;
    emit FileNameChanged(Name);
}

void TProfileDocument::ForgetFileName() {
    Name = UntitledName;
    Named = false;
    Anew = false;
    emit FileNameChanged(Name);
}

bool TProfileDocument::IsLossyFile(const QString& fileName) const {
    if (LossyFile.isEmpty()) return false;
    const QFileInfo target(fileName), lossy(LossyFile);
    return target.exists() && lossy.exists() ? target.canonicalFilePath() == lossy.canonicalFilePath()
                                             : target.absoluteFilePath() == lossy.absoluteFilePath();
}

bool TProfileDocument::ConfirmLosingSectors(const QString& fileName) {
    if (!IsLossyFile(fileName)) return true;
    const TOpenReport& report = Profile.LastOpen;
    const std::string text = ControlCharactersShown(fileName.toStdString()) + " held " +
                             std::to_string(report.SectorsInFile) + " sectors, but only " +
                             std::to_string(report.SectorsRead) + " could be read:\n" +
                             SectorLossesText(report.Losses) + "\nSaving into it writes the " +
                             std::to_string(Profile.Sectors.SectorCount) +
                             " sectors of this profile; the sectors that could not be read are lost for good. "
                             "Save anyway?";
    return Prompts.AskError(text, Caption, TPromptButtons::YesNo, TPromptResult::No) == TPromptResult::Yes;
}

bool TProfileDocument::SaveTo(const QString& fileName, const QString& aroundFrom) {
    if (!ConfirmLosingSectors(fileName)) return false;
    try {
        // What was written is what counts as saved: no second section for the mark.
        Profile.KeepSavedSection(
            Profile.SaveToFile(fileName.toStdString(), aroundFrom.toStdString()));
    } catch (const TFileError& e) {
        Prompts.ShowError(
            "Cannot save \"" + ControlCharactersShown(e.FileName) + "\": " + e.Reason, Caption);
        return false;
    } catch (const std::exception& e) {
        Prompts.ShowError("Cannot save \"" + fileName.toStdString() + "\": " + ErrorText(e),
                          Caption);
        return false;
    }
    if (IsLossyFile(fileName)) ForgetLosses();
    // Saved as the file format wants it, but the controller would run a cut line
    // mutilated: the user must hear of it.
    const std::string cut = Profile.CutLinesWarning();
    if (!cut.empty()) Prompts.ShowMessage(cut, Caption);
    emit Saved(fileName);
    return true;
}

void TProfileDocument::RecordStep(const std::string& name) {
    if (Restoring) return;
    TProfileState now = TProfileState::Of(Profile, &Recorded);
    if (now.SameDocument(Recorded)) {
        Recorded.CurrentNumber = now.CurrentNumber;
        return;
    }
    const std::string text = name.empty() ? ChangeName(Recorded, now) : name;
    History->push(new TProfileStep(QString::fromStdString(text), std::move(Recorded), now,
                                   [this](const TProfileState& state) {
                                       Restoring = true;
                                       if (ShowState) ShowState(state);
                                       Restoring = false;
                                   }));
    Recorded = std::move(now);
}

void TProfileDocument::ClearHistory() {
    History->clear();
    Recorded = TProfileState::Of(Profile);
}

void TProfileDocument::TakeState(const TProfileState& state) {
    state.RestoreTo(Profile);
    Recorded = state;
    Profile.PrepareAllSectors();
}

void TProfileDocument::SetJumpTolerance(long double tolerance) {
    if (tolerance == Tolerance) return;
    Tolerance = tolerance;
    Kept.reset();
}

const TProfileReport& TProfileDocument::Report() {
    if (!Kept)
        Kept = Sweeps.Report(Profile.Laws, Profile.Sectors, Tolerance, Profile.Units.Set() ? &Profile.Units : nullptr);
    return *Kept;
}

void TProfileDocument::NoteApplied() {
    Kept.reset();
    emit Applied();
}

}  // namespace pravix
