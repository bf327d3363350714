// The operations that carry fixed names (each topic's, each entry check's) do what the topic and
// input tables say of them: a swap of which topic or input one of them uses fails here.
#include "windowfixture.h"

#include <QLineEdit>

using namespace ostrevan;

using TopicOperation = void (主界面::*)();
using CheckOperation = bool (主界面::*)();
Q_DECLARE_METATYPE(TopicOperation)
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
    const std::pair<TopicOperation, Topic> operations[] = {
        {&主界面::选地整地, Topic::选地整地},         {&主界面::品种选择, Topic::品种选择},
        {&主界面::轮作模式, Topic::轮作模式},         {&主界面::种植规格, Topic::种植规格},
        {&主界面::种子用量, Topic::种子用量},         {&主界面::种子处理, Topic::种子处理},
        {&主界面::播种技术, Topic::播种技术},         {&主界面::施肥技术, Topic::施肥技术},
        {&主界面::除草技术, Topic::除草技术},         {&主界面::生长调控, Topic::生长调控},
        {&主界面::水分管理, Topic::水分管理},         {&主界面::病虫防治, Topic::病虫防治},
        {&主界面::及时收获, Topic::及时收获},         {&主界面::茎叶利用, Topic::茎叶利用},
        {&主界面::生长发育时期, Topic::生长发育时期}, {&主界面::营养特点, Topic::营养特点},
        {&主界面::helptext, Topic::helptext},         {&主界面::about, Topic::about},
    };
    QCOMPARE(std::size(operations), std::size_t(topicCount));
    for (const auto& [operation, topic] : operations)
        QTest::newRow(qPrintable(topicRow(topic).caption)) << operation << topic;
}

// Each input holds a value that gives its topic another answer than any other input's would: a
// rule given the wrong input shows the wrong text.
void TestOperations::topicOperations() {
    QFETCH(TopicOperation, operation);
    QFETCH(Topic, topic);
    WindowFixture f;
    f.ui->field_areaV.set(QStringLiteral("12"));
    f.ui->CaV.set(QStringLiteral("3.5"));
    const TopicRow& row = topicRow(topic);
    const TopicAnswer expected = row.rule(row.reads ? f.ui->valueOf(*row.reads).get() : QString());
    QCOMPARE(expected.action, TopicAnswer::Action::Show);
    if (row.reads) {
        for (const InputRow& other : inputTable()) {
            if (other.input != *row.reads)
                QVERIFY(row.rule(f.ui->valueOf(other.input).get()).text != expected.text);
        }
    }

    (f.ui->*operation)();
    QCOMPARE(f.result(), expected.text);
    QCOMPARE(f.hasSavedFile(), row.saves);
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
        return check == EntryCheck::PeanutVariety ? QString() : QStringLiteral("abc");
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
