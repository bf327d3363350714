// The program's own start, as its entry does it, ended at the first painted frame.
#include "probe.h"

#include "app/mainwindow.h"
#include "app/translation.h"
#include "ui/fonts.h"

#include <QMainWindow>

int main(int argc, char** argv) {
    using namespace ostrevan::bench;
    mark("main");
    ostrevan::prepareFonts();
    FirstPaintApplication application(argc, argv);
    ostrevan::addProgramFaces();
    ostrevan::installQtChinese(application);
    mark("application");
    QMainWindow mainWindow;
    ostrevan::setUpMainWindow(mainWindow);
    return application.showAndRun(mainWindow);
}
