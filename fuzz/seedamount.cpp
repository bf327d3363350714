// Any double through the seed-amount formatting, and any text through the seed amount.
//
// Expected: shortestRepr gives text that reads back as the same double (the sign of zero
// included), in plain form from 1e-4 up to below 1e16 and in exponent form outside, with no more
// digits than the shortest "%.Ne" that reads back; roundToCents rounds like printf's "%.2f"; the
// seed amount of a number reads back as its area times 15 rounded to cents.
#include "advice/seedamount.h"
#include "fuzz/inputs.h"
#include "params/numbertest.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <regex>

using namespace ostrevan;

namespace {

bool sameDouble(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

double readBack(const QString& text) {
    return readAsciiDouble(text.toLatin1());
}

// The fewest significant digits with which printf writes the value so that it reads back.
int fewestPrintfDigits(double value) {
    std::array<char, 64> buffer{};
    for (int digits = 1; digits < 17; ++digits) {
        std::snprintf(buffer.data(), buffer.size(), "%.*e", digits - 1, value);
        if (sameDouble(readAsciiDouble(buffer.data()), value))
            return digits;
    }
    return 17;
}

int significantDigits(const QString& text) {
    const QString mantissa = text.section(u'e', 0, 0);
    QString digits;
    for (QChar c : mantissa) {
        if (c.isDigit())
            digits += c;
    }
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    return int(digits.size());
}

void checkRepr(double value) {
    const QString text = shortestRepr(value);
    if (std::isnan(value)) {
        fuzz::expect(text == QStringLiteral("nan"), "NaN shows as nan", text);
        return;
    }
    if (std::isinf(value)) {
        fuzz::expect(text == (value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf")),
                     "infinity shows as inf", text);
        return;
    }
    fuzz::expect(sameDouble(readBack(text), value), "the text reads back as the same double", text);
    static const std::regex plain(R"(-?[0-9]+\.[0-9]+)");
    static const std::regex exponent(R"(-?[0-9](\.[0-9]+)?e[+-][0-9]{2,3})");
    const double magnitude = std::fabs(value);
    const bool wantPlain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e16);
    const std::string ascii = text.toStdString();
    fuzz::expect(std::regex_match(ascii, wantPlain ? plain : exponent), "plain or exponent form",
                 text);
    fuzz::expect(significantDigits(text) <= fewestPrintfDigits(value), "no more digits than needed",
                 text);
}

void checkCents(double value) {
    if (!std::isfinite(value))
        return;
    std::array<char, 512> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.2f", value);
    const double expected = readAsciiDouble(buffer.data());
    fuzz::expect(sameDouble(roundToCents(value), expected), "rounds to cents like %.2f",
                 QString::fromLatin1(buffer.data()));
}

void checkAmount(const QString& area) {
    const std::optional<QString> amount = seedAmount(area);
    const std::optional<double> value = numberValue(area);
    fuzz::expect(amount.has_value() == value.has_value(), "an amount for numbers only", area);
    if (!amount)
        return;
    const double expected = roundToCents(*value * seedPerMu);
    const double shown = readBack(*amount);
    fuzz::expect(sameDouble(shown, expected) || (std::isnan(shown) && std::isnan(expected)),
                 "the amount reads back as area times 15 in cents", area + u' ' + *amount);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        checkRepr(value);
        checkCents(value);
    }
    checkAmount(fuzz::utf8Text(data, size));
    return 0;
}
