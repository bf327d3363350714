// The rotation-crop drop-down: picking by keyboard, mouse and wheel, the list opened and kept
// open by the left button alone, and the check of the entry a press leaves.
#include "windowfixture.h"

#include "panels/cropbox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

using namespace ostrevan;

namespace {

// Mouse input through the window system, as a real pointer: while the crop list is open it holds
// the pointer, and a release lands on the list, wherever it happens. Qt gives the focus, makes a
// double-click of two quick clicks and sends the context menu event as it does for a real mouse.
void pressAndRelease(QWidget* widget, QPoint position, int heldMilliseconds,
                     Qt::MouseButton button = Qt::LeftButton) {
    QWindow* window = widget->window()->windowHandle();
    const QPoint at = widget->mapTo(widget->window(), position);
    QTest::mousePress(window, button, {}, at);
    if (heldMilliseconds > 0)
        QTest::qWait(heldMilliseconds);
    QTest::mouseRelease(window, button, {}, at);
}

// Where on the crop box a press lands: across its text field, from the left end to the right
// end, or on its arrow.
QPoint pointOnCropBox(CropBox* box, const QString& part, double where) {
    if (part == QLatin1String("arrow")) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = true;
        option.subControls = QStyle::SC_All;
        const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxArrow, box);
        return arrow.center();
    }
    QLineEdit* name = box->lineEdit();
    return name->mapTo(box, QPoint(int(name->width() * where), name->height() / 2));
}

// Picks the crop from the open list with a click, as a user does.
void clickItem(CropBox* box, const QString& crop) {
    QAbstractItemView* list = box->view();
    const QRect item = list->visualRect(list->model()->index(box->findText(crop), 0));
    pressAndRelease(list->viewport(), item.center(), 0);
}

} // namespace

class TestCropBox : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void pickingCropSetsCaptionNotVariety();
    void pickingSameCropCountsAsSelection();
    void clickOnCropNamePicksFromList_data();
    void clickOnCropNamePicksFromList();
    void listStaysOpenUntilPickEscapeOrClickElsewhere_data();
    void listStaysOpenUntilPickEscapeOrClickElsewhere();
    void onlyTheLeftButtonActsOnCropBox_data();
    void onlyTheLeftButtonActsOnCropBox();
    void failedCheckKeepsCropListClosed();
    void wheelOnCropBoxPicksNeighbour_data();
    void wheelOnCropBoxPicksNeighbour();
    void wheelOverUnfocusedBoxScrollsPanels_data();
    void wheelOverUnfocusedBoxScrollsPanels();
};

void TestCropBox::pickingCropSetsCaptionNotVariety() {
    WindowFixture f;
    QCOMPARE(f.ui->label轮作品种->text(), QStringLiteral("水稻品种"));
    QVERIFY(WindowFixture::typeInto(f.find<QLineEdit>(QStringLiteral("轮作品种")),
                                    QStringLiteral("Kelso 7")));
    auto* crops = f.find<QComboBox>(QStringLiteral("轮作作物"));
    QVERIFY(crops);
    crops->setFocus();
    QTRY_VERIFY(crops->hasFocus());
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(crops, Qt::Key_Down);
    QCOMPARE(f.ui->轮作作物->currentText(), QStringLiteral("大豆"));
    QCOMPARE(f.ui->label轮作品种->text(), QStringLiteral("大豆品种"));
    QCOMPARE(f.ui->轮作品种->text(), QStringLiteral("Kelso 7"));
    QVERIFY(f.result().contains(QStringLiteral("花生与大豆轮作")));
    QVERIFY(!f.hasSavedFile());
}

// The caption is an entry that the user may edit; picking sets it again.
void TestCropBox::pickingSameCropCountsAsSelection() {
    WindowFixture f;
    QVERIFY(WindowFixture::typeInto(f.find<QLineEdit>(QStringLiteral("label轮作品种")),
                                    QStringLiteral("edited")));
    QVERIFY(f.trigger(QStringLiteral("帮助")));
    Q_EMIT f.ui->轮作作物->activated(0);
    QCOMPARE(f.ui->label轮作品种->text(), QStringLiteral("水稻品种"));
    QVERIFY(f.result().startsWith(QStringLiteral("花生与水稻轮作")));
    QCOMPARE(f.resultFormatAt(0).font().pointSize(), 36);
}

void TestCropBox::clickOnCropNamePicksFromList_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<double>("where"); // across the text field, from its left end to its right end
    QTest::addColumn<int>("heldMilliseconds");
    const int doubleClick = QApplication::doubleClickInterval();
    QTest::newRow("quick click on the name") << "name" << 0.5 << 0;
    QTest::newRow("quick click at the left end of the text field") << "name" << 0.02 << 0;
    QTest::newRow("quick click at the right end of the text field") << "name" << 0.98 << 0;
    QTest::newRow("press on the name held past a double-click")
        << "name" << 0.5 << doubleClick + 100;
    QTest::newRow("quick click on the arrow") << "arrow" << 0.0 << 0;
    QTest::newRow("press on the arrow held past a double-click")
        << "arrow" << 0.0 << doubleClick + 100;
}

// The list opens on the press and stays open when the button comes up, however long it was held;
// a click on an item then picks it as the keyboard does.
void TestCropBox::clickOnCropNamePicksFromList() {
    QFETCH(QString, part);
    QFETCH(double, where);
    QFETCH(int, heldMilliseconds);
    WindowFixture f;
    CropBox* box = f.ui->轮作作物;
    pressAndRelease(box, pointOnCropBox(box, part, where), heldMilliseconds);
    QAbstractItemView* list = box->view();
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->model()->rowCount(), 6);

    clickItem(box, QStringLiteral("大豆"));
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(box->currentText(), QStringLiteral("大豆"));
    QCOMPARE(f.ui->label轮作品种->text(), QStringLiteral("大豆品种"));
    QVERIFY(f.result().startsWith(QStringLiteral("花生与大豆轮作")));
    QVERIFY(!f.hasSavedFile());
    QTRY_VERIFY(box->lineEdit()->hasFocus());
}

void TestCropBox::listStaysOpenUntilPickEscapeOrClickElsewhere_data() {
    QTest::addColumn<QString>("second"); // what follows the click that opened the list
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("a second click on the name, a double-click") << "name" << true;
    QTest::newRow("a second click on the arrow") << "arrow" << true;
    QTest::newRow("Escape") << "Escape" << false;
    QTest::newRow("a click into an entry") << "entry" << false;
}

// One rule for the whole box: a press on it opens the list, or keeps it open; only Escape, a
// click elsewhere or a pick closes it.
void TestCropBox::listStaysOpenUntilPickEscapeOrClickElsewhere() {
    QFETCH(QString, second);
    QFETCH(bool, staysOpen);
    WindowFixture f;
    CropBox* box = f.ui->轮作作物;
    pressAndRelease(box, pointOnCropBox(box, QStringLiteral("name"), 0.5), 0);
    QAbstractItemView* list = box->view();
    QTRY_VERIFY(list->isVisible());
    if (second == QLatin1String("Escape"))
        QTest::keyClick(list, Qt::Key_Escape);
    else if (second == QLatin1String("entry"))
        pressAndRelease(f.ui->N, QPoint(4, f.ui->N->height() / 2), 0);
    else
        pressAndRelease(box, pointOnCropBox(box, second, 0.5), 0);
    QTRY_COMPARE(list->isVisible(), staysOpen);
    QCOMPARE(f.ui->label轮作品种->text(), QStringLiteral("水稻品种"));
    QVERIFY(f.result().contains(QStringLiteral("欢迎")));
    if (staysOpen) {
        clickItem(box, QStringLiteral("芝麻"));
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(f.ui->label轮作品种->text(), QStringLiteral("芝麻品种"));
    }
}

void TestCropBox::onlyTheLeftButtonActsOnCropBox_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("right click on the name") << "name" << Qt::RightButton;
    QTest::newRow("right click on the arrow") << "arrow" << Qt::RightButton;
    QTest::newRow("middle click on the name") << "name" << Qt::MiddleButton;
}

// Another button than the left one does nothing on the box: no list, no context menu, and the
// entry being edited keeps the focus. The left button then picks as ever.
void TestCropBox::onlyTheLeftButtonActsOnCropBox() {
    QFETCH(QString, part);
    QFETCH(Qt::MouseButton, button);
    WindowFixture f;
    CropBox* box = f.ui->轮作作物;
    QVERIFY(WindowFixture::typeInto(f.ui->Ca, QStringLiteral("zz")));
    pressAndRelease(box, pointOnCropBox(box, part, 0.5), 0, button);
    // A press that took the focus would have run the check of the entry and queued the focus back.
    QTRY_VERIFY(f.focusSettled());
    QVERIFY(!box->view()->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QVERIFY(f.ui->Ca->hasFocus());
    QCOMPARE(f.ui->Ca->text(), QStringLiteral("zz"));

    QVERIFY(WindowFixture::typeInto(f.ui->Ca, QStringLiteral("3.5")));
    pressAndRelease(box, pointOnCropBox(box, part, 0.5), 0);
    QTRY_VERIFY(box->view()->isVisible());
    clickItem(box, QStringLiteral("大豆"));
    QTRY_VERIFY(!box->view()->isVisible());
    QCOMPARE(box->currentText(), QStringLiteral("大豆"));
    QVERIFY(f.result().startsWith(QStringLiteral("花生与大豆轮作")));
}

// The press into the box runs the check of the entry it leaves; where that fails, the focus goes
// back to the entry and the list does not open, so the keys go on to the entry.
void TestCropBox::failedCheckKeepsCropListClosed() {
    WindowFixture f;
    CropBox* box = f.ui->轮作作物;
    QVERIFY(WindowFixture::typeInto(f.ui->Ca, QStringLiteral("zz")));
    pressAndRelease(box, pointOnCropBox(box, QStringLiteral("name"), 0.5), 0);
    QTRY_VERIFY(f.ui->Ca->hasFocus());
    QVERIFY(!box->view()->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(f.ui->Ca->text(), QString());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
    QCOMPARE(f.ui->Ca->text(), QStringLiteral("4"));
    QCOMPARE(box->currentText(), QStringLiteral("水稻"));

    // The calcium entry's check is off now: the next press opens the list.
    pressAndRelease(box, pointOnCropBox(box, QStringLiteral("name"), 0.5), 0);
    QTRY_VERIFY(box->view()->isVisible());
}

void TestCropBox::wheelOnCropBoxPicksNeighbour_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("notch");  // the wheel turned towards the user is negative
    QTest::addColumn<QString>("to"); // empty: nothing happens
    QTest::newRow("down from 玉米") << "玉米" << -120 << "甘薯";
    QTest::newRow("up from 玉米") << "玉米" << 120 << "水稻";
    QTest::newRow("up from the first crop") << "水稻" << 120 << "";
    QTest::newRow("down from the last crop") << "甘蔗" << -120 << "";
}

// A notch of the wheel over the box picks the crop above or below as a pick from the list does:
// caption and notice, nothing saved. At either end of the list nothing happens.
void TestCropBox::wheelOnCropBoxPicksNeighbour() {
    QFETCH(QString, from);
    QFETCH(int, notch);
    QFETCH(QString, to);
    WindowFixture f;
    CropBox* box = f.ui->轮作作物;
    f.ui->轮作作物V.set(from);
    QVERIFY(f.trigger(QStringLiteral("帮助")));
    const QString help = f.result();
    // Sent to the box, which the text field hands the wheel on to; that the focus stays where it
    // is takes a real pointer (the end-to-end test).
    const QPointF at = box->rect().center();
    QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    QVERIFY(!box->view()->isVisible());
    QVERIFY(!f.hasSavedFile());
    if (to.isEmpty()) {
        QCOMPARE(box->currentText(), from);
        QCOMPARE(f.result(), help);
        return;
    }
    QCOMPARE(box->currentText(), to);
    QCOMPARE(f.ui->label轮作品种->text(), to + QStringLiteral("品种"));
    QVERIFY(f.result().startsWith(QStringLiteral("花生与") + to + QStringLiteral("轮作")));
}

void TestCropBox::wheelOverUnfocusedBoxScrollsPanels_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("focused"); // the box has the keyboard focus
    QTest::addColumn<bool>("picks");   // else the panels scroll
    QTest::newRow("640 x 480, focus elsewhere: the panels scroll")
        << QSize(640, 480) << false << false;
    QTest::newRow("640 x 480, focus in the box: it picks") << QSize(640, 480) << true << true;
    QTest::newRow("1200 x 600, nothing scrolls: it picks") << QSize(1200, 600) << false << true;
}

// A wheel turn as the window system sends it, over the box: where the panels scroll and the box
// has no focus, the turn scrolls them and leaves the crop, its caption and the result area alone.
void TestCropBox::wheelOverUnfocusedBoxScrollsPanels() {
    QFETCH(QSize, size);
    QFETCH(bool, focused);
    QFETCH(bool, picks);
    WindowFixture f;
    f.window->resize(size);
    CropBox* box = f.ui->轮作作物;
    QScrollArea* holder = nullptr;
    for (QWidget* up = box->parentWidget(); up && !holder; up = up->parentWidget())
        holder = qobject_cast<QScrollArea*>(up);
    QVERIFY(holder);
    QTRY_COMPARE(holder->viewport()->width(), std::min(size.width(), holder->widget()->width()));
    if (focused) {
        box->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(box->hasFocus());
    }
    holder->ensureWidgetVisible(box, 0, 0);
    const int scrolled = holder->verticalScrollBar()->value();
    const QString result = f.result();
    // Delivered as the window system's turns are: to the widget under the pointer, and on up to
    // the parts below it as long as none takes it. (QApplication::sendEvent would make the turn
    // the program's own, which goes to its receiver alone.)
    const QPoint inWindow = box->mapTo(f.window.get(), box->rect().center());
    QWidget* under = f.window->childAt(inWindow);
    QVERIFY(under == box || box->isAncestorOf(under));
    const QPointF at = under->mapFrom(f.window.get(), inWindow);
    QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(under, &wheel);
    QCoreApplication::processEvents();
    QVERIFY(!f.hasSavedFile());
    if (picks) {
        QCOMPARE(box->currentText(), QStringLiteral("玉米"));
        QCOMPARE(f.ui->label轮作品种->text(), QStringLiteral("玉米品种"));
        QVERIFY(f.result().startsWith(QStringLiteral("花生与玉米轮作")));
        return;
    }
    QCOMPARE(box->currentText(), QStringLiteral("水稻"));
    QCOMPARE(f.ui->label轮作品种->text(), QStringLiteral("水稻品种"));
    QCOMPARE(f.result(), result);
    QVERIFY2(holder->verticalScrollBar()->value() > scrolled,
             qPrintable(QString::number(holder->verticalScrollBar()->value())));
}

QTEST_MAIN(TestCropBox)
#include "tst_cropbox.moc"
