// The dialogs are laid out in pixels for an 8-point font.
#pragma once

#include <QFont>
#include <QWidget>

namespace pravix {

inline void UseFormFont(QWidget& form) {
    QFont font = form.font();
    font.setPointSize(8);
    form.setFont(font);
}

}  // namespace pravix
