#include "app/mainwindow.h"
#include "app/translation.h"
#include "params/workfolder.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
#ifdef _WIN32
    ostrevan::enterWorkFolder();
#endif
    // The program reads no command line: Qt is handed the program name only.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    ostrevan::installQtChinese(application);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.ostrevan"));
    QMainWindow mainWindow;
    ostrevan::setUpMainWindow(mainWindow);
    mainWindow.show();
    return application.exec();
}
