#include "params/numbertest.h"

#include "params/decimalform.h"

#include <QByteArray>
#include <locale.h> // newlocale, locale_t (POSIX)
#include <stdlib.h> // strtod_l

namespace ostrevan {

namespace {

bool isBlankOrTab(QChar c) {
    return c == u' ' || c == u'\t';
}

// Only ASCII digits: QChar::isDigit would also take the digits of other scripts.
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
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

double readAsciiDouble(QByteArrayView ascii) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const QByteArray terminated = ascii.toByteArray(); // strtod_l needs the closing NUL
    return strtod_l(terminated.constData(), nullptr, cLocale);
}

} // namespace ostrevan
