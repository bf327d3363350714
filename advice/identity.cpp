#include "advice/identity.h"

#include "advice/texts.h"

namespace ostrevan {

// Defined together, in this order, so that abouttext is formatted after app_name exists.
const QString app_name = QStringLiteral("Ostrevan");
const int 证书号 = 2026041;
const QString abouttext = fillTemplate(texts::aboutTemplate(), {app_name, QString::number(证书号)});

QString fillTemplate(QString pattern, std::initializer_list<QString> args) {
    qsizetype from = 0;
    for (const QString& arg : args) {
        const qsizetype at = pattern.indexOf(u"{}", from);
        if (at < 0)
            break;
        pattern.replace(at, 2, arg);
        from = at + arg.size();
    }
    return pattern;
}

} // namespace ostrevan
