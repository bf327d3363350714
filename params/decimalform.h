#pragma once

namespace ostrevan {

// The shape shared by the number test and the calcium reading: digits with at most one point, at
// least one digit in all, then an optional exponent (e or E, an optional sign, digits), and
// nothing after. What counts as a digit is the scanner's to say.
template <class Scanner> bool takeDecimalForm(Scanner& scan) {
    int mantissaDigits = scan.takeDigits();
    if (scan.take(u'.'))
        mantissaDigits += scan.takeDigits();
    if (mantissaDigits == 0)
        return false;
    if (scan.take(u'e') || scan.take(u'E')) {
        scan.takeSign();
        if (scan.takeDigits() == 0)
            return false;
    }
    return scan.atEnd();
}

} // namespace ostrevan
