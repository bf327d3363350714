#include "advice/seedamount.h"

#include "params/numbertest.h"

#include <array>
#include <charconv>
#include <cmath>

namespace ostrevan {

double roundToCents(double value) {
    if (!std::isfinite(value))
        return value;
    // Printing with two decimals rounds the exact binary value, ties to even; 1.8e308 in fixed
    // notation needs a little over 300 characters.
    std::array<char, 512> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::fixed, 2)
                         .ptr;
    double rounded = value;
    std::from_chars(buffer.data(), end, rounded);
    return rounded;
}

std::optional<QString> seedAmount(QStringView areaText) {
    const std::optional<double> area = numberValue(areaText);
    if (!area)
        return std::nullopt;
    return shortestRepr(roundToCents(*area * seedPerMu));
}

} // namespace ostrevan
