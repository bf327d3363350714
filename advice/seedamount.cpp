#include "advice/seedamount.h"

#include "params/numbertest.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace ostrevan {

namespace {

// Shortest round-trip digits of a finite value and the decimal exponent of the first digit:
// 187.5 gives "1875" and 2.
struct ShortestDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

ShortestDigits shortestDigits(double value) {
    std::array<char, 64> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::scientific)
                         .ptr;
    const std::string text(buffer.data(), end); // like -1.875e+02
    const std::size_t e = text.find('e');
    ShortestDigits result;
    result.negative = text.front() == '-';
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9')
            result.digits += c;
    result.exponent = std::stoi(text.substr(e + 1));
    return result;
}

std::string fixedForm(const ShortestDigits& value) {
    const int pointAt = value.exponent + 1; // digits before the point
    const int count = int(value.digits.size());
    if (pointAt <= 0)
        return "0." + std::string(-pointAt, '0') + value.digits;
    if (pointAt >= count)
        return value.digits + std::string(pointAt - count, '0') + ".0";
    return value.digits.substr(0, pointAt) + '.' + value.digits.substr(pointAt);
}

std::string exponentForm(const ShortestDigits& value) {
    std::string text = value.digits.substr(0, 1);
    if (value.digits.size() > 1)
        text += '.' + value.digits.substr(1);
    const int magnitude = std::abs(value.exponent);
    text += value.exponent < 0 ? "e-" : "e+";
    if (magnitude < 10)
        text += '0';
    return text + std::to_string(magnitude);
}

} // namespace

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

QString shortestRepr(double value) {
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    const ShortestDigits digits = shortestDigits(value);
    const bool plain = digits.exponent >= -4 && digits.exponent < 16;
    const std::string body = plain ? fixedForm(digits) : exponentForm(digits);
    return QString::fromLatin1(digits.negative ? '-' + body : body);
}

std::optional<QString> seedAmount(QStringView areaText) {
    const std::optional<double> area = numberValue(areaText);
    if (!area)
        return std::nullopt;
    return shortestRepr(roundToCents(*area * seedPerMu));
}

} // namespace ostrevan
