#pragma once

// A double as text that tells every double apart: seventeen significant digits, the sign written
// for zero too, "nan" for any NaN; "none" where there is no value.
#include <QString>
#include <cmath>
#include <optional>

inline QString exactText(double value) {
    if (std::isnan(value))
        return QStringLiteral("nan");
    const QString sign = std::signbit(value) ? QStringLiteral("-") : QString();
    return sign + QString::number(std::abs(value), 'g', 17);
}

inline QString exactText(std::optional<double> value) {
    return value ? exactText(*value) : QStringLiteral("none");
}
