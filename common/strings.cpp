#include "common/strings.h"

#include <QList>

namespace ostrevan {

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

qsizetype characterCount(QStringView text) {
    return text.toUcs4().size(); // a surrogate pair is one code point, an unpaired one counts too
}

} // namespace ostrevan
