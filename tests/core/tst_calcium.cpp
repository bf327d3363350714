#include "advice/calcium.h"

#include "core/exacttext.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace ostrevan;

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// The band's letter and its kilograms of calcium-magnesium phosphate per mu, or "none".
QString describe(std::optional<CalciumBand> band) {
    if (!band)
        return QStringLiteral("none");
    return QString(QChar(u'A' + int(*band))) + u' ' + QString::number(phosphateKg(*band));
}

double justAbove(double limit) {
    return std::nextafter(limit, infinity);
}

} // namespace

class TestCalcium : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void readCalcium_data();
    void readCalcium();
    void calciumBand_data();
    void calciumBand();
};

void TestCalcium::readCalcium_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // the value to 17 digits, or "none"

    QTest::newRow("default") << QStringLiteral("2.0") << QStringLiteral("2");
    QTest::newRow("whole number") << QStringLiteral("4") << QStringLiteral("4");
    QTest::newRow("point first") << QStringLiteral(".5") << QStringLiteral("0.5");
    QTest::newRow("point last") << QStringLiteral("5.") << QStringLiteral("5");
    QTest::newRow("signed exponent") << QStringLiteral("-2.5E-1") << QStringLiteral("-0.25");
    QTest::newRow("plus sign") << QStringLiteral("+3") << QStringLiteral("3");
    QTest::newRow("negative zero") << QStringLiteral("-0") << QStringLiteral("-0");
    QTest::newRow("blanks and line breaks around")
        << QStringLiteral(" \t\n3.5\r\n ") << QStringLiteral("3.5");
    QTest::newRow("ideographic space around")
        << QStringLiteral("\u30003.5\u3000") << QStringLiteral("3.5");
    QTest::newRow("no-break and thin spaces around")
        << QStringLiteral("\u00a0\u20093\u202f") << QStringLiteral("3");
    QTest::newRow("next line and paragraph separator around")
        << QStringLiteral("\u00853\u2029") << QStringLiteral("3");
    QTest::newRow("full-width digit") << QStringLiteral("３") << QStringLiteral("3");
    QTest::newRow("full-width digits, ASCII point")
        << QStringLiteral("３.５") << QStringLiteral("3.5");
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0663\u0664") << QStringLiteral("34");
    QTest::newRow("Devanagari digit in the exponent")
        << QStringLiteral("1e\u0968") << QStringLiteral("100");
    QTest::newRow("mathematical digits beyond the BMP")
        << QStringLiteral("\U0001D7CF\U0001D7CE") << QStringLiteral("10");
    QTest::newRow("underscore between digits") << QStringLiteral("1_0") << QStringLiteral("10");
    QTest::newRow("underscores in every part")
        << QStringLiteral("1_0.2_5e1_0") << QStringLiteral("102500000000");
    QTest::newRow("inf") << QStringLiteral("inf") << QStringLiteral("inf");
    QTest::newRow("minus infinity, mixed case")
        << QStringLiteral("-InFiNiTy") << QStringLiteral("-inf");
    QTest::newRow("nan") << QStringLiteral("nan") << QStringLiteral("nan");
    QTest::newRow("minus nan") << QStringLiteral("-NaN") << QStringLiteral("nan");
    QTest::newRow("overflow") << QStringLiteral("1e400") << QStringLiteral("inf");
    QTest::newRow("negative overflow") << QStringLiteral("-1e400") << QStringLiteral("-inf");
    QTest::newRow("underflow") << QStringLiteral("1e-400") << QStringLiteral("0");
    QTest::newRow("subnormal") << QStringLiteral("5e-324")
                               << QStringLiteral("4.9406564584124654e-324");

    QTest::newRow("empty") << QString() << QStringLiteral("none");
    QTest::newRow("white space only") << QStringLiteral(" \u3000 ") << QStringLiteral("none");
    QTest::newRow("letters") << QStringLiteral("abc") << QStringLiteral("none");
    QTest::newRow("point alone") << QStringLiteral(".") << QStringLiteral("none");
    QTest::newRow("two signs") << QStringLiteral("--3") << QStringLiteral("none");
    QTest::newRow("two underscores") << QStringLiteral("1__0") << QStringLiteral("none");
    QTest::newRow("underscore first") << QStringLiteral("_1") << QStringLiteral("none");
    QTest::newRow("underscore last") << QStringLiteral("1_") << QStringLiteral("none");
    QTest::newRow("underscore before point") << QStringLiteral("1_.5") << QStringLiteral("none");
    QTest::newRow("underscore after point") << QStringLiteral("1._5") << QStringLiteral("none");
    QTest::newRow("underscore starts exponent") << QStringLiteral("1e_5") << QStringLiteral("none");
    QTest::newRow("exponent without digits") << QStringLiteral("1e") << QStringLiteral("none");
    QTest::newRow("decimal comma") << QStringLiteral("3,5") << QStringLiteral("none");
    QTest::newRow("full-width point") << QStringLiteral("３．５") << QStringLiteral("none");
    QTest::newRow("full-width minus") << QStringLiteral("－3") << QStringLiteral("none");
    QTest::newRow("superscript two is no digit")
        << QStringLiteral("\u00b2") << QStringLiteral("none");
    QTest::newRow("circled digit is no digit")
        << QStringLiteral("\u2460") << QStringLiteral("none");
    QTest::newRow("full-width letters of inf")
        << QStringLiteral("ｉｎｆ") << QStringLiteral("none");
    QTest::newRow("word with trailing letter") << QStringLiteral("infx") << QStringLiteral("none");
    QTest::newRow("signed word twice") << QStringLiteral("+-inf") << QStringLiteral("none");
    QTest::newRow("hexadecimal") << QStringLiteral("0x1p3") << QStringLiteral("none");
    QTest::newRow("zero-width space around")
        << QStringLiteral("\u200b3\u200b") << QStringLiteral("none");
    QTest::newRow("byte order mark before") << QStringLiteral("\ufeff3") << QStringLiteral("none");
    QTest::newRow("file separator around")
        << QStringLiteral("\u001c3\u001c") << QStringLiteral("none");
    QTest::newRow("unpaired surrogate")
        << QString(QChar(char16_t(0xd835))) << QStringLiteral("none");
}

void TestCalcium::readCalcium() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(exactText(ostrevan::readCalcium(text)), expected);
}

void TestCalcium::calciumBand_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected"); // the band and its kilograms per mu, or "none"

    QTest::newRow("plus infinity needs none") << infinity << QStringLiteral("A 0");
    QTest::newRow("just above 4.0 needs none") << justAbove(4.0) << QStringLiteral("A 0");
    QTest::newRow("4.01 needs none") << 4.01 << QStringLiteral("A 0");
    QTest::newRow("limit 4.0 belongs to 25 kg") << 4.0 << QStringLiteral("B 25");
    QTest::newRow("3.5 gives 25 kg") << 3.5 << QStringLiteral("B 25");
    QTest::newRow("just above 3.0 gives 25 kg") << justAbove(3.0) << QStringLiteral("B 25");
    QTest::newRow("limit 3.0 belongs to 50 kg") << 3.0 << QStringLiteral("C 50");
    QTest::newRow("just above 2.0 gives 50 kg") << justAbove(2.0) << QStringLiteral("C 50");
    QTest::newRow("default 2.0 belongs to 75 kg") << 2.0 << QStringLiteral("D 75");
    QTest::newRow("just above 1.0 gives 75 kg") << justAbove(1.0) << QStringLiteral("D 75");
    QTest::newRow("limit 1.0 belongs to 100 kg") << 1.0 << QStringLiteral("E 100");
    QTest::newRow("zero gives 100 kg") << 0.0 << QStringLiteral("E 100");
    QTest::newRow("negative gives 100 kg") << -3.0 << QStringLiteral("E 100");
    QTest::newRow("minus infinity gives 100 kg") << -infinity << QStringLiteral("E 100");
    QTest::newRow("not a number falls in no band")
        << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("none");
}

void TestCalcium::calciumBand() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(describe(ostrevan::calciumBand(value)), expected);
}

QTEST_GUILESS_MAIN(TestCalcium)
#include "tst_calcium.moc"
