/*
 * Runs the cent rounding, and the seed amount worked out from an area text, over tables of named
 * rows. QtTest calls a _data slot first and then the slot it is named after once for each row, so
 * column names and types must agree between the two. Doubles are compared through exactText,
 * because QCOMPARE on two doubles accepts nearly equal values and takes 0.0 and -0.0 as the same.
 */
#include "advice/seedamount.h"

#include "core/exacttext.h"

#include <QTest>
#include <limits>

using namespace ostrevan;

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

} // namespace

class TestSeedAmount : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void roundToCents_data();
    void roundToCents();
    void seedAmount_data();
    void seedAmount();
};

void TestSeedAmount::roundToCents_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");

    QTest::newRow("already whole") << 750.0 << 750.0;
    QTest::newRow("down") << 15.014 << 15.01;
    QTest::newRow("up") << 15.016 << 15.02;
    // 0.125 is exact in binary and lies midway between 0.12 and 0.13, 0.375 midway between 0.37
    // and 0.38. Rounding ties up would fail the first row, rounding them down the second.
    QTest::newRow("exact tie to even, down") << 0.125 << 0.12;
    QTest::newRow("exact tie to even, up") << 0.375 << 0.38;
    QTest::newRow("negative exact tie to even") << -0.125 << -0.12;
    // The stored 2.675 is slightly less than written, so 2.67 is right. Multiplying by 100 first
    // would give exactly 267.5, a false tie that goes to 2.68.
    QTest::newRow("2.675 lies below the tie in binary") << 2.675 << 2.67;
    QTest::newRow("1.005 lies below the tie in binary") << 1.005 << 1.0;
    QTest::newRow("0.0015 rounds to zero") << 0.0015 << 0.0;
    QTest::newRow("small negative keeps its sign") << -0.0015 << -0.0;
    QTest::newRow("up past a whole number") << 9.999 << 10.0;
    QTest::newRow("beyond cents already") << 1.5e16 << 1.5e16;
    QTest::newRow("largest double")
        << std::numeric_limits<double>::max() << std::numeric_limits<double>::max();
    QTest::newRow("infinity passes") << infinity << infinity;
    QTest::newRow("minus infinity passes") << -infinity << -infinity;
    QTest::newRow("nan passes") << std::numeric_limits<double>::quiet_NaN()
                                << std::numeric_limits<double>::quiet_NaN();
}

void TestSeedAmount::roundToCents() {
    QFETCH(double, value);
    QFETCH(double, expected);
    // The slot hides the free function of the same name, so the call needs the namespace.
    QCOMPARE(exactText(ostrevan::roundToCents(value)), exactText(expected));
}

void TestSeedAmount::seedAmount_data() {
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("expected"); // "none" when the area is not a number

    QTest::newRow("default 50 mu") << QStringLiteral("50") << QStringLiteral("750.0");
    QTest::newRow("12.5 mu") << QStringLiteral("12.5") << QStringLiteral("187.5");
    QTest::newRow("3 mu") << QStringLiteral("3") << QStringLiteral("45.0");
    QTest::newRow("blanks around") << QStringLiteral(" 7 ") << QStringLiteral("105.0");
    QTest::newRow("negative area") << QStringLiteral("-5") << QStringLiteral("-75.0");
    QTest::newRow("minus zero") << QStringLiteral("-0") << QStringLiteral("-0.0");
    QTest::newRow("0.0001 mu rounds to nothing")
        << QStringLiteral("0.0001") << QStringLiteral("0.0");
    QTest::newRow("-0.0001 mu keeps the sign")
        << QStringLiteral("-0.0001") << QStringLiteral("-0.0");
    QTest::newRow("1.001 times 15 is 15.014999999999998792 in binary, below the tie")
        << QStringLiteral("1.001") << QStringLiteral("15.01");
    // Above 2^53 doubles are 2 apart: the product 9999999999999997.5 is stored as
    // 9999999999999998. The next area is stored as 666666666666666.625, and its product
    // 9999999999999999.375 goes to 1e16.
    QTest::newRow("just below 1e16 stays plain")
        << QStringLiteral("666666666666666.5") << QStringLiteral("9999999999999998.0");
    QTest::newRow("product rounds to exactly 1e16")
        << QStringLiteral("666666666666666.6") << QStringLiteral("1e+16");
    QTest::newRow("product just past 1e16")
        << QStringLiteral("666666666666666.8") << QStringLiteral("1.0000000000000002e+16");
    QTest::newRow("1e15 mu") << QStringLiteral("1e15") << QStringLiteral("1.5e+16");
    QTest::newRow("product overflows") << QStringLiteral("1e308") << QStringLiteral("inf");
    QTest::newRow("negative product overflows")
        << QStringLiteral("-1e308") << QStringLiteral("-inf");
    QTest::newRow("letters") << QStringLiteral("abc") << QStringLiteral("none");
    QTest::newRow("empty") << QString() << QStringLiteral("none");
    QTest::newRow("full-width digit") << QStringLiteral("５") << QStringLiteral("none");
    QTest::newRow("inf is not an area") << QStringLiteral("inf") << QStringLiteral("none");
}

void TestSeedAmount::seedAmount() {
    QFETCH(QString, area);
    QFETCH(QString, expected);
    QCOMPARE(ostrevan::seedAmount(area).value_or(QStringLiteral("none")), expected);
}

QTEST_GUILESS_MAIN(TestSeedAmount)
#include "tst_seedamount.moc"
