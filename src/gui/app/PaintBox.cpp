/*
 * Paints a black background and forwards painting and mouse events to whichever callbacks are set.
 * A mouse event without a callback goes to QWidget's own handler.
 */
#include "app/PaintBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace pravix {

TPaintBox::TPaintBox(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
}

void TPaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // The painter lives only for this call, so a callback must not keep it.
    if (OnPaint) OnPaint(painter);
}

void TPaintBox::mousePressEvent(QMouseEvent* e) {
    if (OnMouseDown) OnMouseDown(*e);
    else QWidget::mousePressEvent(e);
}

void TPaintBox::mouseMoveEvent(QMouseEvent* e) {
    if (OnMouseMove) OnMouseMove(*e);
    else QWidget::mouseMoveEvent(e);
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* e) {
    if (OnMouseUp) OnMouseUp(*e);
    else QWidget::mouseReleaseEvent(e);
}

}  // namespace pravix
