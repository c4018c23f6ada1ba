#include "qtplatform/PictureFile.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace pravix {

bool IsSvgName(const QString& fileName) { return fileName.endsWith(".svg", Qt::CaseInsensitive); }

bool WritePictureFile(const QString& fileName, QSize size, const std::function<void(QPainter&)>& draw) {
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
        QPainter painter(&svg);
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
        draw(painter);
    } else {
        QImage image(size, QImage::Format_RGB32);
        if (image.isNull()) return false;
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            draw(painter);
        }
        if (!image.save(&bytes, "PNG")) return false;
    }
    QSaveFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data()) == bytes.data().size() &&
           file.commit();
}

}  // namespace pravix
