// The program's own start, as its entry does it, ended at the first painted frame.
#include "probe.h"

#include "app/mainwindow.h"
#include "app/start.h"

#include <QMainWindow>

int main(int argc, char** argv) {
    using namespace ostrevan::bench;
    mark("main");
    ostrevan::beforeApplication();
    FirstPaintApplication application(argc, argv);
    ostrevan::withApplication(application);
    mark("application");
    QMainWindow mainWindow;
    ostrevan::setUpMainWindow(mainWindow);
    return application.showAndRun(mainWindow);
}
