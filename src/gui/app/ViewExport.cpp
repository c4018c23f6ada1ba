/*
 * Writes the samples or a picture of one view to a file the user picks. Both exports suggest a
 * name beside the document, ask through the hook, end silently on cancel, and turn an exception
 * from the writing into an error prompt and false. Pictures are drawn by the views' own paint
 * methods, so they follow the zoom, shift and tab on screen.
 */
#include "app/ViewExport.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include "analysis/ProfileReport.h"
#include "app/ProfileDocument.h"
#include "app/PaintBox.h"
#include "app/ProfileViews.h"
#include "document/FileAccess.h"
#include "qtplatform/PictureFile.h"

namespace pravix {

namespace {

constexpr const char* ExportCaption = "Pravix";

// The document's name with another suffix, beside it.
QString Beside(const TProfileDocument& document, const char* suffix) {
    // Only the last suffix is replaced: "cam.v2.BAS" suggests "cam.v2.csv". A document without a
    // file name gets a bare name with no folder.
    const QFileInfo file(document.FileName());
    const QString name = file.completeBaseName() + suffix;
    return document.HasFileName() ? file.dir().filePath(name) : name;
}

}  // namespace

bool ExportSamples(TProfileDocument& document,
                   const decltype(TWindowHooks::ChooseSamplesFile)& choose) {
    // Calling an empty std::function would throw, so an unset hook ends here like a cancel.
    if (!choose) return false;
    const QString name = choose(Beside(document, ".csv"));
    if (name.isEmpty()) return false;
    try {
        // Streamed as the command line's csv is: the rows of a large profile need
        // not fit in memory whole, and a failure leaves the file as it was.
        TFileSave file(name.toStdString());
        file.Write([&](TByteSink& sink) {
            WriteSamplesCsv(document.Profile.Laws, document.Profile.Sectors, 0, sink,
                            document.Profile.Units.Set() ? &document.Profile.Units : nullptr);
        });
    } catch (const TFileError& e) {
        // TFileError has its own handler because it carries the file name and the reason
        // separately; other exceptions offer just their text.
        document.Prompts.ShowError(
            "Cannot write \"" + ControlCharactersShown(e.FileName) + "\": " + e.Reason, ExportCaption);
        return false;
    } catch (const std::exception& e) {
        document.Prompts.ShowError("Cannot write \"" + name.toStdString() + "\": " + e.what(),
                                   ExportCaption);
        return false;
    }
    return true;
}

bool ExportPicture(TProfileDocument& document, TProfileViews& views, bool profileShown,
                   const decltype(TWindowHooks::ChoosePicture)& choose) {
    if (!choose) return false;
    TPictureRequest preset;
    preset.View = profileShown ? TPictureRequest::CompleteProfile : TPictureRequest::SectorView;
    preset.FileName = Beside(document, ".png");
    const auto request = choose(preset, views.Sector.Box.size(), views.Complete.Box.size());
    if (!request || request->FileName.isEmpty()) return false;
    const QSize size = request->Size;
    // The size comes from the hook, so it is checked before anything is written. Both limits are
    // themselves allowed, and a default QSize, -1 by -1, fails the lower one.
    if (size.width() < 1 || size.height() < 1 || size.width() > TExportPicture::MaxSide ||
        size.height() > TExportPicture::MaxSide) {
        document.Prompts.ShowError("A picture's sides must lie between 1 and " +
                                     std::to_string(TExportPicture::MaxSide) + " pixels.",
                                 ExportCaption);
        return false;
    }
    const bool sector = request->View == TPictureRequest::SectorView;
    try {
        // No cache is passed, so the boxes' kept sweeps stay as they are and PaintProfile waits
        // for the full report instead of leaving out the joint marks.
        WritePictureFile(request->FileName, size, [&](QPainter& painter) {
            if (sector)
                views.PaintSector(painter, size);
            else
                views.PaintProfile(painter, size);
        });
    } catch (const TFileError& e) {
        document.Prompts.ShowError(
            "Cannot write the picture \"" + ControlCharactersShown(e.FileName) + "\": " + e.Reason, ExportCaption);
        return false;
    } catch (const std::exception& e) {
        document.Prompts.ShowError("Cannot write the picture \"" +
                                       ControlCharactersShown(request->FileName.toStdString()) +
                                       "\": " + ErrorText(e),
                                   ExportCaption);
        return false;
    }
    return true;
}

}  // namespace pravix
