// Every button and menu entry as a user triggers it: what the result area shows, in which style,
// and whether the backup file is written afterwards.
#include "windowfixture.h"

#include "advice/about.h"
#include "advice/texts.h"
#include "record/backuprecord.h"

#include <QComboBox>
#include <QLineEdit>

using namespace ostrevan;
using namespace Qt::Literals::StringLiterals;

namespace {

QFont fontOfFirstCharacter(const WindowFixture& f) {
    const QString text = f.result();
    const qsizetype first = text.indexOf(QRegularExpression(QStringLiteral("\\S")));
    QTextCursor cursor(f.ui->textResult->document());
    cursor.setPosition(int(first) + 1);
    return cursor.charFormat().hasProperty(QTextFormat::FontPointSize) ? cursor.charFormat().font()
                                                                       : f.ui->textResult->font();
}

// Types at the end of the result area, as a user may; false where the area does not take the
// focus.
[[nodiscard]] bool typeIntoResult(const WindowFixture& f, const QString& text) {
    QPlainTextEdit* area = f.ui->textResult;
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    if (!QTest::qWaitFor([area] { return area->hasFocus(); }))
        return false;
    QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(area, text);
    return true;
}

// Types into an entry, or picks in the drop-down with the arrow keys; false where the input is
// missing or does not take the focus.
[[nodiscard]] bool enter(const WindowFixture& f, const QString& inputName, const QString& text) {
    QWidget* input = f.find(inputName);
    if (auto* box = qobject_cast<QComboBox*>(input)) {
        box->setFocus();
        if (!QTest::qWaitFor([box] { return box->hasFocus(); }))
            return false;
        for (int i = 0; i < box->count() && box->currentText() != text; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        return true;
    }
    return WindowFixture::typeInto(qobject_cast<QLineEdit*>(input), text);
}

BackupValues defaultsWith(Input input, const QString& text) {
    BackupValues values;
    for (const InputRow& row : inputTable())
        values[std::size_t(row.input)] = row.defaultText;
    values[std::size_t(input)] = text;
    return values;
}

} // namespace

class TestTopicsInWindow : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void topicShowsItsAnswerAndSavesWhereTableSays_data();
    void topicShowsItsAnswerAndSavesWhereTableSays();
    void enteredInputReachesItsTopic_data();
    void enteredInputReachesItsTopic();
    void calciumThatIsNoNumberLeavesArea_data();
    void calciumThatIsNoNumberLeavesArea();
    void unknownCropClearsRotationPatterns();
    void invalidEntryIsSavedAsTypedAndKeepsFocus();
};

void TestTopicsInWindow::topicShowsItsAnswerAndSavesWhereTableSays_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text"); // for the inputs the window opens with
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("saves");
    const QString phosphate75 = texts::fertiliserWithPhosphateTemplate().replace(u"{}"_s, u"75"_s);
    QTest::newRow("选地整地, for rice") << "选地整地" << texts::siteRice() << true << true;
    QTest::newRow("品种选择") << "品种选择" << texts::varietyChoice() << true << true;
    QTest::newRow("轮作模式, for rice")
        << "轮作模式" << texts::rotationPattern(Crop::Rice) << true << true;
    QTest::newRow("种植规格, for rice") << "种植规格" << texts::plantingRice() << true << true;
    QTest::newRow("种子用量, for 50 mu")
        << "种子用量" << u"    你需要准备带壳秋花生种或相当活力的花生种750.0㎏。"_s << true << true;
    QTest::newRow("种子处理") << "种子处理" << texts::seedTreatment() << true << true;
    QTest::newRow("播种技术") << "播种技术" << texts::sowingTechnique() << true << true;
    QTest::newRow("施肥技术, 75 kg for calcium 2.0") << "施肥技术" << phosphate75 << true << true;
    QTest::newRow("除草技术") << "除草技术" << texts::weedControl() << true << true;
    QTest::newRow("生长调控") << "生长调控" << texts::growthRegulation() << true << true;
    QTest::newRow("水分管理") << "水分管理" << texts::waterManagement() << true << true;
    QTest::newRow("病虫防治") << "病虫防治" << texts::diseaseAndPests() << true << true;
    QTest::newRow("及时收获") << "及时收获" << texts::harvest() << true << true;
    QTest::newRow("茎叶利用") << "茎叶利用" << texts::stemAndLeafUse() << true << true;
    QTest::newRow("生长发育时期") << "生长发育时期" << texts::growthStages() << true << true;
    QTest::newRow("营养特点") << "营养特点" << texts::nutrition() << true << true;
    QTest::newRow("帮助, plain, not saved") << "帮助" << texts::help() << false << false;
    QTest::newRow("关于, not saved") << "关于" << abouttext << true << false;
}

// The window shows the topic's answer in its style, in place of what the user had typed there,
// and saves where the topic saves; the click leaves the focus where it was.
void TestTopicsInWindow::topicShowsItsAnswerAndSavesWhereTableSays() {
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(bool, saves);
    WindowFixture f;
    QVERIFY(typeIntoResult(f, QStringLiteral("typed by the user")));
    QVERIFY(f.trigger(caption));
    QCOMPARE(f.result(), text);
    const QFont font = fontOfFirstCharacter(f);
    QCOMPARE(font.pointSize(), 18);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(f.hasSavedFile(), saves);
    QTRY_VERIFY(f.ui->textResult->hasFocus());
}

void TestTopicsInWindow::enteredInputReachesItsTopic_data() {
    QTest::addColumn<QString>("inputName");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::newRow("area of 12.5 mu")
        << "field_area"
        << "12.5"
        << "种子用量" << QStringLiteral("    你需要准备带壳秋花生种或相当活力的花生种187.5㎏。");
    QTest::newRow("calcium of 4.01 needs no phosphate") << "Ca"
                                                        << "4.01"
                                                        << "施肥技术" << texts::fertiliserBandA();
    QTest::newRow("maize: site for other crops") << "轮作作物"
                                                 << "玉米"
                                                 << "选地整地" << texts::siteOther();
    QTest::newRow("maize: its rotation patterns")
        << "轮作作物"
        << "玉米"
        << "轮作模式" << texts::rotationPattern(Crop::Maize);
    QTest::newRow("maize: the higher ridge") << "轮作作物"
                                             << "玉米"
                                             << "种植规格" << texts::plantingOther();
}

void TestTopicsInWindow::enteredInputReachesItsTopic() {
    QFETCH(QString, inputName);
    QFETCH(QString, entered);
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    WindowFixture f;
    QVERIFY(enter(f, inputName, entered));
    QVERIFY(f.trigger(caption));
    QCOMPARE(f.result(), shown);
    QVERIFY(f.hasSavedFile());
}

void TestTopicsInWindow::calciumThatIsNoNumberLeavesArea_data() {
    QTest::addColumn<QString>("calcium");
    QTest::addColumn<bool>("cleared"); // or left as it was
    QTest::newRow("abc keeps what was shown") << "abc" << false;
    QTest::newRow("nan clears the area") << "nan" << true;
}

// The button leaves the focus in the calcium entry, so its check does not run first.
void TestTopicsInWindow::calciumThatIsNoNumberLeavesArea() {
    QFETCH(QString, calcium);
    QFETCH(bool, cleared);
    WindowFixture f;
    QVERIFY(typeIntoResult(f, QStringLiteral("shown before")));
    const QString before = f.result();
    QVERIFY(WindowFixture::typeInto(f.find<QLineEdit>(QStringLiteral("Ca")), calcium));
    QVERIFY(f.trigger(QStringLiteral("施肥技术")));
    QCOMPARE(f.result(), cleared ? QString() : before);
    QVERIFY(!f.hasSavedFile());
}

void TestTopicsInWindow::unknownCropClearsRotationPatterns() {
    const QByteArray backup =
        encodeBackup(defaultsWith(Input::RotationCrop, QStringLiteral("小麦")));
    WindowFixture f(backup);
    QVERIFY(f.trigger(QStringLiteral("轮作模式")));
    QCOMPARE(f.result(), QString());
    QCOMPARE(f.savedFile(), backup); // not saved again
    QVERIFY(f.trigger(QStringLiteral("种植规格")));
    QCOMPARE(f.result(), texts::plantingOther());
}

// A click on a button leaves the focus and the check where they are; the save takes the text as
// it stands. The check runs later, when the focus leaves.
void TestTopicsInWindow::invalidEntryIsSavedAsTypedAndKeepsFocus() {
    WindowFixture f;
    auto* nitrogen = f.find<QLineEdit>(QStringLiteral("N"));
    QVERIFY(WindowFixture::typeInto(nitrogen, QStringLiteral("abc")));
    QVERIFY(f.trigger(QStringLiteral("选地整地")));
    QVERIFY(nitrogen->hasFocus());
    QCOMPARE(nitrogen->text(), QStringLiteral("abc"));
    QVERIFY(f.savedFile().contains(R"("\u6709\u6548\u6c2e": "abc",)"));
    QVERIFY(WindowFixture::clickInto(f.find<QLineEdit>(QStringLiteral("P"))));
    QTRY_VERIFY(nitrogen->hasFocus());
    QCOMPARE(nitrogen->text(), QString());
}

QTEST_MAIN(TestTopicsInWindow)
#include "tst_topics.moc"
