#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace ostrevan {

// Kilograms of seed per mu.
inline constexpr double seedPerMu = 15.0;

// Rounds to two decimals on the exact binary value, ties to even.
double roundToCents(double value);

// The amount text for an area text: nullopt when the area fails the number test.
std::optional<QString> seedAmount(QStringView areaText);

} // namespace ostrevan
