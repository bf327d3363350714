// The entry checks through real focus changes: clicks, Tab, the window losing the focus, the
// entry's own context menu, and changes made by the program.
#include "windowfixture.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>

using namespace ostrevan;

namespace {

// Where a part of the scroll bar stands, as its style draws it.
QRect partOf(QScrollBar* bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

} // namespace

class TestChecks : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void leavingWithInvalidTextEmptiesOnce_data();
    void leavingWithInvalidTextEmptiesOnce();
    void leavingWithValidTextChangesNothing_data();
    void leavingWithValidTextChangesNothing();
    void tabOutOfEmptyEntryComesBackOnce();
    void rotationVarietyChecksPeanutVariety();
    void windowLosingFocusRunsCheck();
    void contextMenuIsNotLeaving();
    void focusGivenBackRunsCheckOfEntryLeft_data();
    void focusGivenBackRunsCheckOfEntryLeft();
    void programChangeRunsCheck();
    void scrollingResultKeepsFocusInEntry_data();
    void scrollingResultKeepsFocusInEntry();
    void clickIntoResultTextTakesFocus();
};

void TestChecks::leavingWithInvalidTextEmptiesOnce_data() {
    QTest::addColumn<QString>("entryName");
    QTest::addColumn<QString>("typed");
    QTest::newRow("area abc") << "field_area"
                              << "abc";
    QTest::newRow("nitrogen with comma decimal") << "N"
                                                 << "1,5";
    QTest::newRow("calcium with two points") << "Ca"
                                             << "1.2.3";
    QTest::newRow("pH exponent without digits") << "pH"
                                                << "1e";
    QTest::newRow("sowing date 2020-3-1") << "播种日期"
                                          << "2020-3-1";
    QTest::newRow("sowing date of eleven characters") << "播种日期"
                                                      << "2020-03-011";
    QTest::newRow("empty peanut variety") << "花生品种"
                                          << "";
}

// Leaving empties the value and puts the cursor back; leaving again then checks nothing.
void TestChecks::leavingWithInvalidTextEmptiesOnce() {
    QFETCH(QString, entryName);
    QFETCH(QString, typed);
    WindowFixture f;
    auto* entry = f.window->findChild<QLineEdit*>(entryName);
    QVERIFY(WindowFixture::typeInto(entry, typed));
    QVERIFY(WindowFixture::clickInto(f.ui->OM == entry ? f.ui->K : f.ui->OM));
    QTRY_VERIFY(entry->hasFocus());
    QCOMPARE(entry->text(), QString());
    QVERIFY(!f.ui->checks.isOn(entry));

    QVERIFY(WindowFixture::clickInto(f.ui->OM));
    QTRY_VERIFY(f.ui->OM->hasFocus());
    QTRY_VERIFY(f.focusSettled());
    QVERIFY(f.ui->OM->hasFocus());
    QCOMPARE(entry->text(), QString());
}

void TestChecks::leavingWithValidTextChangesNothing_data() {
    QTest::addColumn<QString>("entryName");
    QTest::addColumn<QString>("typed");
    QTest::newRow("area with blanks around") << "field_area"
                                             << " 7 ";
    QTest::newRow("nitrogen 1e3") << "N"
                                  << "1e3";
    QTest::newRow("phosphorus .5") << "P"
                                   << ".5";
    QTest::newRow("potassium 5.") << "K"
                                  << "5.";
    QTest::newRow("negative calcium") << "Ca"
                                      << "-12";
    QTest::newRow("pH of 40 has no range") << "pH"
                                           << "40";
    QTest::newRow("date with slashes has ten characters") << "播种日期"
                                                          << "2020/03/01";
    QTest::newRow("variety of blanks") << "花生品种"
                                       << "   ";
}

void TestChecks::leavingWithValidTextChangesNothing() {
    QFETCH(QString, entryName);
    QFETCH(QString, typed);
    WindowFixture f;
    auto* entry = f.window->findChild<QLineEdit*>(entryName);
    QVERIFY(WindowFixture::typeInto(entry, typed));
    QVERIFY(WindowFixture::clickInto(f.ui->生育天数));
    QTRY_VERIFY(f.ui->生育天数->hasFocus());
    QTRY_VERIFY(f.focusSettled());
    QVERIFY(f.ui->生育天数->hasFocus());
    QCOMPARE(entry->text(), typed);
    QVERIFY(f.ui->checks.isOn(entry));
}

void TestChecks::tabOutOfEmptyEntryComesBackOnce() {
    WindowFixture f;
    QVERIFY(WindowFixture::typeInto(f.ui->N, QString()));
    QTest::keyClick(f.ui->N, Qt::Key_Tab);
    QTRY_VERIFY(f.ui->N->hasFocus());
    QTest::keyClick(f.ui->N, Qt::Key_Tab);
    QTRY_VERIFY(f.ui->P->hasFocus());
    QCOMPARE(f.ui->N->text(), QString());
}

void TestChecks::rotationVarietyChecksPeanutVariety() {
    WindowFixture f;
    // An empty peanut variety whose own check has not run yet: no typing leaves one behind, as
    // leaving the entry checks it.
    f.ui->花生品种V.setQuietly(QString());
    QVERIFY(WindowFixture::clickInto(f.ui->轮作品种));
    QTRY_VERIFY(f.ui->轮作品种->hasFocus());

    // Leaving the rotation variety tests the peanut variety and sends the focus there.
    QVERIFY(WindowFixture::clickInto(f.ui->生育天数));
    QTRY_VERIFY(f.ui->花生品种->hasFocus());
    QVERIFY(!f.ui->checks.isOn(f.ui->轮作品种));
    QVERIFY(f.ui->checks.isOn(f.ui->花生品种));

    // Leaving the still empty peanut variety brings the focus back into it once...
    QVERIFY(WindowFixture::clickInto(f.ui->生育天数));
    QTRY_VERIFY(f.ui->花生品种->hasFocus());
    QVERIFY(!f.ui->checks.isOn(f.ui->花生品种));

    // ...and from then on neither variety entry checks anything.
    QVERIFY(WindowFixture::clickInto(f.ui->轮作品种));
    QTRY_VERIFY(f.ui->轮作品种->hasFocus());
    QVERIFY(WindowFixture::clickInto(f.ui->生育天数));
    QTRY_VERIFY(f.focusSettled());
    QVERIFY(f.ui->生育天数->hasFocus());
    QCOMPARE(f.ui->轮作品种->text(), QStringLiteral("Selvane"));
    QCOMPARE(f.ui->花生品种->text(), QString());
}

void TestChecks::windowLosingFocusRunsCheck() {
    WindowFixture f;
    QVERIFY(WindowFixture::typeInto(f.ui->K, QStringLiteral("abc")));
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_COMPARE(f.ui->K->text(), QString());
    QVERIFY(!f.ui->checks.isOn(f.ui->K));
}

void TestChecks::contextMenuIsNotLeaving() {
    WindowFixture f;
    QVERIFY(WindowFixture::typeInto(f.ui->field_area, QStringLiteral("abc")));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            f.ui->field_area->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(f.ui->field_area, &event);
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(qobject_cast<QMenu*>(popup));
    QCOMPARE(f.ui->field_area->text(), QStringLiteral("abc"));
    QVERIFY(f.ui->checks.isOn(f.ui->field_area));

    popup->close();
    QVERIFY(WindowFixture::clickInto(f.ui->N));
    QTRY_COMPARE(f.ui->field_area->text(), QString());
}

// The focus a failed check gives back is a focus change like any other: it runs the check of the
// entry the user had just moved into.
void TestChecks::focusGivenBackRunsCheckOfEntryLeft_data() {
    QTest::addColumn<QString>("nitrogen");
    QTest::addColumn<bool>("nitrogenCheckStaysOn");
    QTest::addColumn<QString>("focusEndsIn");
    QTest::newRow("valid entry passes and keeps its check") << "93" << true << "field_area";
    QTest::newRow("empty entry fails in turn and takes the focus") << "" << false << "N";
}

void TestChecks::focusGivenBackRunsCheckOfEntryLeft() {
    QFETCH(QString, nitrogen);
    QFETCH(bool, nitrogenCheckStaysOn);
    QFETCH(QString, focusEndsIn);
    WindowFixture f;
    f.ui->NV.setQuietly(nitrogen); // as it stands, its check not yet run
    QVERIFY(WindowFixture::typeInto(f.ui->field_area, QStringLiteral("abc")));
    QVERIFY(WindowFixture::clickInto(f.ui->N));
    // The click puts the focus into N at once; the moves of the failed checks follow from the
    // event loop one after the other (slowly under Wine, where each is a round of window calls).
    QTRY_VERIFY(f.focusSettled() &&
                QApplication::focusWidget() == f.window->findChild<QWidget*>(focusEndsIn));
    QCOMPARE(QApplication::focusWidget()->objectName(), focusEndsIn);
    QCOMPARE(f.ui->field_area->text(), QString());
    QVERIFY(!f.ui->checks.isOn(f.ui->field_area));
    QCOMPARE(f.ui->checks.isOn(f.ui->N), nitrogenCheckStaysOn);
}

void TestChecks::programChangeRunsCheck() {
    WindowFixture f;
    f.ui->NV.set(QStringLiteral("93")); // the same text: no check
    QVERIFY(f.ui->checks.isOn(f.ui->N));
    f.ui->NV.set(QStringLiteral("4.5"));
    QVERIFY(f.ui->checks.isOn(f.ui->N));
    f.ui->NV.set(QStringLiteral("n/a"));
    QCOMPARE(f.ui->N->text(), QString());
    QVERIFY(!f.ui->checks.isOn(f.ui->N));
    QTRY_VERIFY(f.ui->N->hasFocus());
    f.ui->NV.set(QStringLiteral("again not a number")); // switched off: shown as it is
    QCOMPARE(f.ui->N->text(), QStringLiteral("again not a number"));
}

void TestChecks::scrollingResultKeepsFocusInEntry_data() {
    QTest::addColumn<QStyle::SubControl>("part");
    QTest::addColumn<int>("dragged"); // pixels down with the button held
    QTest::newRow("click on the bar below the handle") << QStyle::SC_ScrollBarAddPage << 0;
    QTest::newRow("click on the down arrow") << QStyle::SC_ScrollBarAddLine << 0;
    QTest::newRow("handle dragged down") << QStyle::SC_ScrollBarSlider << 40;
}

// The scroll bar scrolls the advice and leaves the keyboard where it was: no check runs, and the
// next key goes on into the entry being edited.
void TestChecks::scrollingResultKeepsFocusInEntry() {
    QFETCH(QStyle::SubControl, part);
    QFETCH(int, dragged);
    WindowFixture f;
    f.ui->helptext();
    QScrollBar* bar = f.ui->textResult->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QVERIFY(WindowFixture::typeInto(f.ui->N, QStringLiteral("abc")));

    const QPoint at = partOf(bar, part).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, at);
    if (dragged > 0)
        QTest::mouseMove(bar, at + QPoint(0, dragged));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at + QPoint(0, dragged));
    QVERIFY(bar->value() > 0);
    QTRY_VERIFY(f.focusSettled());
    QVERIFY(f.ui->N->hasFocus());
    QVERIFY(f.ui->checks.isOn(f.ui->N));

    QTest::keyClick(f.window->windowHandle(), Qt::Key_D);
    QCOMPARE(f.ui->N->text(), QStringLiteral("abcd"));
}

void TestChecks::clickIntoResultTextTakesFocus() {
    WindowFixture f;
    f.ui->helptext();
    QVERIFY(WindowFixture::clickInto(f.ui->N));
    QTRY_VERIFY(f.ui->N->hasFocus());
    QTest::mouseClick(f.ui->textResult->viewport(), Qt::LeftButton);
    QTRY_VERIFY(f.ui->textResult->hasFocus());
}

QTEST_MAIN(TestChecks)
#include "tst_checks.moc"
