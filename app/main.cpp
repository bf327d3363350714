#include "app/mainwindow.h"
#include "app/translation.h"
#include "backup/platformfile.h"
#include "app/workfolder.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    ostrevan::ignoreFileSizeSignal();
    ostrevan::enterWorkFolder();
    // The program reads no command line: Qt is handed the program name only.
    int qtArgc = argc > 0 ? 1 : 0;
    ostrevan::prepareFonts();
    QApplication application(qtArgc, argv);
    ostrevan::addProgramFaces();
    ostrevan::installQtChinese(application);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.ostrevan"));
    QMainWindow mainWindow;
    ostrevan::setUpMainWindow(mainWindow);
    mainWindow.show();
    return application.exec();
}
