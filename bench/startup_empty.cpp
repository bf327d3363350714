// Anchor (a): the cheapest window the toolkit can show at the program's size. What the program
// spends beyond this is its own.
#include "probe.h"

#include <QMainWindow>

int main(int argc, char** argv) {
    using namespace ostrevan::bench;
    mark("main");
    FirstPaintApplication application(argc, argv);
    mark("application");
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ostrevan"));
    window.resize(1200, 600);
    return application.showAndRun(window);
}
