/*
 * Forwards painting, mouse and tooltip events to whichever callbacks are set, leaving events
 * without one to QWidget, except that painting still clears to black.
 */
#include "app/PaintBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace pravix {

TPaintBox::TPaintBox(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
}

bool TPaintBox::event(QEvent* e) {
    // Without OnToolTip, QWidget shows the toolTip() property, which TPointDragger::Hover sets.
    if (e->type() == QEvent::ToolTip && OnToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QString tip = OnToolTip(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(e);
}

void TPaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // The painter lives only for this call, so the callback must not keep it.
    if (OnPaint) OnPaint(painter);
}

void TPaintBox::mousePressEvent(QMouseEvent* e) {
    // QWidget's default ignores the press, so it propagates to the parent.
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
