/*
 * Fills the window's hooks with functions that run real dialogs, so the window asks its questions
 * without knowing which dialog answers. Most hooks follow one course: copy the present values into
 * a dialog, run it modally, and hand back its values if the user confirmed. A cancelled choice
 * comes back as an empty name, an empty optional or false, and leaves the caller's values alone.
 * The about box and the splash screen are the exception: they are shown without waiting.
 */
#include "app/StandardDialogs.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QRadioButton>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/CAM.h"
#include "dialogs/AboutBox.h"
#include "dialogs/ExportPictureDlg.h"
#include "dialogs/HintDlg.h"
#include "dialogs/ModalResult.h"
#include "dialogs/OptionsDlg.h"
#include "dialogs/ProfileClassDlg.h"
#include "dialogs/SplashScreen.h"

namespace pravix {

namespace {

// File names are case-sensitive here: the upper-case extension the program writes
// and the lower-case one other tools write are both program files; "*" and not
// "*.*", which would hide names without a dot.
const QStringList ProgramFileFilters = {"Vexa BASIC files (*.BAS *.bas)", "All files (*)"};

// Returns the chosen path, or an empty string when the user cancels. Opening demands a file that
// exists, while saving takes a new name too.
QString RunFileDialog(TCAM& cam, QFileDialog::AcceptMode mode, const QString& preset) {
    QFileDialog dialog(&cam);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilters(ProgramFileFilters);
    // Added to a name typed without an extension: "PART" comes back as "PART.BAS".
    dialog.setDefaultSuffix("BAS");
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!preset.isEmpty()) dialog.selectFile(preset);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace

void InstallStandardDialogs(TCAM& cam) {
    cam.ChooseOpenFile = [&cam](const QString& preset) {
        return RunFileDialog(cam, QFileDialog::AcceptOpen, preset);
    };
    cam.ChooseSaveFile = [&cam](const QString& preset) {
        return RunFileDialog(cam, QFileDialog::AcceptSave, preset);
    };
    // An empty optional tells a cancel from a choice; getFont itself returns a font in both cases
    // and reports the difference through ok.
    cam.ChooseFont = [&cam](const QFont& current) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, current, &cam);
        if (!ok) return std::nullopt;
        return font;
    };
    cam.ChooseClass = [&cam](int& classIndex, int& pictureTab) {
        TProfileClass dialog(&cam);
        dialog.ClassIndex = classIndex;
        dialog.PictureTab = pictureTab;
        const bool ok = dialog.ShowModal() == mrYes;
        // The references are written only after a yes, so a cancelled dialog leaves the caller's
        // class and tab unchanged.
        if (ok) {
            classIndex = dialog.ClassIndex;
            pictureTab = dialog.PictureTab;
        }
        return ok;
    };
    cam.ShowOptions = [&cam](const TOptionValues& values) -> std::optional<TOptionValues> {
        TOptions dialog(cam.Prompts, &cam);
        // The dialog edits a 32-bit value; one read from a file may lie beyond it.
        dialog.TableValue = static_cast<std::int32_t>(
            std::clamp<long long>(values.InitialTableValue, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max()));
        dialog.JumpTolerance = values.JumpTolerance;
        if (dialog.ShowModal() != mrOk) return std::nullopt;
        return TOptionValues{dialog.TableValue, dialog.JumpTolerance};
    };
    cam.ChooseSamplesFile = [&cam](const QString& preset) {
        return QFileDialog::getSaveFileName(&cam, "Export samples", preset,
                                            "CSV files (*.csv);;All files (*)");
    };
    // Takes the current sizes of both views and hands them to the dialog together with the preset.
    // The confirmed request comes back whole, so its view, size and file name belong together.
    cam.ChoosePicture = [&cam](const TPictureRequest& preset, QSize sectorSize,
                               QSize profileSize) -> std::optional<TPictureRequest> {
        TExportPicture dialog(cam.Prompts, sectorSize, profileSize, &cam);
        dialog.Request = preset;
        if (dialog.ShowModal() != mrOk) return std::nullopt;
        return dialog.Request;
    };
    cam.ShowAbout = [&cam] { (new TAboutBox(&cam))->show(); };
    cam.ShowSplash = [&cam] {
        // On the heap because show() returns at once; a local object would be gone before it could
        // be seen. The attribute below frees it when it closes.
        auto* splash = new TSplashScreen(&cam);
        // Once its time is up the picture is never shown again.
        splash->setAttribute(Qt::WA_DeleteOnClose);
        splash->show();
    };
    cam.ShowHint = [&cam] {
        THintDlg dialog(&cam);
        THintAnswer answer;
        answer.Accepted = dialog.ShowModal() == mrOk;
        // Both marks are read even if the hint was not accepted, so the caller has to look at
        // Accepted before acting on them.
        answer.SelectClass = dialog.RadioButton1->isChecked();
        answer.DoNotShowAgain = dialog.CheckBox1->isChecked();
        return answer;
    };
}

}  // namespace pravix
