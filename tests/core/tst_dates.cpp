#include "params/dates.h"

#include <QTest>

using namespace ostrevan;

class TestDates : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void readIsoDate_data();
    void readIsoDate();
    void runDateSteps_data();
    void runDateSteps();
};

void TestDates::readIsoDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected"); // an invalid date when the text is refused

    QTest::newRow("ordinary") << QStringLiteral("2020-03-01") << QDate(2020, 3, 1);
    QTest::newRow("first year") << QStringLiteral("0001-01-01") << QDate(1, 1, 1);
    QTest::newRow("last day") << QStringLiteral("9999-12-31") << QDate(9999, 12, 31);
    QTest::newRow("leap day in leap year") << QStringLiteral("2024-02-29") << QDate(2024, 2, 29);
    QTest::newRow("leap day in 2000") << QStringLiteral("2000-02-29") << QDate(2000, 2, 29);

    QTest::newRow("leap day in common year") << QStringLiteral("2021-02-29") << QDate();
    QTest::newRow("leap day in 1900") << QStringLiteral("1900-02-29") << QDate();
    QTest::newRow("31 April") << QStringLiteral("2020-04-31") << QDate();
    QTest::newRow("year 0000") << QStringLiteral("0000-03-01") << QDate();
    QTest::newRow("month 13") << QStringLiteral("2020-13-01") << QDate();
    QTest::newRow("month 00") << QStringLiteral("2020-00-01") << QDate();
    QTest::newRow("day 00") << QStringLiteral("2020-03-00") << QDate();
    QTest::newRow("day 32") << QStringLiteral("2020-01-32") << QDate();
    QTest::newRow("slashes") << QStringLiteral("2020/03/01") << QDate();
    QTest::newRow("short parts") << QStringLiteral("2020-3-1") << QDate();
    QTest::newRow("blank for a zero") << QStringLiteral("2020-03- 1") << QDate();
    QTest::newRow("sign in the month") << QStringLiteral("2020-+3-01") << QDate();
    QTest::newRow("full-width digits") << QStringLiteral("２０２０-０３-０１") << QDate();
    QTest::newRow("Arabic-Indic digit")
        << QStringLiteral("2020-03-0") + QChar(char16_t(0x0661)) << QDate();
    QTest::newRow("day and month swapped") << QStringLiteral("01-03-2020") << QDate();
    QTest::newRow("time after it") << QStringLiteral("2020-03-01T00:00") << QDate();
    QTest::newRow("blank before") << QStringLiteral(" 2020-03-01") << QDate();
    QTest::newRow("empty") << QString() << QDate();
}

void TestDates::readIsoDate() {
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QCOMPARE(ostrevan::readIsoDate(text).value_or(QDate()), expected);
}

void TestDates::runDateSteps_data() {
    QTest::addColumn<QString>("sowingDate");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("expectedSowingDate");
    QTest::addColumn<QString>("expectedGrowthDays");

    const QDate may10(2023, 5, 10);
    QTest::newRow("sown today") << QStringLiteral("2023-05-10") << may10
                                << QStringLiteral("2023-05-10") << QStringLiteral("0");
    QTest::newRow("sown yesterday") << QStringLiteral("2023-05-09") << may10
                                    << QStringLiteral("2023-05-09") << QStringLiteral("1");
    QTest::newRow("sown tomorrow") << QStringLiteral("2023-05-11") << may10
                                   << QStringLiteral("2023-05-11") << QStringLiteral("-1");
    QTest::newRow("sown on the default date")
        << QStringLiteral("2023-03-01") << may10 << QStringLiteral("2023-03-01")
        << QStringLiteral("70");
    QTest::newRow("sown years ago") << QStringLiteral("2020-03-01") << may10
                                    << QStringLiteral("2020-03-01") << QStringLiteral("1165");
    QTest::newRow("across a leap day") << QStringLiteral("2024-02-28") << QDate(2024, 3, 1)
                                       << QStringLiteral("2024-02-28") << QStringLiteral("2");
    QTest::newRow("sown on a leap day") << QStringLiteral("2024-02-29") << QDate(2024, 3, 1)
                                        << QStringLiteral("2024-02-29") << QStringLiteral("1");

    QTest::newRow("empty on 15 January becomes 1 March ahead")
        << QString() << QDate(2021, 1, 15) << QStringLiteral("2021-03-01") << QStringLiteral("-45");
    QTest::newRow("empty in a leap year counts 29 February")
        << QString() << QDate(2024, 1, 15) << QStringLiteral("2024-03-01") << QStringLiteral("-46");
    QTest::newRow("empty on 1 March")
        << QString() << QDate(2021, 3, 1) << QStringLiteral("2021-03-01") << QStringLiteral("0");
    QTest::newRow("one character replaced")
        << QStringLiteral("x") << may10 << QStringLiteral("2023-03-01") << QStringLiteral("70");
    QTest::newRow("one emoji is one character, replaced")
        << QStringLiteral("\U0001F95C") << may10 << QStringLiteral("2023-03-01")
        << QStringLiteral("70");
    QTest::newRow("two characters kept")
        << QStringLiteral("ab") << may10 << QStringLiteral("ab") << QString();

    QTest::newRow("short parts kept, no days")
        << QStringLiteral("2020-3-1") << may10 << QStringLiteral("2020-3-1") << QString();
    QTest::newRow("slashes kept, no days")
        << QStringLiteral("2020/03/01") << may10 << QStringLiteral("2020/03/01") << QString();
    QTest::newRow("leap day of a common year kept, no days")
        << QStringLiteral("2021-02-29") << may10 << QStringLiteral("2021-02-29") << QString();
    QTest::newRow("year 0000 kept, no days")
        << QStringLiteral("0000-03-01") << may10 << QStringLiteral("0000-03-01") << QString();
    QTest::newRow("month 13 kept, no days")
        << QStringLiteral("2020-13-01") << may10 << QStringLiteral("2020-13-01") << QString();
    QTest::newRow("day 00 kept, no days")
        << QStringLiteral("2020-03-00") << may10 << QStringLiteral("2020-03-00") << QString();
    QTest::newRow("full-width digits kept, no days")
        << QStringLiteral("２０２０-０３-０１") << may10 << QStringLiteral("２０２０-０３-０１")
        << QString();
}

void TestDates::runDateSteps() {
    QFETCH(QString, sowingDate);
    QFETCH(QDate, today);
    QFETCH(QString, expectedSowingDate);
    QFETCH(QString, expectedGrowthDays);

    const DateSteps steps = ostrevan::runDateSteps(sowingDate, today);
    QCOMPARE(steps.sowingDate, expectedSowingDate);
    QCOMPARE(steps.growthDays, expectedGrowthDays);
}

QTEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"
