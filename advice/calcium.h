#pragma once

#include <QStringView>
#include <optional>

namespace ostrevan {

// Reads the exchangeable calcium the way a general decimal reader does: Unicode white space
// trimmed at both ends, any Unicode decimal digit, single underscores between digits,
// inf/infinity/nan in any case. nullopt when the text is not a number in that wider sense.
std::optional<double> readCalcium(QStringView text);

enum class CalciumBand { A, B, C, D, E };

// The first band that holds the value, limits belonging to the band below; nullopt for NaN.
std::optional<CalciumBand> calciumBand(double value);

// Kilograms of calcium-magnesium phosphate per mu for the band; 0 for band A.
int phosphateKg(CalciumBand band);

} // namespace ostrevan
