#include "params/numbertest.h"

#include "core/exacttext.h"

#include <QTest>
#include <clocale>
#include <limits>

using namespace ostrevan;

class TestNumberTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase();
    void isNumber_data();
    void isNumber();
    void numberValue_data();
    void numberValue();
    void shortestRepr_data();
    void shortestRepr();
    void rowsReadUnderDecimalCommaLocale();

  private:
    bool decimalComma_ = false;
};

// Reading must not follow the process locale: where a decimal-comma locale is installed, the
// values below are read under it.
void TestNumberTest::initTestCase() {
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            qInfo("numbers read under %s", name);
            decimalComma_ = true;
            return;
        }
    }
}

void TestNumberTest::isNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    QTest::newRow("whole number") << QStringLiteral("7") << true;
    QTest::newRow("blanks around") << QStringLiteral("  7   ") << true;
    QTest::newRow("tabs around") << QStringLiteral("\t7\t") << true;
    QTest::newRow("exponent") << QStringLiteral("1e3") << true;
    QTest::newRow("capital exponent with sign") << QStringLiteral("1E-3") << true;
    QTest::newRow("point first") << QStringLiteral(".5") << true;
    QTest::newRow("point last") << QStringLiteral("5.") << true;
    QTest::newRow("minus") << QStringLiteral("-12") << true;
    QTest::newRow("plus") << QStringLiteral("+12") << true;
    QTest::newRow("trailing zero kept") << QStringLiteral("2.0") << true;
    QTest::newRow("every part at once") << QStringLiteral("+.5e-3") << true;
    QTest::newRow("huge exponent") << QStringLiteral("1e99999") << true;

    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blanks only") << QStringLiteral("   ") << false;
    QTest::newRow("point alone") << QStringLiteral(".") << false;
    QTest::newRow("sign alone") << QStringLiteral("-") << false;
    QTest::newRow("sign and point") << QStringLiteral("-.") << false;
    QTest::newRow("letter after") << QStringLiteral("7a") << false;
    QTest::newRow("exponent without digits") << QStringLiteral("1e") << false;
    QTest::newRow("exponent sign without digits") << QStringLiteral("1e+") << false;
    QTest::newRow("exponent without mantissa") << QStringLiteral("e3") << false;
    QTest::newRow("point in exponent") << QStringLiteral("1e3.5") << false;
    QTest::newRow("two points") << QStringLiteral("1.2.3") << false;
    QTest::newRow("decimal comma") << QStringLiteral("1,5") << false;
    QTest::newRow("two signs") << QStringLiteral("--1") << false;
    QTest::newRow("blank inside") << QStringLiteral("1 000") << false;
    QTest::newRow("blank after sign") << QStringLiteral("- 1") << false;
    QTest::newRow("sum") << QStringLiteral("1+1") << false;
    QTest::newRow("inf") << QStringLiteral("inf") << false;
    QTest::newRow("nan") << QStringLiteral("nan") << false;
    QTest::newRow("hexadecimal") << QStringLiteral("0x10") << false;
    QTest::newRow("underscore between digits") << QStringLiteral("1_0") << false;
    QTest::newRow("full-width digit") << QStringLiteral("３") << false;
    QTest::newRow("Arabic-Indic digit") << QStringLiteral("\u0663") << false;
    QTest::newRow("full-width point") << QStringLiteral("1．5") << false;
    QTest::newRow("newline around") << QStringLiteral("\n7\n") << false;
    QTest::newRow("carriage return after") << QStringLiteral("7\r") << false;
    QTest::newRow("no-break space around") << QStringLiteral("\u00a07\u00a0") << false;
    QTest::newRow("ideographic space around") << QStringLiteral("\u30007\u3000") << false;
    QTest::newRow("NUL after") << QStringLiteral("7") + QChar(u'\0') << false;
}

void TestNumberTest::isNumber() {
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(ostrevan::isNumber(text), expected);
}

void TestNumberTest::numberValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // the value to 17 digits, or "none"

    QTest::newRow("blanks and tabs set aside")
        << QStringLiteral(" \t2.5\t ") << QStringLiteral("2.5");
    QTest::newRow("point last") << QStringLiteral("5.") << QStringLiteral("5");
    QTest::newRow("exponent") << QStringLiteral("-1.5E2") << QStringLiteral("-150");
    QTest::newRow("negative zero") << QStringLiteral("-0") << QStringLiteral("-0");
    QTest::newRow("overflow") << QStringLiteral("1e999") << QStringLiteral("inf");
    QTest::newRow("underflow") << QStringLiteral("-1e-999") << QStringLiteral("-0");
    QTest::newRow("plus sign") << QStringLiteral("+.5") << QStringLiteral("0.5");
    QTest::newRow("largest double")
        << QStringLiteral("1.7976931348623157e308") << QStringLiteral("1.7976931348623157e+308");
    QTest::newRow("rounds up past the largest double")
        << QStringLiteral("1.7976931348623159e308") << QStringLiteral("inf");
    QTest::newRow("leading zeros do not make an overflow")
        << QStringLiteral("0.000001e310") << QStringLiteral("9.9999999999999994e+303");
    QTest::newRow("many digits over a tiny exponent")
        << QStringLiteral("100000000000000000000e-343")
        << QStringLiteral("9.8813129168249309e-324");
    QTest::newRow("smallest subnormal")
        << QStringLiteral("4.9e-324") << QStringLiteral("4.9406564584124654e-324");
    QTest::newRow("below half the smallest subnormal")
        << QStringLiteral("2e-324") << QStringLiteral("0");
    // Beyond a double's range the mantissa's leading zeros and the exponent decide together.
    QTest::newRow("2,400 zeros after the point bring 1e1999 below the smallest subnormal")
        << QStringLiteral("0.") + QString(2400, u'0') + QStringLiteral("1e1999")
        << QStringLiteral("0");
    QTest::newRow("400 zeros after the point leave 1e1000 beyond the largest double")
        << QStringLiteral("0.") + QString(400, u'0') + QStringLiteral("1e1000")
        << QStringLiteral("inf");
    QTest::newRow("exponent beyond any integer")
        << QStringLiteral("-1e99999999999999999999999") << QStringLiteral("-inf");
    QTest::newRow("not a number") << QStringLiteral("1,5") << QStringLiteral("none");
}

void TestNumberTest::numberValue() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(exactText(ostrevan::numberValue(text)), expected);
}

void TestNumberTest::shortestRepr_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("whole number gets .0") << 750.0 << QStringLiteral("750.0");
    QTest::newRow("fraction") << 187.5 << QStringLiteral("187.5");
    QTest::newRow("negative") << -75.0 << QStringLiteral("-75.0");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0.0");
    QTest::newRow("negative zero") << -0.0 << QStringLiteral("-0.0");
    QTest::newRow("cent") << 0.01 << QStringLiteral("0.01");
    QTest::newRow("shortest digits, not the exact value") << 0.1 << QStringLiteral("0.1");
    QTest::newRow("1e-4 still plain") << 0.0001 << QStringLiteral("0.0001");
    QTest::newRow("below 1e-4 in exponent form") << 0.000012345 << QStringLiteral("1.2345e-05");
    QTest::newRow("just below 1e16 still plain")
        << 9999999999999998.0 << QStringLiteral("9999999999999998.0");
    QTest::newRow("1e16 in exponent form") << 1e16 << QStringLiteral("1e+16");
    QTest::newRow("one digit past 1e16")
        << 1.0000000000000002e16 << QStringLiteral("1.0000000000000002e+16");
    QTest::newRow("several digits") << 1.5e16 << QStringLiteral("1.5e+16");
    QTest::newRow("three exponent digits") << 1e300 << QStringLiteral("1e+300");
    QTest::newRow("negative exponent form") << -2.5e-7 << QStringLiteral("-2.5e-07");
    QTest::newRow("smallest subnormal") << 5e-324 << QStringLiteral("5e-324");
    QTest::newRow("seventeen digits")
        << 0.30000000000000004 << QStringLiteral("0.30000000000000004");
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QStringLiteral("inf");
    QTest::newRow("minus infinity")
        << -std::numeric_limits<double>::infinity() << QStringLiteral("-inf");
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("nan");
}

void TestNumberTest::shortestRepr() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(ostrevan::shortestRepr(value), expected);
}

// Without a decimal-comma locale the rows above say nothing of the locale; this row says so by
// skipping (scripts/setup.sh --tests makes de_DE.UTF-8).
void TestNumberTest::rowsReadUnderDecimalCommaLocale() {
    if (!decimalComma_)
        QSKIP("no decimal-comma locale installed: the rows were read under the C locale");
    QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(","));
}

QTEST_GUILESS_MAIN(TestNumberTest)
#include "tst_numbertest.moc"
