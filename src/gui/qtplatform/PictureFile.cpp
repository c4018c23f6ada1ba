/*
 * Renders a drawing into memory as SVG or PNG, chosen by the name's ending, and hands the finished
 * bytes to TFileSave in one write. A failure while drawing or encoding thus comes before the
 * target is touched.
 */
#include "qtplatform/PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include "document/FileAccess.h"
#include "document/Profile.h"

namespace pravix {

bool IsSvgName(const QString& fileName) { return fileName.endsWith(".svg", Qt::CaseInsensitive); }

void WritePictureFile(const QString& fileName, QSize size, const std::function<void(QPainter&)>& draw) {
    const std::string name = QFile::encodeName(fileName).toStdString();
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    if (IsSvgName(fileName)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&bytes);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        // Sizes in the file are in millimetres; at the usual 96 dots per inch a
        // viewer shows the picture at the pixel size asked for.
        svg.setResolution(96);
        svg.setTitle("Pravix");
        // Declared after svg, so it is destroyed first; the end of painting completes the SVG text
        // in the buffer.
        QPainter painter(&svg);
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
        draw(painter);
    } else {
        QImage image(size, QImage::Format_RGB32);
        // QImage reports a failed allocation, or an empty size, only by being null.
        if (image.isNull())
            throw TFileError(name, "there is not enough memory for a picture of this size");
        image.fill(Qt::black);
        {
            // The block ends the painter before the image is encoded.
            QPainter painter(&image);
            draw(painter);
        }
        if (!image.save(&bytes, "PNG")) throw TFileError(name, "the picture could not be encoded");
    }
    TFileSave file(name);
    file.Write([&](TByteSink& sink) { sink.Write(std::string_view(bytes.data().constData(), bytes.data().size())); });
}

}  // namespace pravix
