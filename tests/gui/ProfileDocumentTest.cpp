/*
 * Checks a profile document on its own, with no window: saving and naming, undo steps, and the
 * report that is kept between applies. The fixture gives each test one prepared sector and an
 * empty history, and recording prompts collect errors in a list instead of showing them. Signal
 * spies are attached before the calls they watch, because a spy counts only what is emitted after
 * it is made. Saving, naming, recording and applying are separate calls, and the tests pin down
 * what each one leaves untouched.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUndoStack>

#include "app/ProfileDocument.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

using namespace pravix;

namespace {

class ProfileDocumentTest : public ::testing::Test {
protected:
    pravix::testing::TRecordingPrompts Prompts;
    TProfileDocument Document{Prompts};

    void SetUp() override {
        Document.Profile.Sectors.InsertSectorAfter();
        Document.Profile.PrepareAllSectors();
        // Clearing comes last, so the history starts from the prepared sector and a test's first
        // step holds only that test's own change.
        Document.ClearHistory();
    }
    TSectorList& Current() { return *Document.Profile.Sectors.Current; }
};

}  // namespace

TEST_F(ProfileDocumentTest, NamesAndSavesTheFileAndSaysSo) {
    EXPECT_EQ(Document.FileName(), "untitled.bas");
    EXPECT_FALSE(Document.HasFileName());
    QSignalSpy named(&Document, &TProfileDocument::FileNameChanged);
    QSignalSpy saved(&Document, &TProfileDocument::Saved);
    pravix::testing::TTempDir dir;
    const QString file = QString::fromStdString(dir.File("profile.BAS"));

    // A folder that does not exist: a message, no file, nothing counts as saved.
    const QString missing = QString::fromStdString(dir.File("no-such-folder/profile.BAS"));
    EXPECT_FALSE(Document.SaveTo(missing));
    EXPECT_EQ(Prompts.Errors.size(), 1u);
    EXPECT_EQ(saved.count(), 0);
    // The profile is already modified after SetUp, and a failed save must not clear that.
    EXPECT_TRUE(Document.Profile.IsModified());

    ASSERT_TRUE(Document.SaveTo(file));
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).toString(), file);
    EXPECT_FALSE(Document.Profile.IsModified());
    EXPECT_FALSE(pravix::testing::ReadBytes(file.toStdString()).empty());
    // Saving alone does not name the document: Save as names it once the file is written.
    EXPECT_FALSE(Document.HasFileName());

    Document.SetFileName(file);
    EXPECT_EQ(Document.FileName(), file);
    EXPECT_TRUE(Document.HasFileName());
    Document.ForgetFileName();
    EXPECT_EQ(Document.FileName(), "untitled.bas");
    EXPECT_FALSE(Document.HasFileName());
    // SaveTo adds nothing here: the two signals come from SetFileName and ForgetFileName, and the
    // second carries the default name although HasFileName is false by then.
    ASSERT_EQ(named.count(), 2);
    EXPECT_EQ(named.at(0).at(0).toString(), file);
    EXPECT_EQ(named.at(1).at(0).toString(), "untitled.bas");
}

TEST_F(ProfileDocumentTest, RecordsOneStepPerChangeAndNoneWhileOneIsPutBack) {
    QSignalSpy changed(&Document, &TProfileDocument::Changed);
    std::vector<long double> shown;  // the move distance of each state put back
    Document.ShowState = [&](const TProfileState& state) {
        // A value the page still held, written as it is dropped: no step of its own.
        Current().MoveDistance += 1;
        Document.RecordStep("Echo");
        // On the undo below the distance arrives as before + 25, the echo makes it before + 26,
        // and TakeState overwrites it with the stored state, so shown receives before. The handler
        // itself has to call TakeState, after the echo.
        Document.TakeState(state);
        shown.push_back(Current().MoveDistance);
    };

    Document.RecordStep("Nothing");
    EXPECT_EQ(Document.UndoStack().count(), 0) << "no change, no step";

    const long double before = Current().MoveDistance;
    Current().MoveDistance = before + 25;
    Document.RecordStep("Distance");
    ASSERT_EQ(Document.UndoStack().count(), 1);
    EXPECT_EQ(Document.UndoStack().undoText(), "Distance");
    EXPECT_GE(changed.count(), 1);

    const int changes = changed.count();
    Document.UndoStack().undo();
    EXPECT_EQ(shown, std::vector<long double>{before});
    EXPECT_EQ(Current().MoveDistance, before);
    EXPECT_EQ(Document.UndoStack().count(), 1) << "the echo was not recorded";
    EXPECT_GT(changed.count(), changes);
    Document.UndoStack().redo();
    EXPECT_EQ(Current().MoveDistance, before + 25);

    Document.ClearHistory();
    EXPECT_EQ(Document.UndoStack().count(), 0);
    Document.RecordStep();
    EXPECT_EQ(Document.UndoStack().count(), 0) << "the history starts from the profile as it stands";
}

TEST_F(ProfileDocumentTest, KeepsTheReportUntilAnApplyOrAnotherTolerance) {
    QSignalSpy applied(&Document, &TProfileDocument::Applied);
    EXPECT_EQ(Document.Report().RelativeTolerance, DefaultJumpTolerance);
    // The sweep count tells a computed report from a kept one: if it stays equal over a second
    // call, nothing was calculated again.
    const long long sweeps = Document.ReportSweeps().Sweeps();
    Document.Report();
    EXPECT_EQ(Document.ReportSweeps().Sweeps(), sweeps) << "asked twice, made once";

    Document.SetJumpTolerance(1e-3L);
    EXPECT_EQ(Document.JumpTolerance(), 1e-3L);
    EXPECT_EQ(Document.Report().RelativeTolerance, 1e-3L);

    const long double end = Document.Report().Sectors.at(0).EndPosition;
    // Editing a sector does not drop the kept report; only NoteApplied, two lines on, makes the
    // new distance count.
    Current().MoveDistance += 10;
    EXPECT_EQ(Document.Report().Sectors.at(0).EndPosition, end) << "the profile as last applied";
    Document.NoteApplied();
    EXPECT_EQ(applied.count(), 1);
    EXPECT_NE(Document.Report().Sectors.at(0).EndPosition, end) << "made anew after the Apply";
}
