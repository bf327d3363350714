// What the window offers people beyond mouse and keyboard: screen readers, Chinese input
// methods, and Qt's own texts in Chinese.
#include "windowfixture.h"

#include "app/translation.h"
#include "params/widgets/cropbox.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace ostrevan;

class TestPeople : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void accessibleNames_data();
    void accessibleNames();
    void dropDownLabelledByCaption();
    void rotationVarietyNamedByCurrentCrop();
    void inputMethodCommitReachesTextValue();
    void contextMenuSpeaksChinese();
    void hostilePasteIsKeptUpToTheLimit();
};

void TestPeople::accessibleNames_data() {
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("name");
    QTest::newRow("area") << "field_area"
                          << "耕地面积(亩)";
    QTest::newRow("calcium") << "Ca"
                             << "交换性钙(cmol/㎏)";
    QTest::newRow("pH") << "pH"
                        << "pH";
    QTest::newRow("sowing date") << "播种日期"
                                 << "花生播种日期";
    QTest::newRow("peanut variety") << "花生品种"
                                    << "花生品种";
    QTest::newRow("growth days") << "生育天数"
                                 << "花生生育天数";
    QTest::newRow("rotation variety") << "轮作品种"
                                      << "水稻品种";
    QTest::newRow("a button reads its caption") << "施肥技术"
                                                << "施肥技术";
    QTest::newRow("result area") << "textResult"
                                 << "查询结果";
}

void TestPeople::accessibleNames() {
    QFETCH(QString, objectName);
    QFETCH(QString, name);
    WindowFixture f;
    QWidget* widget = f.window->findChild<QWidget*>(objectName);
    QVERIFY(widget);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
}

// A combo box's accessible name is its current text on Linux; its caption reaches a screen reader
// as the label it is labelled by.
void TestPeople::dropDownLabelledByCaption() {
    WindowFixture f;
    QCOMPARE(f.ui->轮作作物->accessibleName(), QStringLiteral("轮作作物"));
    const auto relations =
        QAccessible::queryAccessibleInterface(f.ui->轮作作物)->relations(QAccessible::Label);
    QVERIFY(std::any_of(relations.begin(), relations.end(), [&](const auto& relation) {
        return relation.first->object() == f.ui->label轮作作物;
    }));
}

void TestPeople::rotationVarietyNamedByCurrentCrop() {
    WindowFixture f;
    Q_EMIT f.ui->轮作作物->activated(5);
    QCOMPARE(QAccessible::queryAccessibleInterface(f.ui->轮作品种)->text(QAccessible::Name),
             QStringLiteral("甘蔗品种"));
}

void TestPeople::inputMethodCommitReachesTextValue() {
    WindowFixture f;
    f.ui->花生品种->setFocus();
    QTRY_VERIFY(f.ui->花生品种->hasFocus());
    f.ui->花生品种->selectAll();
    QInputMethodEvent preedit(QStringLiteral("hua"), {});
    QApplication::sendEvent(f.ui->花生品种, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("花育"));
    QApplication::sendEvent(f.ui->花生品种, &commit);
    QCOMPARE(f.ui->花生品种V.get(), QStringLiteral("花育"));
}

void TestPeople::contextMenuSpeaksChinese() {
    if (!installQtChinese(*qApp))
        QSKIP("Qt's Simplified Chinese translation is not installed (qt6-translations-l10n)");
    WindowFixture f;
    QMenu* menu = f.ui->N->createStandardContextMenu();
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    delete menu;
    QVERIFY2(texts.join(u' ').contains(QStringLiteral("粘贴")), qPrintable(texts.join(u' ')));
}

// A huge paste with control, bidirectional and combining characters: kept in the entry up to the
// limit of what an entry holds, saved, and read back the same at the next start.
void TestPeople::hostilePasteIsKeptUpToTheLimit() {
    const QString hostile = QString::fromUtf16(u"\0\u202e\u0301🥜", 5);
    const QString pasted = (hostile + QString(1 << 20, u'x')).left(inputLengthLimit);
    QByteArray saved;
    {
        WindowFixture f;
        QApplication::clipboard()->setText(hostile + QString(1 << 20, u'x'));
        f.ui->轮作品种->setFocus();
        f.ui->轮作品种->selectAll();
        f.ui->轮作品种->paste();
        QCOMPARE(f.ui->轮作品种V.get(), pasted);
        QVERIFY(f.ui->轮作品种V.get().startsWith(hostile));
        QTest::mouseClick(f.window->findChild<QPushButton*>(QStringLiteral("水分管理")),
                          Qt::LeftButton);
        saved = f.savedFile();
    }
    WindowFixture again(saved);
    QCOMPARE(again.ui->轮作品种V.get(), pasted);
}

QTEST_MAIN(TestPeople)
#include "tst_people.moc"
