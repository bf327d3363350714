#include "app/translation.h"

#include "ui/fonts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ostrevan {

bool installQtChinese(QApplication& application) {
    QApplication::setFont(interfaceFont(QApplication::font()));
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace ostrevan
