#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace ostrevan {

// Kilograms of seed per mu.
inline constexpr double seedPerMu = 15.0;

// Rounds to two decimals on the exact binary value, ties to even.
double roundToCents(double value);

// The shortest text that reads back as the same double, always with a digit after the point in
// plain form (750.0), exponent form from 1e16 up and below 1e-4 (1.5e+16), inf, -inf, nan, -0.0.
QString shortestRepr(double value);

// The amount text for an area text: nullopt when the area fails the number test.
std::optional<QString> seedAmount(QStringView areaText);

} // namespace ostrevan
