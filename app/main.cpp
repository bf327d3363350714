#include "app/mainwindow.h"
#include "app/start.h"
#include "app/workfolder.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    ostrevan::enterWorkFolder();
    ostrevan::beforeApplication();
    // The program reads no command line: Qt is handed the program name only.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    ostrevan::withApplication(application);
    QMainWindow mainWindow;
    ostrevan::setUpMainWindow(mainWindow);
    mainWindow.show();
    return application.exec();
}
