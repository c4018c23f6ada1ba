#include "app/StandardDialogs.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "app/CAM.h"
#include "app/ClassChooserStandIn.h"
#include "VersionTable.h"

namespace pravix {

namespace {

const QStringList ProgramFileFilters = {"Vexa BASIC files (*.BAS *.bas)", "All files (*)"};

QString RunFileDialog(TCAM& cam, QFileDialog::AcceptMode mode, const QString& preset) {
    QFileDialog dialog(&cam);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilters(ProgramFileFilters);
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
    cam.ChooseFont = [&cam](const QFont& current) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, current, &cam);
        if (!ok) return std::nullopt;
        return font;
    };
    cam.ChooseClass = [&cam](int& classIndex, int& pictureTab) {
        return RunClassChooserStandIn(&cam, classIndex, pictureTab);
    };
    cam.ShowOptions = [&cam](long long value) -> std::optional<long long> {
        bool ok = false;
        const int v = QInputDialog::getInt(&cam, "Options", "Initial table value:",
                                           static_cast<int>(value), INT32_MIN, INT32_MAX, 1, &ok);
        if (!ok) return std::nullopt;
        return v;
    };
    cam.ShowAbout = [&cam] {
        auto* box = new QMessageBox(QMessageBox::NoIcon, "About",
                                    QString("%1\nVersion: %2  %3")
                                        .arg(version::ProductName, version::FileVersion,
                                             version::SpecialBuild),
                                    QMessageBox::Ok, &cam);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
    };
}

}  // namespace pravix
