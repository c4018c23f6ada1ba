// The small dialogs open in the middle of the screen, not over the window that
// owns them.
#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace pravix {

// Call once the form has its size. The screen is the owner's, so a window moved to
// a second monitor gets its dialogs there.
inline void CentreOnScreen(QWidget& form) {
    const QWidget* owner = form.parentWidget();
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect area(QPoint(0, 0), form.size());
    area.moveCenter(screen->geometry().center());
    form.move(area.topLeft());
}

}  // namespace pravix
