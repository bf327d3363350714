// The operations that carry fixed names (each topic's, each entry check's) do what the topic and
// input tables say of them, and each button and menu entry is bound to the operation of its name
// (the window's operation table, which the clicks go through): a swap of which topic or input one
// of them uses, or of which operation a click runs, fails here.
#include "windowfixture.h"

#include "advice/about.h"
#include "advice/texts.h"

#include <QLineEdit>
#include <algorithm>

using namespace ostrevan;
using namespace Qt::Literals::StringLiterals;

using CheckOperation = bool (主界面::*)();
Q_DECLARE_METATYPE(ostrevan::TopicOperation)
Q_DECLARE_METATYPE(CheckOperation)
Q_DECLARE_METATYPE(ostrevan::Topic)
Q_DECLARE_METATYPE(ostrevan::Input)

class TestOperations : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void topicOperations_data();
    void topicOperations();
    void checkOperations_data();
    void checkOperations();
};

void TestOperations::topicOperations_data() {
    QTest::addColumn<TopicOperation>("operation");
    QTest::addColumn<Topic>("topic");
    QTest::addColumn<QString>("text"); // for 12 mu, calcium 3.5 and rice
    QTest::addColumn<bool>("saves");
    const QString phosphate25 = texts::fertiliserWithPhosphateTemplate().replace(u"{}"_s, u"25"_s);
    int rows = 0;
    const auto row = [&rows](const char* name, TopicOperation operation, Topic topic,
                             const QString& text, bool saves) {
        QTest::newRow(name) << operation << topic << text << saves;
        ++rows;
    };
    row("选地整地", &主界面::选地整地, Topic::选地整地, texts::siteRice(), true);
    row("品种选择", &主界面::品种选择, Topic::品种选择, texts::varietyChoice(), true);
    row("轮作模式", &主界面::轮作模式, Topic::轮作模式, texts::rotationPattern(Crop::Rice), true);
    row("种植规格", &主界面::种植规格, Topic::种植规格, texts::plantingRice(), true);
    row("种子用量", &主界面::种子用量, Topic::种子用量,
        u"    你需要准备带壳秋花生种或相当活力的花生种180.0㎏。"_s, true);
    row("种子处理", &主界面::种子处理, Topic::种子处理, texts::seedTreatment(), true);
    row("播种技术", &主界面::播种技术, Topic::播种技术, texts::sowingTechnique(), true);
    row("施肥技术", &主界面::施肥技术, Topic::施肥技术, phosphate25, true);
    row("除草技术", &主界面::除草技术, Topic::除草技术, texts::weedControl(), true);
    row("生长调控", &主界面::生长调控, Topic::生长调控, texts::growthRegulation(), true);
    row("水分管理", &主界面::水分管理, Topic::水分管理, texts::waterManagement(), true);
    row("病虫防治", &主界面::病虫防治, Topic::病虫防治, texts::diseaseAndPests(), true);
    row("及时收获", &主界面::及时收获, Topic::及时收获, texts::harvest(), true);
    row("茎叶利用", &主界面::茎叶利用, Topic::茎叶利用, texts::stemAndLeafUse(), true);
    row("生长发育时期", &主界面::生长发育时期, Topic::生长发育时期, texts::growthStages(), true);
    row("营养特点", &主界面::营养特点, Topic::营养特点, texts::nutrition(), true);
    row("帮助", &主界面::helptext, Topic::helptext, texts::help(), false);
    row("关于", &主界面::about, Topic::about, abouttext, false);
    QCOMPARE(rows, topicCount);
}

// The button or menu entry of the topic runs the operation of its name. Each input holds a value
// that gives its topic another answer than any other input's would: a rule given the wrong input
// shows the wrong text.
void TestOperations::topicOperations() {
    QFETCH(TopicOperation, operation);
    QFETCH(Topic, topic);
    QFETCH(QString, text);
    QFETCH(bool, saves);
    const TopicOperation bound = operationOf(topic);
    QVERIFY2(bound, "the topic is bound to no operation");
    QVERIFY2(bound == operation, "the topic is bound to another operation");
    WindowFixture f;
    f.ui->field_areaV.set(QStringLiteral("12"));
    f.ui->CaV.set(QStringLiteral("3.5"));
    const TopicRow& row = topicRow(topic);
    if (row.reads) {
        for (const InputRow& other : inputTable()) {
            if (other.input != *row.reads)
                QVERIFY(row.rule(f.ui->valueOf(other.input).get()).text != text);
        }
    }

    (f.ui->*bound)();
    QCOMPARE(f.result(), text);
    QCOMPARE(f.hasSavedFile(), saves);
}

void TestOperations::checkOperations_data() {
    QTest::addColumn<CheckOperation>("operation");
    QTest::addColumn<Input>("tested");
    QTest::newRow("valuetestArea") << &主界面::valuetestArea << Input::Area;
    QTest::newRow("valuetestN") << &主界面::valuetestN << Input::Nitrogen;
    QTest::newRow("valuetestP") << &主界面::valuetestP << Input::Phosphorus;
    QTest::newRow("valuetestK") << &主界面::valuetestK << Input::Potassium;
    QTest::newRow("valuetestCa") << &主界面::valuetestCa << Input::Calcium;
    QTest::newRow("valuetestOM") << &主界面::valuetestOM << Input::OrganicMatter;
    QTest::newRow("valuetestpH") << &主界面::valuetestpH << Input::PH;
    QTest::newRow("valuetest播种日期") << &主界面::valuetest播种日期 << Input::SowingDate;
    QTest::newRow("valuetest种植品种") << &主界面::valuetest种植品种 << Input::PeanutVariety;
}

// Every checked input holds a text its check refuses; the operation empties the one it tests,
// and that one only, and puts the focus into its entry.
void TestOperations::checkOperations() {
    QFETCH(CheckOperation, operation);
    QFETCH(Input, tested);
    WindowFixture f;
    const auto failing = [](EntryCheck check) {
        return check == EntryCheck::NotEmpty ? QString() : QStringLiteral("abc");
    };
    for (const InputRow& row : inputTable()) {
        if (row.check != EntryCheck::None)
            f.ui->valueOf(row.input).setQuietly(failing(row.check));
    }

    QCOMPARE((f.ui->*operation)(), false);
    for (const InputRow& row : inputTable()) {
        if (row.check == EntryCheck::None)
            continue;
        const QString expected = row.input == tested ? QString() : failing(row.check);
        QCOMPARE(f.ui->valueOf(row.input).get(), expected);
    }
    auto* entry = f.find<QLineEdit>(inputRow(tested).name);
    QVERIFY(entry);
    QTRY_VERIFY(entry->hasFocus());
}

QTEST_MAIN(TestOperations)
#include "tst_operations.moc"
