// What the window offers people beyond mouse and keyboard: screen readers, Chinese input
// methods, and Qt's own texts in Chinese.
#include "windowfixture.h"

#include "app/translation.h"
#include "params/widgets/cropbox.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>

using namespace ostrevan;

namespace {

// A part of the window by its object name, or one of the parts that have none.
QWidget* partNamed(const WindowFixture& f, const QString& name) {
    if (name == QLatin1String("menu bar"))
        return f.window->menuBar();
    if (name == QLatin1String("crop list"))
        return f.ui->轮作作物->view();
    if (name == QLatin1String("result scroll bar"))
        return f.ui->textResult->verticalScrollBar();
    return f.window->findChild<QWidget*>(name);
}

QString accessibleText(QWidget* widget, QAccessible::Text text) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(text) : QStringLiteral("(not accessible)");
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void accessibleNames_data();
    void accessibleNames();
    void everyInputAndButtonNamedByItsCaption();
    void dropDownNamedByCaptionValuedByCrop();
    void rotationVarietyNamedByCurrentCrop();
    void inputMethodCommitReachesTextValue();
    void contextMenuSpeaksChinese();
    void hostilePasteIsKeptUpToTheLimit();
};

void TestAccessibility::accessibleNames_data() {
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
    QTest::newRow("drop-down, by its caption and not its crop") << "轮作作物"
                                                                << "轮作作物";
    QTest::newRow("menu bar") << "menu bar"
                              << "菜单栏";
    QTest::newRow("crop list") << "crop list"
                               << "轮作作物列表";
    QTest::newRow("result area's scroll bar") << "result scroll bar"
                                              << "查询结果滚动条";
}

void TestAccessibility::accessibleNames() {
    QFETCH(QString, objectName);
    QFETCH(QString, name);
    WindowFixture f;
    QWidget* widget = partNamed(f, objectName);
    QVERIFY(widget);
    QCOMPARE(accessibleText(widget, QAccessible::Name), name);
}

// What a screen reader says for each input and button is the caption a sighted user reads above
// it or on it: the text of the label whose buddy it is, of the caption entry above the rotation
// variety, or of the button itself.
void TestAccessibility::everyInputAndButtonNamedByItsCaption() {
    WindowFixture f;
    Q_EMIT f.ui->轮作作物->activated(3); // a crop that is no caption's text
    QHash<QWidget*, QString> captions;
    for (QLabel* label : f.window->findChildren<QLabel*>())
        if (label->buddy())
            captions.insert(label->buddy(), label->text());
    captions.insert(f.ui->轮作品种, f.ui->label轮作品种->text());
    int inputs = 0;
    for (QWidget* widget : f.window->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(widget) && !qobject_cast<QComboBox*>(widget))
            continue;
        if (widget == f.ui->label轮作品种 || qobject_cast<QComboBox*>(widget->parentWidget()))
            continue; // the caption entry, and the drop-down's own text field
        QVERIFY2(captions.contains(widget), qPrintable(widget->objectName()));
        QCOMPARE(accessibleText(widget, QAccessible::Name), captions.value(widget));
        ++inputs;
    }
    QCOMPARE(inputs, 7 + 5);
    const QList<QPushButton*> buttons = f.window->findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 14);
    for (QPushButton* button : buttons)
        QCOMPARE(accessibleText(button, QAccessible::Name), button->text());
}

// A combo box's accessible name is its current text in Qt's own interface on Linux: this one is
// named by its caption, tells its crop as its value, is labelled by the caption too, and opens
// its list when a screen reader asks.
void TestAccessibility::dropDownNamedByCaptionValuedByCrop() {
    WindowFixture f;
    Q_EMIT f.ui->轮作作物->activated(3);
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(f.ui->轮作作物);
    QCOMPARE(box->role(), QAccessible::ComboBox);
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("轮作作物"));
    QCOMPARE(box->text(QAccessible::Value), QStringLiteral("大豆"));
    const auto relations = box->relations(QAccessible::Label);
    QVERIFY(std::any_of(relations.begin(), relations.end(), [&](const auto& relation) {
        return relation.first->object() == f.ui->label轮作作物;
    }));
    QVERIFY(!box->state().expanded);
    QAccessibleActionInterface* actions = box->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY(f.ui->轮作作物->view()->isVisible());
    QVERIFY(box->state().expanded);
    QTest::keyClick(f.ui->轮作作物->view(), Qt::Key_Escape);
    QTRY_VERIFY(!f.ui->轮作作物->view()->isVisible());
    QCOMPARE(f.ui->轮作作物->currentText(), QStringLiteral("大豆"));
}

void TestAccessibility::rotationVarietyNamedByCurrentCrop() {
    WindowFixture f;
    Q_EMIT f.ui->轮作作物->activated(5);
    QCOMPARE(QAccessible::queryAccessibleInterface(f.ui->轮作品种)->text(QAccessible::Name),
             QStringLiteral("甘蔗品种"));
}

void TestAccessibility::inputMethodCommitReachesTextValue() {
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

void TestAccessibility::contextMenuSpeaksChinese() {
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
void TestAccessibility::hostilePasteIsKeptUpToTheLimit() {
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

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
