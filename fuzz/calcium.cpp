// Any text through the calcium reading of the fertiliser topic.
//
// Expected: nothing crashes; white space of any kind around the text changes nothing; ASCII digits
// and full-width digits read alike; a value always falls into a band unless it is NaN, and the
// fertiliser topic answers for every text.
#include "advice/calcium.h"
#include "advice/topics.h"
#include "fuzz/inputs.h"

#include <cmath>
#include <cstring>

using namespace ostrevan;

namespace {

bool sameReading(const std::optional<double>& a, const std::optional<double>& b) {
    if (!a || !b)
        return a.has_value() == b.has_value();
    if (std::isnan(*a) || std::isnan(*b))
        return std::isnan(*a) && std::isnan(*b);
    return std::memcmp(&*a, &*b, sizeof(double)) == 0;
}

QString fullWidthDigits(QString text) {
    for (QChar& c : text) {
        if (c >= u'0' && c <= u'9')
            c = QChar(char16_t(u'０' + (c.unicode() - u'0')));
    }
    return text;
}

QString describe(const QString& text, const std::optional<double>& value) {
    const QString shown = value ? QString::number(*value, 'g', 17) : QStringLiteral("nothing");
    return text + QStringLiteral(" -> ") + shown;
}

void check(const QString& text) {
    const std::optional<double> value = readCalcium(text);
    const QString padded = QStringLiteral("\u3000 \u00a0") + text + QStringLiteral("\t\u2029\n");
    fuzz::expect(sameReading(readCalcium(padded), value), "white space around changes nothing",
                 describe(text, value));
    fuzz::expect(sameReading(readCalcium(fullWidthDigits(text)), value),
                 "full-width digits read like ASCII ones", describe(text, value));
    if (value)
        fuzz::expect(calciumBand(*value).has_value() != std::isnan(*value),
                     "every value but NaN has a band", describe(text, value));
    fertiliserAdvice(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    check(fuzz::utf8Text(data, size));
    check(fuzz::utf16Text(data, size));
    return 0;
}
