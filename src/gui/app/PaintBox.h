// A black drawing surface whose painting and mouse handling the window plugs in,
// so the views can be drawn and driven without deriving a widget per view.
#pragma once

#include <QWidget>
#include <functional>

class QMouseEvent;
class QPainter;

namespace pravix {

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(const QString& name, QWidget* parent = nullptr);

    std::function<void(QPainter&)> OnPaint;
    std::function<void(QMouseEvent&)> OnMouseDown;
    std::function<void(QMouseEvent&)> OnMouseMove;
    std::function<void(QMouseEvent&)> OnMouseUp;
    // The tip for the spot p, or none.
    std::function<QString(QPoint p)> OnToolTip;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

}  // namespace pravix
