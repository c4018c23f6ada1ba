/*
 * Turns each dialog into a plain function the window can call: a hook opens its dialog over the
 * window and translates the outcome into a value, or into an empty string, nullopt or false on
 * cancel. The functions keep references to the window and the prompts, so both must outlive every
 * call of the hooks. Dialogs that give an answer block until closed, while the about box and the
 * splash screen are only shown and outlast the call.
 */
#include "app/StandardDialogs.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QRadioButton>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/WindowHooks.h"
#include "dialogs/AboutBox.h"
#include "dialogs/ProfileSettingsDlg.h"
#include "dialogs/ExportPictureDlg.h"
#include "dialogs/HintDlg.h"
#include "dialogs/ModalResult.h"
#include "dialogs/OptionsDlg.h"
#include "dialogs/ProfileSettingsDlg.h"
#include "dialogs/ProfileClassDlg.h"
#include "dialogs/SplashScreen.h"

namespace pravix {

namespace {

// File names are case-sensitive here: the upper-case extension the program writes
// and the lower-case one other tools write are both program files; "*" and not
// "*.*", which would hide names without a dot.
const QStringList ProgramFileFilters = {"Vexa BASIC files (*.BAS *.bas)", "All files (*)"};

// Serves opening and saving alike; the mode alone makes the difference, and an empty result means
// the user cancelled.
QString RunFileDialog(QWidget& window, QFileDialog::AcceptMode mode, const QString& preset) {
    QFileDialog dialog(&window);
    dialog.setAcceptMode(mode);
    // Opening accepts only a file that exists, while saving must also take a name that is not
    // there yet.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilters(ProgramFileFilters);
    // Completes a name typed without a suffix: "CAM1" comes back as "CAM1.BAS".
    dialog.setDefaultSuffix("BAS");
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!preset.isEmpty()) dialog.selectFile(preset);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace

// Sets the dialog hooks only; StartProcess, OpenUrl and ProgramPath keep what they held.
void InstallStandardDialogs(TWindowHooks& hooks, QWidget& window, TPrompts& prompts) {
    hooks.ChooseOpenFile = [&window](const QString& preset) {
        return RunFileDialog(window, QFileDialog::AcceptOpen, preset);
    };
    hooks.ChooseSaveFile = [&window](const QString& preset) {
        return RunFileDialog(window, QFileDialog::AcceptSave, preset);
    };
    hooks.ChooseFont = [&window](const QFont& current) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, current, &window);
        // getFont returns a font even on cancel, so only the flag tells a cancel from choosing the
        // same font again.
        if (!ok) return std::nullopt;
        return font;
    };
    hooks.ChooseClass = [&window](int& classIndex, int& pictureTab) {
        TProfileClass dialog(&window);
        dialog.ClassIndex = classIndex;
        dialog.PictureTab = pictureTab;
        // This dialog confirms with mrYes, not mrOk. It works on copies, so the caller's two
        // values stay untouched on cancel.
        const bool ok = dialog.ShowModal() == mrYes;
        if (ok) {
            classIndex = dialog.ClassIndex;
            pictureTab = dialog.PictureTab;
        }
        return ok;
    };
    hooks.ShowOptions = [&window, &prompts](const TOptionValues& values)
        -> std::optional<TOptionValues> {
        TOptions dialog(prompts, &window);
        // The dialog edits a 32-bit value; one read from a file may lie beyond it.
        dialog.TableValue = static_cast<std::int32_t>(
            std::clamp<long long>(values.InitialTableValue, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max()));
        dialog.JumpTolerance = values.JumpTolerance;
        // On cancel the caller keeps its own values, so a table value of 5000000000, clamped to
        // 2147483647 for the dialog, is not replaced by the clamped one.
        if (dialog.ShowModal() != mrOk) return std::nullopt;
        return TOptionValues{dialog.TableValue, dialog.JumpTolerance};
    };
    hooks.ShowProfileSettings = [&window, &prompts](const TProfileUnits& units) -> std::optional<TProfileUnits> {
        TProfileSettings dialog(prompts, units, &window);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.Units;
    };
    hooks.ChooseSamplesFile = [&window](const QString& preset) {
        return QFileDialog::getSaveFileName(&window, "Export samples", preset,
                                            "CSV files (*.csv);;All files (*)");
    };
    hooks.ChoosePointsFile = [&window] {
        return QFileDialog::getOpenFileName(&window, "Import points", QString(),
                                            "CSV files (*.csv);;All files (*)");
    };
    hooks.ChoosePicture = [&window, &prompts](const TPictureRequest& preset, QSize sectorSize,
                                              QSize profileSize) -> std::optional<TPictureRequest> {
        TExportPicture dialog(prompts, sectorSize, profileSize, &window);
        dialog.Request = preset;
        if (dialog.ShowModal() != mrOk) return std::nullopt;
        return dialog.Request;
    };
    hooks.ShowAbout = [&window] { (new TAboutBox(&window))->show(); };
    hooks.ShowSplash = [&window] {
        // show() returns at once, so the screen lives on the heap; a local one would vanish at the
        // end of this call.
        auto* splash = new TSplashScreen(&window);
        // Once its time is up the picture is never shown again.
        splash->setAttribute(Qt::WA_DeleteOnClose);
        splash->show();
    };
    hooks.ShowHint = [&window] {
        THintDlg dialog(&window);
        THintAnswer answer;
        answer.Accepted = dialog.ShowModal() == mrOk;
        // Both choices are read however the dialog closed, so a ticked box is reported even when
        // Accepted is false.
        answer.SelectClass = dialog.RadioButton1->isChecked();
        answer.DoNotShowAgain = dialog.CheckBox1->isChecked();
        return answer;
    };
}

}  // namespace pravix
