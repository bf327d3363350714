// Every button and menu entry as a user triggers it: what the result area shows, in which style,
// and whether the backup file is written afterwards.
#include "windowfixture.h"

#include "advice/identity.h"
#include "advice/texts.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

using namespace ostrevan;

namespace {

// Triggers a button by a mouse click, or a menu entry by a click on the menu bar.
void trigger(const WindowFixture& f, const QString& caption) {
    if (auto* button = f.window->findChild<QPushButton*>(caption)) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    for (QAction* action : f.ui->mainmenubar->actions())
        if (action->text() == caption)
            QTest::mouseClick(f.ui->mainmenubar, Qt::LeftButton, {},
                              f.ui->mainmenubar->actionGeometry(action).center());
}

QFont fontOfFirstCharacter(const WindowFixture& f) {
    const QString text = f.result();
    const qsizetype first = text.indexOf(QRegularExpression(QStringLiteral("\\S")));
    QTextCursor cursor(f.ui->textResult->document());
    cursor.setPosition(int(first) + 1);
    return cursor.charFormat().hasProperty(QTextFormat::FontPointSize) ? cursor.charFormat().font()
                                                                       : f.ui->textResult->font();
}

} // namespace

class TestTopicsInWindow : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void everyOutput_data();
    void everyOutput();
    void calciumThatIsNoNumberLeavesArea_data();
    void calciumThatIsNoNumberLeavesArea();
    void unknownCropClearsRotationPatterns();
    void invalidEntryIsSavedAsTypedAndKeepsFocus();
};

void TestTopicsInWindow::everyOutput_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("saves");
    const QString rice = QStringLiteral("水稻");
    auto row = [](const QString& caption, const QString& text, int size, bool bold, bool saves) {
        QTest::newRow(qPrintable(caption)) << caption << text << size << bold << saves;
    };
    row(QStringLiteral("选地整地"), texts::siteRice(), 18, true, true);
    row(QStringLiteral("品种选择"), texts::varietyChoice(), 18, true, true);
    row(QStringLiteral("轮作模式"), texts::rotationPattern(0), 18, true, true);
    row(QStringLiteral("种植规格"), texts::plantingRice(), 18, true, true);
    row(QStringLiteral("种子用量"),
        QStringLiteral("    你需要准备带壳秋花生种或相当活力的花生种750.0㎏。"), 18, true, true);
    row(QStringLiteral("种子处理"), texts::seedTreatment(), 18, true, true);
    row(QStringLiteral("播种技术"), texts::sowingTechnique(), 18, true, true);
    row(QStringLiteral("施肥技术"),
        fillTemplate(texts::fertiliserWithPhosphateTemplate(), {QStringLiteral("75")}), 18, true,
        true);
    row(QStringLiteral("除草技术"), texts::weedControl(), 18, true, true);
    row(QStringLiteral("生长调控"), texts::growthRegulation(), 18, true, true);
    row(QStringLiteral("水分管理"), texts::waterManagement(), 18, true, true);
    row(QStringLiteral("病虫防治"), texts::diseaseAndPests(), 18, true, true);
    row(QStringLiteral("及时收获"), texts::harvest(), 18, true, true);
    row(QStringLiteral("茎叶利用"), texts::stemAndLeafUse(), 18, true, true);
    row(QStringLiteral("生长发育时期"), texts::growthStages(), 18, true, true);
    row(QStringLiteral("营养特点"), texts::nutrition(), 18, true, true);
    row(QStringLiteral("帮助"), texts::help(), 18, false, false);
    row(QStringLiteral("关于"), abouttext, 18, true, false);
}

void TestTopicsInWindow::everyOutput() {
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(int, pointSize);
    QFETCH(bool, bold);
    QFETCH(bool, saves);
    WindowFixture f;
    f.ui->textResult->setPlainText(QStringLiteral("typed by the user"));
    trigger(f, caption);
    QCOMPARE(f.result(), text);
    const QFont font = fontOfFirstCharacter(f);
    QCOMPARE(font.pointSize(), pointSize);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(f.hasSavedFile(), saves);
    QTRY_VERIFY(f.ui->生育天数->hasFocus());
}

void TestTopicsInWindow::calciumThatIsNoNumberLeavesArea_data() {
    QTest::addColumn<QString>("calcium");
    QTest::addColumn<QString>("remains");
    QTest::newRow("abc keeps what was shown") << "abc"
                                              << "shown before";
    QTest::newRow("nan clears the area") << "nan"
                                         << "";
}

void TestTopicsInWindow::calciumThatIsNoNumberLeavesArea() {
    QFETCH(QString, calcium);
    QFETCH(QString, remains);
    WindowFixture f;
    f.ui->checks.cancelPendingFocus();
    f.ui->CaV.setQuietly(calcium);
    f.ui->textResult->setPlainText(QStringLiteral("shown before"));
    trigger(f, QStringLiteral("施肥技术"));
    QCOMPARE(f.result(), remains);
    QVERIFY(!f.hasSavedFile());
}

void TestTopicsInWindow::unknownCropClearsRotationPatterns() {
    WindowFixture f;
    f.ui->轮作作物V.set(QStringLiteral("小麦"));
    trigger(f, QStringLiteral("轮作模式"));
    QCOMPARE(f.result(), QString());
    QVERIFY(!f.hasSavedFile());
    trigger(f, QStringLiteral("种植规格"));
    QCOMPARE(f.result(), texts::plantingOther());
}

// A click on a button leaves the focus and the check where they are; the save takes the text as
// it stands. The check runs later, when the focus leaves.
void TestTopicsInWindow::invalidEntryIsSavedAsTypedAndKeepsFocus() {
    WindowFixture f;
    WindowFixture::clickInto(f.ui->N);
    QTRY_VERIFY(f.ui->N->hasFocus());
    f.ui->N->selectAll();
    QTest::keyClicks(f.ui->N, QStringLiteral("abc"));
    trigger(f, QStringLiteral("选地整地"));
    QVERIFY(f.ui->N->hasFocus());
    QCOMPARE(f.ui->N->text(), QStringLiteral("abc"));
    QVERIFY(f.savedFile().contains(R"("\u6709\u6548\u6c2e": "abc",)"));
    WindowFixture::clickInto(f.ui->P);
    QTRY_VERIFY(f.ui->N->hasFocus());
    QCOMPARE(f.ui->N->text(), QString());
}

QTEST_MAIN(TestTopicsInWindow)
#include "tst_topics.moc"
