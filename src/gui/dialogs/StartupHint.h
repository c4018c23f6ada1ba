// The start-up hint's flow, kept apart from the window so it can be driven alone.
#pragma once

#include <functional>

class QWidget;

namespace pravix {

// Shows the hint dialog modally. OK with "Select sector class" runs chooseClass;
// a ticked "Do not show this dialog again" runs turnHintOff whatever the result.
void RunStartupHint(QWidget* parent, const std::function<void()>& chooseClass,
                    const std::function<void()>& turnHintOff);

}  // namespace pravix
