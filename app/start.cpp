#include "app/start.h"

#include "app/translation.h"
#include "backup/platformfile.h"
#include "ui/fonts.h"

#include <QApplication>

namespace ostrevan {

void beforeApplication() {
    ignoreFileSizeSignal();
    prepareFonts();
}

void withApplication(QApplication& application) {
    addProgramFaces();
    installQtChinese(application);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.ostrevan"));
}

} // namespace ostrevan
