// The start-up picture: borderless, above every other window, centred on the
// desktop, gone after three seconds.
#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace pravix {

class TSplashScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int DisplayMilliseconds = 3000;

    explicit TSplashScreen(QWidget* parent = nullptr);

    QLabel* Splash = nullptr;
    QTimer* Timer1 = nullptr;

    void Timer1Timer();
};

}  // namespace pravix
