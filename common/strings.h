#pragma once

#include <QString>
#include <QStringView>
#include <initializer_list>

// Small text helpers that the rules of both the parameters and the advice use.
namespace ostrevan {

// Fills each {} of a template with the next argument.
QString fillTemplate(QString pattern, std::initializer_list<QString> args);

// The number of characters as the user sees them counted: Unicode code points, so a character
// beyond the BMP (an emoji) counts once; an unpaired surrogate counts as one.
qsizetype characterCount(QStringView text);

// Only ASCII digits: QChar::isDigit would also take the digits of other scripts.
inline bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace ostrevan
