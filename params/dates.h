#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace ostrevan {

// "{year}-03-01" for the year of today.
QString defaultSowingDate(QDate today);

// Strict YYYY-MM-DD: ten characters, ASCII digits, year not 0000, a real Gregorian day.
std::optional<QDate> readIsoDate(QStringView text);

struct DateSteps {
    QString sowingDate; // the sowing date after the default has been filled in
    QString growthDays; // signed whole days in plain decimal; empty when the date cannot be read
};

// The start-up date steps: a sowing date shorter than two characters becomes 1 March of this
// year, then the growth days are today minus the sowing date.
DateSteps runDateSteps(const QString& sowingDate, QDate today);

} // namespace ostrevan
