#include "dialogs/SplashScreen.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include "dialogs/ProgramArt.h"

namespace pravix {

TSplashScreen::TSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setFixedSize(SplashWidth, SplashHeight);
    Splash = new QLabel(this);
    Splash->setGeometry(0, 0, SplashWidth, SplashHeight);
    Splash->setAlignment(Qt::AlignCenter);
    Splash->setPixmap(QPixmap::fromImage(DrawSplashPicture()));

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area(QPoint(0, 0), size());
        area.moveCenter(screen->geometry().center());
        move(area.topLeft());
    }

    // The clock runs from creation, not from showing, so the picture never stays
    // longer than three seconds after start-up.
    Timer1 = new QTimer(this);
    Timer1->setInterval(DisplayMilliseconds);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
}

void TSplashScreen::Timer1Timer() {
    Timer1->stop();
    close();
}

}  // namespace pravix
