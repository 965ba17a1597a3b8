// The splash window with its title picture, decoded by libjpeg.
#include "Unit_Zastav.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include "imaging/Jpeg.h"
#include "widgets/FixedSize.h"

namespace {

// How long the splash waits to be put on the screen before it paints all the same, and how
// often it looks, in milliseconds.
constexpr qint64 kExposeWaitMs = 2000;
constexpr unsigned long kExposePollMs = 5;

}  // namespace

TZastav::TZastav(QWidget *owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("Zastav");
    FixWindowSize(this, {462, 326});
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setGeometry(0, 0, 464, 328);
    auto *bevel = new QFrame(Panel1);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bevel->setLineWidth(5);
    bevel->setGeometry(1, 1, 460, 324);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName("Image1");
    Image1->setGeometry(6, 6, 450, 314);
    QFile file(":/assets/splash.jpg");
    if (file.open(QIODevice::ReadOnly)) Image1->setPixmap(QPixmap::fromImage(DecodeJpeg(file.readAll())));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

// The window system puts a shown window on the screen a moment later (a window manager frames
// it first), and what is painted before then is lost; the start-up pause that follows blocks the
// one thread, so nothing would paint it again. The splash is therefore painted once it is on the
// screen, and the painting is pushed through to the display before the pause begins.
void TZastav::ShowNow() {
    show();
    QElapsedTimer waited;
    waited.start();
    while (!(windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < kExposeWaitMs) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(kExposePollMs);
    }
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QApplication::sync();
}
