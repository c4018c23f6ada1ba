#include "app/ViewExport.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include "analysis/ProfileReport.h"
#include "app/CAM.h"
#include "app/PaintBox.h"
#include "app/ProfileViews.h"
#include "document/FileAccess.h"
#include "qtplatform/PictureFile.h"

namespace pravix {

namespace {

constexpr const char* ExportCaption = "Pravix";

// The document's name with another suffix, beside it.
QString Beside(const TCAM& window, const char* suffix) {
    const QFileInfo document(window.FileName);
    const QString name = document.completeBaseName() + suffix;
    return window.HasFileName ? document.dir().filePath(name) : name;
}

}  // namespace

bool ExportSamples(TCAM& window) {
    if (!window.ChooseSamplesFile) return false;
    const QString name = window.ChooseSamplesFile(Beside(window, ".csv"));
    if (name.isEmpty()) return false;
    try {
        const std::string csv = SamplesCsv(window.Profile.Laws, window.Profile.Sectors);
        TFileSave file(name.toStdString());
        file.Write([&](TByteSink& sink) { sink.Write(csv); });
    } catch (const TFileError& e) {
        window.Prompts.ShowError("Cannot write \"" + ControlCharactersShown(e.FileName) + "\": " + e.Reason, ExportCaption);
        return false;
    } catch (const std::exception& e) {
        window.Prompts.ShowError("Cannot write \"" + name.toStdString() + "\": " + e.what(), ExportCaption);
        return false;
    }
    return true;
}

bool ExportPicture(TCAM& window) {
    if (!window.ChoosePicture) return false;
    TPictureRequest preset;
    preset.View = window.pcProfilePages->currentWidget() == window.tsProfile
                      ? TPictureRequest::CompleteProfile
                      : TPictureRequest::SectorView;
    preset.FileName = Beside(window, ".png");
    const auto request =
        window.ChoosePicture(preset, window.ProfileBox->size(), window.CompleteProfileBox->size());
    if (!request || request->FileName.isEmpty()) return false;
    const QSize size = request->Size;
    if (size.width() < 1 || size.height() < 1 || size.width() > TExportPicture::MaxSide ||
        size.height() > TExportPicture::MaxSide) {
        window.Prompts.ShowError("A picture's sides must lie between 1 and " +
                                     std::to_string(TExportPicture::MaxSide) + " pixels.",
                                 ExportCaption);
        return false;
    }
    const bool sector = request->View == TPictureRequest::SectorView;
    try {
        WritePictureFile(request->FileName, size, [&](QPainter& painter) {
            if (sector)
                window.Views->PaintSector(painter, size);
            else
                window.Views->PaintProfile(painter, size);
        });
    } catch (const TFileError& e) {
        window.Prompts.ShowError(
            "Cannot write the picture \"" + ControlCharactersShown(e.FileName) + "\": " + e.Reason, ExportCaption);
        return false;
    } catch (const std::exception& e) {
        window.Prompts.ShowError("Cannot write the picture \"" +
                                     ControlCharactersShown(request->FileName.toStdString()) + "\": " + ErrorText(e),
                                 ExportCaption);
        return false;
    }
    return true;
}

}  // namespace pravix
