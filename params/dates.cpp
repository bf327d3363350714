#include "params/dates.h"

#include "common/strings.h"

#include <QList>

namespace ostrevan {

namespace {

// The value of a run of ASCII digits, or -1 when any of them is not one.
int readDigits(QStringView digits) {
    int value = 0;
    for (QChar c : digits) {
        if (!isAsciiDigit(c))
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

QString defaultSowingDate(QDate today) {
    return QString::number(today.year()) + QStringLiteral("-03-01");
}

std::optional<QDate> readIsoDate(QStringView text) {
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const int year = readDigits(text.sliced(0, 4));
    const int month = readDigits(text.sliced(5, 2));
    const int day = readDigits(text.sliced(8, 2));
    if (year <= 0 || month < 0 || day < 0)
        return std::nullopt; // year 0000 does not exist; a negative value means a non-digit
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

DateSteps runDateSteps(const QString& sowingDate, QDate today) {
    DateSteps steps{sowingDate, QString()};
    if (characterCount(steps.sowingDate) < 2)
        steps.sowingDate = defaultSowingDate(today);
    // A date that cannot be read stays as the user wrote it; only the day count is left empty.
    if (const auto sowing = readIsoDate(steps.sowingDate))
        steps.growthDays = QString::number(sowing->daysTo(today));
    return steps;
}

} // namespace ostrevan
