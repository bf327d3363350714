// Chinese input methods as the platform's input method drives the window: text being composed
// (preedit) and committed, sent as QInputMethodEvent to the part with the focus; the read-only
// crop drop-down, a click on a button or menu entry during a composition, and where the input
// method is told the entry stands once the panels have scrolled.
#include "windowfixture.h"

#include "panels/cropbox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

using namespace ostrevan;

namespace {

// An input method's event, as the platform's input context sends it to the focus object.
void sendToFocus(const QString& preedit, const QString& commit = QString()) {
    QObject* focus = QGuiApplication::focusObject();
    QVERIFY2(focus, "nothing has the focus");
    QInputMethodEvent event(preedit, {});
    if (!commit.isNull())
        event.setCommitString(commit);
    QCoreApplication::sendEvent(focus, &event);
}

// Whether the focus object takes input methods' text, as the platform's input context asks
// before it composes.
bool focusTakesInputMethods() {
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &query);
    return query.value(Qt::ImEnabled).toBool();
}

QScrollArea* scrollingHolderOf(QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto* holder = qobject_cast<QScrollArea*>(up))
            return holder;
    return nullptr;
}

// Where the entry's cursor stands in its window, as Qt's widgets tell it.
QRect cursorInWindow(QWidget* entry) {
    const QRect cursor = entry->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return cursor.translated(entry->mapTo(entry->window(), QPoint(0, 0)));
}

} // namespace

class TestInputMethod : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void cropBoxTakesNoInputMethodText_data();
    void cropBoxTakesNoInputMethodText();
    void clickDuringCompositionReadsWhatIsShown_data();
    void clickDuringCompositionReadsWhatIsShown();
    void candidateListFollowsMovedEntry_data();
    void candidateListFollowsMovedEntry();
};

void TestInputMethod::cropBoxTakesNoInputMethodText_data() {
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("commit"); // null: the composition is given up (Escape)
    QTest::newRow("dadou, then 大豆 committed") << "dadou"
                                                << "大豆";
    QTest::newRow("huasheng, then 花生 (no crop) committed") << "huasheng"
                                                             << "花生";
    QTest::newRow("dadou, then Escape") << "dadou" << QString();
}

// The box changes only by a pick from its list: it tells the input method it takes no text, and
// a composition or commit sent to it all the same leaves the crop, its caption and what
// 轮作模式 reads and saves as they were.
void TestInputMethod::cropBoxTakesNoInputMethodText() {
    QFETCH(QString, preedit);
    QFETCH(QString, commit);
    WindowFixture f;
    CropBox* box = f.ui->轮作作物;
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(QGuiApplication::focusObject(), box);
    QVERIFY(!focusTakesInputMethods());

    const QImage shown = box->grab().toImage();
    sendToFocus(preedit);
    // Neither the crop, which Qt's text field would replace as it does a selection, nor the
    // composed text shows.
    QCOMPARE(box->lineEdit()->text(), QStringLiteral("水稻"));
    QCOMPARE(box->grab().toImage(), shown);
    if (commit.isNull())
        sendToFocus(QString(), QString());
    else
        sendToFocus(QString(), commit);
    QCOMPARE(box->currentText(), QStringLiteral("水稻"));
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(f.ui->轮作作物V.get(), QStringLiteral("水稻"));
    QCOMPARE(f.ui->label轮作品种->text(), QStringLiteral("水稻品种"));

    QVERIFY(f.trigger(QStringLiteral("轮作模式")));
    QVERIFY(f.result().contains(QStringLiteral("水稻")));
    QVERIFY2(f.savedFile().contains(R"("\u8f6e\u4f5c\u4f5c\u7269": "\u6c34\u7a3b")"),
             f.savedFile().constData());
}

void TestInputMethod::clickDuringCompositionReadsWhatIsShown_data() {
    QTest::addColumn<QString>("entry");    // object name
    QTest::addColumn<bool>("replace");     // the composition replaces the whole text
    QTest::addColumn<QString>("preedit");  // being composed when the click comes
    QTest::addColumn<QString>("caption");  // of the button or menu entry clicked
    QTest::addColumn<QString>("shown");    // the entry's text afterwards
    QTest::addColumn<QString>("answer");   // a part of the answer shown
    QTest::addColumn<QByteArray>("saved"); // a part of the record saved
    QTest::newRow("a variety emptied, 水稻 being composed, a button")
        << "花生品种" << true << "水稻"
        << "水分管理"
        << "水稻"
        << "" << QByteArray(R"("\u82b1\u751f\u54c1\u79cd": "\u6c34\u7a3b")");
    QTest::newRow("号 being composed after Dunmar 12, a button")
        << "花生品种" << false << "号"
        << "品种选择"
        << "Dunmar 12号"
        << "" << QByteArray(R"("\u82b1\u751f\u54c1\u79cd": "Dunmar 12\u53f7")");
    QTest::newRow("the area being composed, read by 种子用量")
        << "field_area" << true << "12"
        << "种子用量"
        << "12"
        << "180.0㎏" << QByteArray(R"({"\u9762\u79ef": "12")");
    QTest::newRow("the rotation variety being composed, a menu entry")
        << "轮作品种" << false << "甲"
        << "营养特点"
        << "Selvane甲"
        << "" << QByteArray(R"("\u8f6e\u4f5c\u54c1\u79cd": "Selvane\u7532"})");
}

// A button or menu entry takes no focus, so Qt's own commit on a focus change does not come:
// the click finishes the composition first, and what the entry showed is what the topic reads
// and saves, once. The entry keeps the focus and the text, with nothing left being composed.
void TestInputMethod::clickDuringCompositionReadsWhatIsShown() {
    QFETCH(QString, entry);
    QFETCH(bool, replace);
    QFETCH(QString, preedit);
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    QFETCH(QString, answer);
    QFETCH(QByteArray, saved);
    WindowFixture f;
    auto* edit = f.find<QLineEdit>(entry);
    QVERIFY(edit);
    edit->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(edit->hasFocus());
    if (replace)
        edit->selectAll();
    else
        edit->end(false);
    sendToFocus(preedit);
    QCOMPARE(edit->text(), replace ? QString() : shown.chopped(preedit.size()));

    QVERIFY(f.trigger(caption));
    QCOMPARE(edit->text(), shown);
    QVERIFY(edit->hasFocus());
    QVERIFY2(f.result().contains(answer), qPrintable(f.result()));
    QVERIFY2(f.savedFile().contains(saved), f.savedFile().constData());

    // Nothing is left being composed: a second click reads the same, and typing goes on after it.
    QVERIFY(f.trigger(caption));
    QCOMPARE(edit->text(), shown);
    sendToFocus(QString(), QStringLiteral("1"));
    QCOMPARE(edit->text(), shown + QStringLiteral("1"));
}

void TestInputMethod::candidateListFollowsMovedEntry_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("move"); // what moves the entry in the window
    QTest::newRow("640 x 480, the panels scrolled down") << "轮作品种"
                                                         << "scroll";
    QTest::newRow("640 x 480, the panels scrolled back left") << "pH"
                                                              << "scroll left";
    QTest::newRow("1200 x 600 made 640 x 480: the entry scrolled into view") << "轮作品种"
                                                                             << "resize";
}

// The input method places its candidate list at the cursor rectangle it is told, in the window's
// coordinates. After the panels scroll, or the window changes size, under an entry that keeps the
// focus, it is told the entry's new place at once, not the one the entry had before.
void TestInputMethod::candidateListFollowsMovedEntry() {
    QFETCH(QString, entry);
    QFETCH(QString, move);
    WindowFixture f;
    auto* edit = f.find<QLineEdit>(entry);
    QVERIFY(edit);
    QScrollArea* holder = scrollingHolderOf(edit);
    QVERIFY(holder);
    if (move != QLatin1String("resize")) {
        f.window->resize(640, 480);
        QTRY_VERIFY(holder->verticalScrollBar()->maximum() > 0);
    }
    edit->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(edit->hasFocus());
    QInputMethod* inputMethod = QGuiApplication::inputMethod();
    const QRect before = cursorInWindow(edit);
    QCOMPARE(inputMethod->cursorRectangle().toRect(), before);

    QSignalSpy told(inputMethod, &QInputMethod::cursorRectangleChanged);
    if (move == QLatin1String("scroll"))
        holder->verticalScrollBar()->setValue(0);
    else if (move == QLatin1String("scroll left"))
        holder->horizontalScrollBar()->setValue(0);
    else
        f.window->resize(640, 480);
    QTRY_VERIFY(cursorInWindow(edit) != before);
    QVERIFY(edit->hasFocus());
    QVERIFY(told.count() > 0);
    QCOMPARE(inputMethod->cursorRectangle().toRect(), cursorInWindow(edit));
}

QTEST_MAIN(TestInputMethod)
#include "tst_inputmethod.moc"
