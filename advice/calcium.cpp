#include "advice/calcium.h"

#include "params/decimalform.h"
#include "params/numbertest.h"

#include <QByteArray>
#include <QList>
#include <cmath>

namespace ostrevan {

namespace {

bool isDecimalDigit(char32_t c) {
    return QChar::category(c) == QChar::Number_DecimalDigit;
}

bool isAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// Turns the code points into plain ASCII that strtod reads: every decimal digit of any script
// becomes its ASCII digit, and underscores go once they have been checked. Stops at the first
// code point that does not belong; the caller sees that from the position.
class Normaliser {
  public:
    explicit Normaliser(const QList<char32_t>& text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }
    QByteArray ascii() const { return ascii_; }

    bool take(char32_t c) {
        if (atEnd() || text_[pos_] != c)
            return false;
        ascii_ += char(c);
        ++pos_;
        return true;
    }

    bool takeSign() { return take(U'+') || take(U'-'); }

    // Digits, with single underscores between two of them. Answers how many digits it took.
    int takeDigits() {
        int count = 0;
        while (!atEnd()) {
            if (digitAt(pos_)) {
                ascii_ += char('0' + QChar::digitValue(text_[pos_]));
                ++count;
            } else if (!(text_[pos_] == U'_' && count > 0 && digitAt(pos_ + 1))) {
                break;
            }
            ++pos_;
        }
        return count;
    }

    // inf, infinity or nan in any letter case, when that is all that is left.
    bool takeSpecialWord() {
        QByteArray word;
        for (qsizetype i = pos_; i < text_.size(); ++i) {
            if (!isAsciiLetter(text_[i]))
                return false;
            word += char(text_[i]);
        }
        word = word.toLower();
        if (word != "inf" && word != "infinity" && word != "nan")
            return false;
        ascii_ += word;
        pos_ = text_.size();
        return true;
    }

  private:
    bool digitAt(qsizetype i) const { return i < text_.size() && isDecimalDigit(text_[i]); }

    const QList<char32_t>& text_;
    qsizetype pos_ = 0;
    QByteArray ascii_;
};

// Unicode White_Space is what QChar::isSpace tells. The information separators U+001C..U+001F,
// the zero-width space and the byte order mark are not in it, although some readers strip them too.
QList<char32_t> trimmedCodePoints(QStringView text) {
    const QList<uint> ucs4 = text.toUcs4(); // an unpaired surrogate becomes U+FFFD: no number
    QList<char32_t> points(ucs4.cbegin(), ucs4.cend());
    while (!points.isEmpty() && QChar::isSpace(points.front()))
        points.removeFirst();
    while (!points.isEmpty() && QChar::isSpace(points.back()))
        points.removeLast();
    return points;
}

} // namespace

std::optional<double> readCalcium(QStringView text) {
    const QList<char32_t> points = trimmedCodePoints(text);
    Normaliser scan(points);
    scan.takeSign();
    if (!scan.takeSpecialWord() && !takeDecimalForm(scan))
        return std::nullopt;
    return readAsciiDouble(scan.ascii());
}

std::optional<CalciumBand> calciumBand(double value) {
    if (std::isnan(value))
        return std::nullopt;
    if (value > 4.0)
        return CalciumBand::A;
    if (value > 3.0)
        return CalciumBand::B;
    if (value > 2.0)
        return CalciumBand::C;
    if (value > 1.0)
        return CalciumBand::D;
    return CalciumBand::E;
}

int phosphateKg(CalciumBand band) {
    switch (band) {
    case CalciumBand::A:
        return 0;
    case CalciumBand::B:
        return 25;
    case CalciumBand::C:
        return 50;
    case CalciumBand::D:
        return 75;
    case CalciumBand::E:
        return 100;
    }
    return 100;
}

} // namespace ostrevan
