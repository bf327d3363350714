#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace ostrevan {

// True when the text is a plain decimal number: optional sign, ASCII digits with at most one
// point, optional exponent; only blanks and tabs around it are ignored.
bool isNumber(QStringView text);

// The value of a text that passes isNumber; nullopt for any other text.
std::optional<double> numberValue(QStringView text);

// Reads ASCII decimal text as strtod does, but always in the C locale: the process locale comes
// from the environment, and a decimal-comma locale would otherwise stop at the point. Overflow
// gives +-inf. Only for text that has already been checked.
double readAsciiDouble(QByteArrayView ascii);

// The shortest text that reads back as the same double, always with a digit after the point in
// plain form (750.0), exponent form from 1e16 up and below 1e-4 (1.5e+16, 1e-05), inf, -inf, nan,
// -0.0.
QString shortestRepr(double value);

} // namespace ostrevan
