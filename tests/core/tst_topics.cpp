// Which text each topic chooses from the inputs, whether it shows, clears or leaves the area,
// its style and whether it saves.
#include "advice/identity.h"
#include "advice/texts.h"
#include "advice/topics.h"

#include <QTest>

using namespace ostrevan;
using Action = TopicAnswer::Action;

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(TextStyle)
Q_DECLARE_METATYPE(TopicAnswer)

class TestTopics : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void fertiliserByCalcium_data();
    void fertiliserByCalcium();
    void seedAmountByArea_data();
    void seedAmountByArea();
    void cropTopics_data();
    void cropTopics();
    void styleAndSaving_data();
    void styleAndSaving();
    void aboutTextIsFormattedOnce();
};

void TestTopics::fertiliserByCalcium_data() {
    QTest::addColumn<QString>("calcium");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("phosphate"); // the amount text, or "" for the band A text
    QTest::newRow("default 2.0 belongs to 75 kg") << "2.0" << Action::Show << "75";
    QTest::newRow("limit 4.0 belongs to 25 kg") << "4" << Action::Show << "25";
    QTest::newRow("4.01 needs none") << "4.01" << Action::Show << "";
    QTest::newRow("3.5 gives 25 kg") << "3.5" << Action::Show << "25";
    QTest::newRow("limit 3.0 belongs to 50 kg") << "3.0" << Action::Show << "50";
    QTest::newRow("limit 1.0 belongs to 100 kg") << "1.0" << Action::Show << "100";
    QTest::newRow("zero gives 100 kg") << "0" << Action::Show << "100";
    QTest::newRow("negative gives 100 kg") << "-3" << Action::Show << "100";
    QTest::newRow("full-width digit three") << "３" << Action::Show << "50";
    QTest::newRow("ideographic blanks around 3.5") << "\u30003.5\u3000" << Action::Show << "25";
    QTest::newRow("underscore between digits, 1_0") << "1_0" << Action::Show << "";
    QTest::newRow("inf needs none") << "inf" << Action::Show << "";
    QTest::newRow("-inf gives 100 kg") << "-inf" << Action::Show << "100";
    QTest::newRow("nan clears and shows nothing") << "nan" << Action::Clear << "";
    QTest::newRow("abc leaves the area as it is") << "abc" << Action::Nothing << "";
    QTest::newRow("double underscore is no number") << "1__0" << Action::Nothing << "";
    QTest::newRow("empty is no number") << "" << Action::Nothing << "";
}

void TestTopics::fertiliserByCalcium() {
    QFETCH(QString, calcium);
    QFETCH(Action, action);
    QFETCH(QString, phosphate);
    const TopicAnswer answer = fertiliserAdvice(calcium);
    QCOMPARE(answer.action, action);
    QCOMPARE(answer.save, action == Action::Show);
    if (action != Action::Show)
        return;
    const QString expected =
        phosphate.isEmpty() ? texts::fertiliserBandA()
                            : fillTemplate(texts::fertiliserWithPhosphateTemplate(), {phosphate});
    QCOMPARE(answer.text, expected);
    QCOMPARE(answer.text.contains(QStringLiteral("钙镁磷肥")), !phosphate.isEmpty());
    QVERIFY(answer.text.contains(QStringLiteral("N-P₂O₅-K₂O=15-15-15")));
}

void TestTopics::seedAmountByArea_data() {
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("line"); // empty: nothing happens
    QTest::newRow("default 50 mu") << "50"
                                   << "    你需要准备带壳秋花生种或相当活力的花生种750.0㎏。";
    QTest::newRow("12.5 mu") << "12.5"
                             << "    你需要准备带壳秋花生种或相当活力的花生种187.5㎏。";
    QTest::newRow("negative area passes")
        << "-5"
        << "    你需要准备带壳秋花生种或相当活力的花生种-75.0㎏。";
    QTest::newRow("tiny area rounds to zero")
        << "0.0001"
        << "    你需要准备带壳秋花生种或相当活力的花生种0.0㎏。";
    QTest::newRow("exponent form from 1e16")
        << "1e15"
        << "    你需要准备带壳秋花生种或相当活力的花生种1.5e+16㎏。";
    QTest::newRow("overflow is inf") << "1e308"
                                     << "    你需要准备带壳秋花生种或相当活力的花生种inf㎏。";
    QTest::newRow("abc is no number") << "abc"
                                      << "";
    QTest::newRow("full-width digits fail the number test") << "５０"
                                                            << "";
}

void TestTopics::seedAmountByArea() {
    QFETCH(QString, area);
    QFETCH(QString, line);
    const TopicAnswer answer = seedAmountAdvice(area);
    QCOMPARE(answer.action, line.isEmpty() ? Action::Nothing : Action::Show);
    QCOMPARE(answer.text, line);
    QCOMPARE(answer.save, !line.isEmpty());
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
                          << texts::rotationPattern(0);
    QTest::newRow("sesame")
        << "芝麻"
        << "花生与芝麻轮作，可提高花生、芝麻的产量和品质，是建议的旱旱轮作模式！"
        << texts::siteOther() << texts::plantingOther() << texts::rotationPattern(4);
    QTest::newRow("sugarcane")
        << "甘蔗"
        << "花生与甘蔗轮作，可提高花生、甘蔗的产量和品质，是建议的旱旱轮作模式！"
        << texts::siteOther() << texts::plantingOther() << texts::rotationPattern(5);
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
    QCOMPARE(siteAdvice(crop).text, site);
    QCOMPARE(plantingAdvice(crop).text, planting);
    const TopicAnswer pattern = rotationAdvice(crop);
    QCOMPARE(pattern.action, rotation.isEmpty() ? Action::Clear : Action::Show);
    QCOMPARE(pattern.text, rotation);
    QCOMPARE(pattern.save, !rotation.isEmpty());
}

void TestTopics::styleAndSaving_data() {
    QTest::addColumn<TopicAnswer>("answer");
    QTest::addColumn<TextStyle>("style");
    QTest::addColumn<bool>("saves");
    QTest::newRow("rotation notice: large, not saved")
        << rotationNotice(QStringLiteral("玉米")) << TextStyle::Tag << false;
    QTest::newRow("help: base font, not saved") << helpAnswer() << TextStyle::Base << false;
    QTest::newRow("about: bold, not saved") << aboutAnswer() << TextStyle::Tag1 << false;
    QTest::newRow("fixed topic: bold, saved")
        << fixedTopic(texts::harvest()) << TextStyle::Tag1 << true;
    QTest::newRow("site: bold, saved")
        << siteAdvice(QStringLiteral("玉米")) << TextStyle::Tag1 << true;
}

void TestTopics::styleAndSaving() {
    QFETCH(TopicAnswer, answer);
    QFETCH(TextStyle, style);
    QFETCH(bool, saves);
    QCOMPARE(answer.action, Action::Show);
    QCOMPARE(answer.style, style);
    QCOMPARE(answer.save, saves);
}

void TestTopics::aboutTextIsFormattedOnce() {
    QVERIFY(abouttext.contains(QStringLiteral("软件名称：Ostrevan\n")));
    QVERIFY(abouttext.contains(QString::number(证书号)));
    QVERIFY(!abouttext.contains(QStringLiteral("{}")));
    QCOMPARE(aboutAnswer().text, abouttext);
    QCOMPARE(welcomeLine(),
             QStringLiteral("    你好，欢迎使用《Ostrevan》！单击“帮助”按钮查看详细使用说明。"));
}

QTEST_GUILESS_MAIN(TestTopics)
#include "tst_topics.moc"
