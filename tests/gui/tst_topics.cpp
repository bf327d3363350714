// Every button and menu entry as a user triggers it: what the result area shows, in which style,
// and whether the backup file is written afterwards.
#include "windowfixture.h"

#include "advice/texts.h"
#include "backup/backuprecord.h"

#include <QComboBox>
#include <QLineEdit>

using namespace ostrevan;

Q_DECLARE_METATYPE(Topic)

namespace {

QFont fontOfFirstCharacter(const WindowFixture& f) {
    const QString text = f.result();
    const qsizetype first = text.indexOf(QRegularExpression(QStringLiteral("\\S")));
    QTextCursor cursor(f.ui->textResult->document());
    cursor.setPosition(int(first) + 1);
    return cursor.charFormat().hasProperty(QTextFormat::FontPointSize) ? cursor.charFormat().font()
                                                                       : f.ui->textResult->font();
}

// What the topic's rule answers for the text the window opens with in the input it reads.
TopicAnswer answerForDefaults(const TopicRow& topic) {
    return topic.rule(topic.reads ? inputRow(*topic.reads).defaultText : QString());
}

// Types at the end of the result area, as a user may.
void typeIntoResult(const WindowFixture& f, const QString& text) {
    QPlainTextEdit* area = f.ui->textResult;
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(area->hasFocus());
    QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(area, text);
}

// Types into an entry, or picks in the drop-down with the arrow keys.
void enter(const WindowFixture& f, const QString& inputName, const QString& text) {
    QWidget* input = f.find(inputName);
    QVERIFY(input);
    if (auto* box = qobject_cast<QComboBox*>(input)) {
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        for (int i = 0; i < box->count() && box->currentText() != text; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        return;
    }
    WindowFixture::typeInto(qobject_cast<QLineEdit*>(input), text);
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
    QTest::addColumn<Topic>("topic");
    for (const TopicRow& topic : topicTable())
        QTest::newRow(qPrintable(topic.caption)) << topic.topic;
}

// The window shows the rule's answer in its style, in place of what the user had typed there, and
// saves where the topic table says so; the click leaves the focus where it was.
void TestTopicsInWindow::topicShowsItsAnswerAndSavesWhereTableSays() {
    QFETCH(Topic, topic);
    const TopicRow& row = topicRow(topic);
    const TopicAnswer answer = answerForDefaults(row);
    WindowFixture f;
    typeIntoResult(f, QStringLiteral("typed by the user"));
    f.trigger(row.caption);
    QCOMPARE(f.result(), answer.text);
    const QFont font = fontOfFirstCharacter(f);
    QCOMPARE(font.pointSize(), 18);
    QCOMPARE(font.bold(), answer.style == TextStyle::Tag1);
    QCOMPARE(f.hasSavedFile(), row.saves);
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
    enter(f, inputName, entered);
    f.trigger(caption);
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
    typeIntoResult(f, QStringLiteral("shown before"));
    const QString before = f.result();
    WindowFixture::typeInto(f.find<QLineEdit>(QStringLiteral("Ca")), calcium);
    f.trigger(QStringLiteral("施肥技术"));
    QCOMPARE(f.result(), cleared ? QString() : before);
    QVERIFY(!f.hasSavedFile());
}

void TestTopicsInWindow::unknownCropClearsRotationPatterns() {
    const QByteArray backup =
        encodeBackup(defaultsWith(Input::RotationCrop, QStringLiteral("小麦")));
    WindowFixture f(backup);
    f.trigger(QStringLiteral("轮作模式"));
    QCOMPARE(f.result(), QString());
    QCOMPARE(f.savedFile(), backup); // not saved again
    f.trigger(QStringLiteral("种植规格"));
    QCOMPARE(f.result(), texts::plantingOther());
}

// A click on a button leaves the focus and the check where they are; the save takes the text as
// it stands. The check runs later, when the focus leaves.
void TestTopicsInWindow::invalidEntryIsSavedAsTypedAndKeepsFocus() {
    WindowFixture f;
    auto* nitrogen = f.find<QLineEdit>(QStringLiteral("N"));
    WindowFixture::typeInto(nitrogen, QStringLiteral("abc"));
    f.trigger(QStringLiteral("选地整地"));
    QVERIFY(nitrogen->hasFocus());
    QCOMPARE(nitrogen->text(), QStringLiteral("abc"));
    QVERIFY(f.savedFile().contains(R"("\u6709\u6548\u6c2e": "abc",)"));
    WindowFixture::clickInto(f.find<QLineEdit>(QStringLiteral("P")));
    QTRY_VERIFY(nitrogen->hasFocus());
    QCOMPARE(nitrogen->text(), QString());
}

QTEST_MAIN(TestTopicsInWindow)
#include "tst_topics.moc"
