// Saves a picture of a window of the X display as PNG, so that scripts/screenshot.sh, which ./run
// uses on a machine without a display, needs no image tools of its own.
//
// Usage: ostrevan_grabwindow WINDOW-ID FILE.png   (the id decimal or 0x hexadecimal; the display
// is the one DISPLAY names)
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool isNumber = false;
    const WId window = arguments.value(1).toULongLong(&isNumber, 0);
    if (arguments.size() != 3 || !isNumber) {
        std::fprintf(stderr, "usage: ostrevan_grabwindow WINDOW-ID FILE.png\n");
        return 2;
    }
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(window);
    if (picture.isNull() || !picture.save(arguments.at(2), "PNG")) {
        std::fprintf(stderr, "ostrevan_grabwindow: no picture of window %s\n", argv[1]);
        return 1;
    }
    return 0;
}
