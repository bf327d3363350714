// The input table: the order of the backup file, the captions a typo would break, the defaults
// and which check each entry runs on which value; and the caption of the rotation variety.
#include "params/crops.h"
#include "params/inputs.h"

#include <QSet>
#include <QTest>

using namespace ostrevan;

Q_DECLARE_METATYPE(Input)
Q_DECLARE_METATYPE(EntryCheck)

class TestInputs : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void tableInFileOrder();
    void captionsAndKeys_data();
    void captionsAndKeys();
    void checkAndTestedInputOfEachEntry_data();
    void checkAndTestedInputOfEachEntry();
    void passesCheck_data();
    void passesCheck();
    void defaultsPassTheirChecks();
    void cropTable();
    void rotationVarietyCaption_data();
    void rotationVarietyCaption();
};

void TestInputs::tableInFileOrder() {
    QSet<QString> names, keys;
    for (int i = 0; i < inputCount; ++i) {
        const InputRow& row = inputTable()[std::size_t(i)];
        QCOMPARE(int(row.input), i);
        names << row.name << row.captionName;
        keys << row.key;
    }
    QCOMPARE(names.size(), 2 * inputCount);
    QCOMPARE(keys.size(), inputCount);
}

void TestInputs::captionsAndKeys_data() {
    QTest::addColumn<Input>("input");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("in"); // "caption" or "key"
    QTest::newRow("the unit signs are single characters")
        << Input::Nitrogen << QStringLiteral("(\u338e/\u338f)") << "caption";
    QTest::newRow("organic matter has doubled parentheses")
        << Input::OrganicMatter << QStringLiteral("((g/㎏))") << "caption";
    QTest::newRow("the panel says 速效") << Input::Potassium << QStringLiteral("速效") << "caption";
    QTest::newRow("the file says 有效 for N")
        << Input::Nitrogen << QStringLiteral("有效氮") << "key";
    QTest::newRow("the file says 有效 for P")
        << Input::Phosphorus << QStringLiteral("有效磷") << "key";
    QTest::newRow("the file says 有效 for K")
        << Input::Potassium << QStringLiteral("有效钾") << "key";
    QTest::newRow("the area's key is 面积") << Input::Area << QStringLiteral("面积") << "key";
}

void TestInputs::captionsAndKeys() {
    QFETCH(Input, input);
    QFETCH(QString, fragment);
    QFETCH(QString, in);
    const InputRow& row = inputRow(input);
    const QString text = in == QStringLiteral("key") ? row.key : row.caption;
    QVERIFY2(text.contains(fragment), qPrintable(text));
}

void TestInputs::checkAndTestedInputOfEachEntry_data() {
    QTest::addColumn<Input>("entry");
    QTest::addColumn<EntryCheck>("check");
    QTest::addColumn<Input>("tested");
    QTest::newRow("area: a number") << Input::Area << EntryCheck::Number << Input::Area;
    QTest::newRow("calcium: a number") << Input::Calcium << EntryCheck::Number << Input::Calcium;
    QTest::newRow("pH: a number") << Input::PH << EntryCheck::Number << Input::PH;
    QTest::newRow("sowing date: ten characters")
        << Input::SowingDate << EntryCheck::TenCharacters << Input::SowingDate;
    QTest::newRow("peanut variety: not empty")
        << Input::PeanutVariety << EntryCheck::NotEmpty << Input::PeanutVariety;
    QTest::newRow("rotation variety tests the peanut variety")
        << Input::RotationVariety << EntryCheck::NotEmpty << Input::PeanutVariety;
    QTest::newRow("the drop-down has no check")
        << Input::RotationCrop << EntryCheck::None << Input::RotationCrop;
}

void TestInputs::checkAndTestedInputOfEachEntry() {
    QFETCH(Input, entry);
    QFETCH(EntryCheck, check);
    QFETCH(Input, tested);
    QCOMPARE(inputRow(entry).check, check);
    QCOMPARE(testedInput(entry), tested);
}

void TestInputs::passesCheck_data() {
    QTest::addColumn<EntryCheck>("check");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("passes");
    QTest::newRow("number with blanks around") << EntryCheck::Number << " 7 " << true;
    QTest::newRow("decimal comma is no number") << EntryCheck::Number << "1,5" << false;
    QTest::newRow("date with slashes has ten characters")
        << EntryCheck::TenCharacters << "2020/03/01" << true;
    QTest::newRow("date 2020-3-1 is too short") << EntryCheck::TenCharacters << "2020-3-1" << false;
    QTest::newRow("eleven characters are too many")
        << EntryCheck::TenCharacters << "2020-03-011" << false;
    QTest::newRow("ten characters with an emoji, counted as one")
        << EntryCheck::TenCharacters << QStringLiteral("2020-03-0\U0001F95C") << true;
    QTest::newRow("variety of blanks") << EntryCheck::NotEmpty << "   " << true;
    QTest::newRow("empty variety") << EntryCheck::NotEmpty << "" << false;
    QTest::newRow("no check passes anything") << EntryCheck::None << "" << true;
}

void TestInputs::passesCheck() {
    QFETCH(EntryCheck, check);
    QFETCH(QString, text);
    QFETCH(bool, passes);
    QCOMPARE(ostrevan::passesCheck(check, text), passes);
}

// A default that failed its check would be emptied by the first focus change. The sowing date has
// none: the start-up date steps fill it in.
void TestInputs::defaultsPassTheirChecks() {
    for (const InputRow& row : inputTable()) {
        if (row.input == Input::SowingDate)
            QVERIFY(row.defaultText.isEmpty());
        else
            QVERIFY2(ostrevan::passesCheck(row.check, row.defaultText), qPrintable(row.name));
    }
    QCOMPARE(inputRow(Input::RotationCrop).defaultText, defaultCrop().name);
}

// The crop table: six names told apart, the first the default, rice the one paddy crop, and a
// lookup that finds exactly the names of the table.
void TestInputs::cropTable() {
    QStringList names;
    QStringList paddy;
    for (const CropRow& row : ostrevan::cropTable()) {
        QVERIFY2(!names.contains(row.name), qPrintable(row.name));
        names << row.name;
        if (row.paddy)
            paddy << row.name;
        QCOMPARE(cropNamed(row.name), &row);
        QCOMPARE(isPaddyCrop(row.name), row.paddy);
    }
    QCOMPARE(names, cropNames());
    QCOMPARE(&defaultCrop(), &ostrevan::cropTable().front());
    QCOMPARE(paddy, QStringList{QStringLiteral("水稻")});
    for (const QString& outside : {QStringLiteral("小麦"), QStringLiteral("水稻 "), QString()}) {
        QVERIFY(!cropNamed(outside));
        QVERIFY(!isPaddyCrop(outside));
    }
}

void TestInputs::rotationVarietyCaption_data() {
    QTest::addColumn<QString>("crop");
    QTest::addColumn<QString>("caption");
    QTest::newRow("rice") << "水稻"
                          << "水稻品种";
    QTest::newRow("sugarcane") << "甘蔗"
                               << "甘蔗品种";
    QTest::newRow("crop outside the list") << "小麦"
                                           << "小麦品种";
    QTest::newRow("empty crop") << ""
                                << "品种";
    QTest::newRow("a crop that holds the pattern is not filled again") << "{}"
                                                                       << "{}品种";
}

void TestInputs::rotationVarietyCaption() {
    QFETCH(QString, crop);
    QFETCH(QString, caption);
    QCOMPARE(ostrevan::rotationVarietyCaption(crop), caption);
}

QTEST_GUILESS_MAIN(TestInputs)
#include "tst_inputs.moc"
