// The text helpers that the parameters and the advice share.
#include "common/strings.h"

#include <QTest>

using namespace ostrevan;

class TestStrings : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void characterCount_data();
    void characterCount();
};

void TestStrings::characterCount_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("expected");

    QTest::newRow("empty") << QString() << qsizetype(0);
    QTest::newRow("ASCII date") << QStringLiteral("2020-03-01") << qsizetype(10);
    QTest::newRow("Chinese characters") << QStringLiteral("花生品种") << qsizetype(4);
    // A character is a code point, not a UTF-16 unit: U+1F95C is stored as the pair d83e dd5c, so
    // size() is 2 while the count is 1.
    QTest::newRow("emoji is one character") << QStringLiteral("\U0001F95C") << qsizetype(1);
    QTest::newRow("emoji between letters") << QStringLiteral("a\U0001F95Cb") << qsizetype(3);
    QTest::newRow("combining mark counts apart") << QStringLiteral("e\u0301") << qsizetype(2);
    // A high half with no low half after it counts as one by itself, and so does the letter behind
    // it.
    QTest::newRow("unpaired high surrogate")
        << QString(QChar(char16_t(0xd83e))) + QStringLiteral("a") << qsizetype(2);
    // The same halves as in the emoji, reversed: they must not be joined, so each counts.
    QTest::newRow("low before high is no pair")
        << QString(QChar(char16_t(0xdd5c))) + QChar(char16_t(0xd83e)) << qsizetype(2);
}

void TestStrings::characterCount() {
    QFETCH(QString, text);
    QFETCH(qsizetype, expected);
    QCOMPARE(ostrevan::characterCount(text), expected);
}

QTEST_GUILESS_MAIN(TestStrings)
#include "tst_strings.moc"
