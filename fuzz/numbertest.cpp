// Any text through the number test of the entry checks and the area reading.
//
// Expected: isNumber agrees with the rule written out as a regular expression (an optional sign,
// ASCII digits with at most one point, an optional exponent, blanks and tabs around); a number's
// value is what strtod reads in the C locale and what the wider calcium reader finds in the same
// text; the seed amount exists exactly for numbers.
#include "params/numbertest.h"
#include "advice/calcium.h"
#include "advice/seedamount.h"
#include "fuzz/inputs.h"

#include <cstring>
#include <locale.h> // newlocale (POSIX): the fuzzer runs on Linux only
#include <regex>
#include <stdlib.h> // strtod_l
#include <string>

using namespace ostrevan;

namespace {

// Any unit beyond ASCII becomes a byte that the expression matches nowhere.
std::string narrowed(const QString& text) {
    std::string out;
    for (QChar c : text)
        out += c.unicode() < 0x80 ? char(c.unicode()) : '\x80';
    return out;
}

bool matchesRule(const QString& text) {
    static const std::regex rule(
        R"([ \t]*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?[ \t]*)");
    const std::string narrow = narrowed(text);
    return std::regex_match(narrow, rule);
}

bool sameValue(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void check(const QString& text) {
    const bool number = isNumber(text);
    fuzz::expect(number == matchesRule(text), "isNumber follows the rule", text);
    fuzz::expect(seedAmount(text).has_value() == number, "a seed amount for numbers only", text);
    if (!number)
        return;
    const std::optional<double> value = numberValue(text);
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string narrow = narrowed(text);
    fuzz::expect(value && sameValue(*value, strtod_l(narrow.c_str(), nullptr, cLocale)),
                 "the value is what strtod reads", text);
    const std::optional<double> calcium = readCalcium(text);
    fuzz::expect(value && calcium && sameValue(*value, *calcium),
                 "the calcium reader reads a number alike", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The expression matcher recurses per character: longer texts tell nothing new.
    if (size > 512)
        return 0;
    check(fuzz::utf8Text(data, size));
    check(fuzz::utf16Text(data, size));
    return 0;
}
