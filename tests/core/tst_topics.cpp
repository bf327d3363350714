// Which text each topic chooses from the input it reads, whether it shows, clears or leaves the
// area, its style, and the topic table: where each topic stands and whether it saves.
#include "advice/about.h"
#include "advice/texts.h"
#include "advice/topics.h"
#include "common/identity.h"

#include <QSet>
#include <QTest>

using namespace ostrevan;
using Action = TopicAnswer::Action;

// QTest keeps each table cell by its meta type, so the types used as columns below are declared to
// it. QFETCH has to name the same type as addColumn did, or the test stops.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(TextStyle)
Q_DECLARE_METATYPE(Topic)

class TestTopics : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // QTest pairs these slots by name: the one ending in _data fills the table, then its partner
    // runs once for each row. Renaming one means renaming both.
    void fertiliserByCalcium_data();
    void fertiliserByCalcium();
    void seedAmountByArea_data();
    void seedAmountByArea();
    void cropTopics_data();
    void cropTopics();
    void styleAndSaving_data();
    void styleAndSaving();
    void topicTableOrder();
    void aboutTextIsFormattedOnce();
};

// The bands themselves, with their limits, are calcium's (tst_calcium); here the text for each.
void TestTopics::fertiliserByCalcium_data() {
    QTest::addColumn<QString>("calcium");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("phosphate"); // the amount text, or "" for the band A text
    QTest::newRow("default 2.0 gives 75 kg") << "2.0" << Action::Show << "75";
    QTest::newRow("4.01 needs none") << "4.01" << Action::Show << "";
    QTest::newRow("3.5 gives 25 kg") << "3.5" << Action::Show << "25";
    // A value on a limit takes the larger amount: 3.0 gives 50 where 3.5 gives 25.
    QTest::newRow("limit 3.0 belongs to 50 kg") << "3.0" << Action::Show << "50";
    QTest::newRow("limit 1.0 belongs to 100 kg") << "1.0" << Action::Show << "100";
    // The empty last cell here and in the next row is never read, since the test returns before it
    // looks at the text.
    QTest::newRow("nan clears and shows nothing") << "nan" << Action::Clear << "";
    QTest::newRow("abc leaves the area as it is") << "abc" << Action::Nothing << "";
}

void TestTopics::fertiliserByCalcium() {
    QFETCH(QString, calcium);
    QFETCH(Action, action);
    QFETCH(QString, phosphate);
    const TopicAnswer answer = fertiliserAdvice(calcium);
    QCOMPARE(answer.action, action);
    // Past this point an empty phosphate can only mean the band A text; the rows that show nothing
    // have left.
    if (action != Action::Show)
        return;
    if (phosphate.isEmpty()) {
        QCOMPARE(answer.text, texts::fertiliserBandA());
    } else {
        // The expected text comes from the template itself, so rewording the template does not
        // fail this comparison.
        QCOMPARE(answer.text,
                 texts::fertiliserWithPhosphateTemplate().replace(QStringLiteral("{}"), phosphate));
        // This spells out the sentence apart from the template: if the template lost its {},
        // replace would change nothing and the comparison above could still pass. For 2.0 it looks
        // for 应施用75 followed by the unit and the fertiliser.
        QVERIFY(answer.text.contains(QStringLiteral("应施用") + phosphate +
                                     QStringLiteral(" ㎏优等品钙镁磷肥")));
    }
    // The check runs both ways: the phosphate fertiliser is named when there is an amount, and
    // must be absent from the band A text, as for 4.01.
    QCOMPARE(answer.text.contains(QStringLiteral("钙镁磷肥")), !phosphate.isEmpty());
    // The compound fertiliser belongs to the advice with and without phosphate.
    QVERIFY(answer.text.contains(QStringLiteral("N-P₂O₅-K₂O=15-15-15")));
}

// The amounts themselves are the seed amount's (tst_seedamount); here the line they stand in.
void TestTopics::seedAmountByArea_data() {
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("line"); // empty: nothing happens
    // The line starts with four spaces and keeps one decimal even for a whole amount, 750.0; both
    // are compared exactly.
    QTest::newRow("default 50 mu") << "50"
                                   << "    你需要准备带壳秋花生种或相当活力的花生种750.0㎏。";
    QTest::newRow("abc is no number") << "abc"
                                      << "";
}

void TestTopics::seedAmountByArea() {
    QFETCH(QString, area);
    QFETCH(QString, line);
    const TopicAnswer answer = seedAmountAdvice(area);
    // The action follows from the line, so an answer of Nothing must also carry an empty text to
    // pass the next check.
    QCOMPARE(answer.action, line.isEmpty() ? Action::Nothing : Action::Show);
    QCOMPARE(answer.text, line);
}

void TestTopics::cropTopics_data() {
    QTest::addColumn<QString>("crop");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("planting");
    QTest::addColumn<QString>("rotation"); // empty: the area is cleared, nothing saved
    QTest::newRow("rice") << "水稻"
                          << "花生与水稻轮作，可提高花生、水稻的产量和品质，能降低花生青枯病和杂草"
                             "危害，是主推的水旱轮作模式！"
                          << texts::siteRice() << texts::plantingRice()
                          << texts::rotationPattern(Crop::Rice);
    QTest::newRow("sesame")
        << "芝麻"
        << "花生与芝麻轮作，可提高花生、芝麻的产量和品质，是建议的旱旱轮作模式！"
        << texts::siteOther() << texts::plantingOther() << texts::rotationPattern(Crop::Sesame);
    QTest::newRow("sugarcane")
        << "甘蔗"
        << "花生与甘蔗轮作，可提高花生、甘蔗的产量和品质，是建议的旱旱轮作模式！"
        << texts::siteOther() << texts::plantingOther() << texts::rotationPattern(Crop::Sugarcane);
    // The notice takes in the crop's name as given, and site and planting fall back to the texts
    // shared by the crops other than rice. Only the rotation pattern has no text to fall back on.
    QTest::newRow("crop outside the list, from a restored file")
        << "小麦"
        << "花生与小麦轮作，可提高花生、小麦的产量和品质，是建议的旱旱轮作模式！"
        << texts::siteOther() << texts::plantingOther() << QString();
}

void TestTopics::cropTopics() {
    QFETCH(QString, crop);
    QFETCH(QString, notice);
    QFETCH(QString, site);
    QFETCH(QString, planting);
    QFETCH(QString, rotation);
    QCOMPARE(rotationNotice(crop).text, notice);
    QCOMPARE(rotationNotice(crop).style, TextStyle::LargeBold);
    QCOMPARE(siteAdvice(crop).text, site);
    QCOMPARE(plantingAdvice(crop).text, planting);
    const TopicAnswer pattern = rotationAdvice(crop);
    QCOMPARE(pattern.action, rotation.isEmpty() ? Action::Clear : Action::Show);
    QCOMPARE(pattern.text, rotation);
}

void TestTopics::styleAndSaving_data() {
    QTest::addColumn<Topic>("topic");
    QTest::addColumn<TextStyle>("style");
    QTest::addColumn<bool>("saves");
    QTest::newRow("help: base font, not saved") << Topic::helptext << TextStyle::Plain << false;
    QTest::newRow("about: bold, not saved") << Topic::about << TextStyle::Bold << false;
    QTest::newRow("growth stages: bold, saved") << Topic::生长发育时期 << TextStyle::Bold << true;
    QTest::newRow("nutrition: bold, saved") << Topic::营养特点 << TextStyle::Bold << true;
    QTest::newRow("fixed topic: bold, saved") << Topic::及时收获 << TextStyle::Bold << true;
    QTest::newRow("site: bold, saved") << Topic::选地整地 << TextStyle::Bold << true;
    QTest::newRow("seed amount: bold, saved") << Topic::种子用量 << TextStyle::Bold << true;
}

// The topics read their default input here; what the input changes is tested above.
void TestTopics::styleAndSaving() {
    QFETCH(Topic, topic);
    QFETCH(TextStyle, style);
    QFETCH(bool, saves);
    const TopicRow& row = topicRow(topic);
    // Each rule is called with one text: the default of the input its row reads, or an empty
    // string when the row reads none.
    const TopicAnswer answer = row.rule(row.reads ? inputRow(*row.reads).defaultText : QString());
    // A default that its own topic could not turn into advice would fail here.
    QCOMPARE(answer.action, Action::Show);
    QCOMPARE(answer.style, style);
    QCOMPARE(row.saves, saves);
}

// Each row stands at its topic's place; the fourteen buttons come first, then the four menu
// entries. Every topic but help and about saves.
void TestTopics::topicTableOrder() {
    QStringList buttons, menu, notSaving;
    for (int i = 0; i < topicCount; ++i) {
        const TopicRow& row = topicTable()[std::size_t(i)];
        // The table is indexed by the topic's number, so a row moved without its enumerator fails
        // here.
        QCOMPARE(int(row.topic), i);
        (row.place == TopicPlace::Button ? buttons : menu) << row.caption;
        // The caption has already been added, so menu stays empty through the last button. From
        // the first menu entry on it is filled, and a button after that gives true against false.
        QCOMPARE(row.place == TopicPlace::Button, menu.isEmpty());
        if (!row.saves)
            notSaving << row.caption;
    }
    QCOMPARE(buttons.size(), 14);
    // The set drops duplicates, so equal sizes mean that no two buttons share a caption.
    QCOMPARE(buttons.count(), QSet<QString>(buttons.begin(), buttons.end()).size());
    QCOMPARE(menu.size(), 4);
    // The lists are compared in order, so help must also stand before about in the table.
    QCOMPARE(notSaving, QStringList({QStringLiteral("帮助"), QStringLiteral("关于")}));
}

void TestTopics::aboutTextIsFormattedOnce() {
    QVERIFY(abouttext.contains(QStringLiteral("软件名称：Ostrevan\n")));
    QVERIFY(abouttext.contains(QString::number(证书号)));
    // A placeholder left over would mean that a value was not filled in.
    QVERIFY(!abouttext.contains(QStringLiteral("{}")));
    QCOMPARE(aboutAnswer().text, abouttext);
    QCOMPARE(welcomeLine(),
             QStringLiteral("    你好，欢迎使用《Ostrevan》！单击“帮助”按钮查看详细使用说明。"));
}

// This main creates no GUI application, so the test runs without a display; the code it calls must
// not need widgets or fonts.
QTEST_GUILESS_MAIN(TestTopics)
#include "tst_topics.moc"
