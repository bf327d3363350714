#include "params/numbertest.h"

#include "common/strings.h"
#include "params/decimalform.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace ostrevan {

namespace {

bool isBlankOrTab(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView trimBlanksAndTabs(QStringView text) {
    while (!text.isEmpty() && isBlankOrTab(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlankOrTab(text.back()))
        text.chop(1);
    return text;
}

// Walks the text once from left to right; each step takes what it accepts.
class Scanner {
  public:
    explicit Scanner(QStringView text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }

    bool take(char16_t c) {
        if (atEnd() || text_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }

    bool takeSign() { return take(u'+') || take(u'-'); }

    int takeDigits() {
        int count = 0;
        while (!atEnd() && isAsciiDigit(text_[pos_])) {
            ++pos_;
            ++count;
        }
        return count;
    }

  private:
    QStringView text_;
    qsizetype pos_ = 0;
};

// The power of ten of the first significant digit of a checked decimal text ("0.05e3" gives 1),
// saturated far beyond the range of a double. Only its sign is needed: it tells an overflow from
// an underflow when the text cannot be held in a double.
long long decimalMagnitude(QByteArrayView text) {
    constexpr long long saturation = 1'000'000'000;
    qsizetype integerDigits = -1, digitsBefore = 0, firstSignificant = -1, i = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            integerDigits = digitsBefore;
            continue;
        }
        if (text[i] != '0' && firstSignificant < 0)
            firstSignificant = digitsBefore;
        ++digitsBefore;
    }
    if (integerDigits < 0)
        integerDigits = digitsBefore;
    long long exponent = 0;
    bool negativeExponent = false;
    for (++i; i < text.size(); ++i) {
        if (text[i] == '-')
            negativeExponent = true;
        else if (text[i] >= '0' && text[i] <= '9')
            exponent = std::min(saturation, exponent * 10 + (text[i] - '0'));
    }
    const long long mantissa = integerDigits - 1 - std::max<qsizetype>(firstSignificant, 0);
    return mantissa + (negativeExponent ? -exponent : exponent);
}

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

bool isNumber(QStringView text) {
    Scanner scan(trimBlanksAndTabs(text));
    scan.takeSign();
    return takeDecimalForm(scan);
}

std::optional<double> numberValue(QStringView text) {
    if (!isNumber(text))
        return std::nullopt;
    return readAsciiDouble(trimBlanksAndTabs(text).toLatin1());
}

// std::from_chars reads in the C locale whatever the process locale is, on every platform. It
// refuses a leading "+" and reports a value out of range without giving one: such a value becomes
// an infinity when it is too large and a zero when it is too small, as strtod gives.
double readAsciiDouble(QByteArrayView ascii) {
    bool negative = false;
    if (!ascii.isEmpty() && (ascii.front() == '+' || ascii.front() == '-')) {
        negative = ascii.front() == '-';
        ascii = ascii.sliced(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error == std::errc::result_out_of_range)
        value = decimalMagnitude(ascii) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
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

} // namespace ostrevan
