// What the window offers people beyond mouse and keyboard: screen readers, Chinese input
// methods, and Qt's own texts in Chinese.
#include "accessibilityevents.h"
#include "windowfixture.h"

#include "app/translation.h"
#include "panels/cropbox.h"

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
#include <QSignalSpy>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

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

// Ends the test program with a failure when the work it guards has not ended in time: a screen
// reader's question that never returns would otherwise hang the whole run.
class Watchdog {
  public:
    Watchdog(std::chrono::seconds limit, const char* what)
        : thread_([this, limit, what] {
              std::unique_lock lock(mutex_);
              if (!ended_.wait_for(lock, limit, [this] { return done_; }))
                  qFatal("%s: no answer within %lld s", what,
                         static_cast<long long>(limit.count()));
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        thread_.join();
    }

  private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_;
};

const QList<QAccessible::TextBoundaryType> everyBoundary = {
    QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};

QAccessibleTextInterface* textInterfaceOf(QWidget* entry) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(entry);
    return accessible ? accessible->textInterface() : nullptr;
}

// Where each character of the text begins among its UTF-16 units, and the text's length last:
// screen readers count characters, a character beyond the basic plane as one.
QList<int> characterUnits(const QString& text) {
    QList<int> units;
    for (qsizetype at = 0; at < text.size(); ++at) {
        units.append(int(at));
        if (text.at(at).isHighSurrogate())
            ++at;
    }
    units.append(int(text.size()));
    return units;
}

// An entry's text of that many UTF-16 units (the most an entry holds: inputLengthLimit), of words,
// sentences, Chinese and characters beyond the basic plane.
QString longText(int units) {
    QString text;
    while (text.size() < units)
        text += QStringLiteral(" Dunmar 12.  花育 23号! 🥜 ok ");
    text.truncate(units);
    if (text.back().isHighSurrogate())
        text.back() = u'x';
    return text;
}

// A screen reader's sweep of a text interface showing the text in the view (global rectangle):
// the character, word, sentence and line at, before and after every offset, the end included
// (where the caret stands after Ctrl+Right or End); the rectangle of every character, one by one
// as the bridge answers a question for the extents of a range, and the character at its middle.
// Each part is a part of the text as shown, holding the offset, and the parts, followed from the
// start, make up the whole text. The end of the text has no rectangle; a character in view is
// found again at the middle of its own.
void sweep(QAccessibleTextInterface* text, const QString& shown, QRect view, const QString& where) {
    const QList<int> units = characterUnits(shown);
    const int count = int(units.size()) - 1;
    const auto expected = [&](int start, int end) {
        return shown.mid(units[start], units[end] - units[start]);
    };
    QCOMPARE(text->characterCount(), count);
    QCOMPARE(text->text(0, count), shown);
    for (QAccessible::TextBoundaryType boundary : everyBoundary) {
        QString walked;
        int walkedTo = 0;
        for (int offset = 0; offset <= count; ++offset) {
            const auto at = [&] {
                return qPrintable(
                    QStringLiteral("%1 at %2 by %3").arg(where).arg(offset).arg(boundary));
            };
            int start = -1, end = -1;
            const QString part = text->textAtOffset(offset, boundary, &start, &end);
            QVERIFY2(start >= 0 && start <= offset && offset <= end && end <= count, at());
            QVERIFY2(part == expected(start, end), at());
            QVERIFY2(offset == count || offset < end, at());
            if (start == walkedTo) {
                walked += part;
                walkedTo = end;
            }
            // The part before begins before the offset's part and the part after after it;
            // nothing before the first part or after the last may be told as -1.
            const QString before = text->textBeforeOffset(offset, boundary, &start, &end);
            QVERIFY2(start >= 0 && end <= count, at());
            QVERIFY2(before == expected(start, end), at());
            const QString after = text->textAfterOffset(offset, boundary, &start, &end);
            QVERIFY2(start >= 0 && end <= count, at());
            QVERIFY2(after == expected(start, end), at());
            QVERIFY2(after.isEmpty() || start > offset, at());
        }
        QVERIFY2(walked == shown, qPrintable(where));
    }
    QVERIFY2(text->characterRect(count).isNull(), qPrintable(where));
    QVERIFY2(text->characterRect(-1).isNull(), qPrintable(where));
    QRect range;
    int inView = 0;
    for (int offset = 0; offset < count; ++offset) {
        const QRect rect = text->characterRect(offset);
        QVERIFY2(rect.height() > 0 && rect.width() >= 0, qPrintable(where));
        range |= rect;
        if (rect.width() == 0 || !view.contains(rect.center()))
            continue;
        int start = -1, end = -1;
        text->textAtOffset(offset, QAccessible::CharBoundary, &start, &end);
        QVERIFY2(text->offsetAtPoint(rect.center()) == start,
                 qPrintable(QStringLiteral("%1 at %2").arg(where).arg(offset)));
        ++inView;
    }
    QVERIFY2(count == 0 || inView > 0, qPrintable(where));
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void accessibleNames_data();
    void accessibleNames();
    void everyInputAndButtonNamedByItsCaption();
    void dropDownNamedByCaptionValuedByCrop();
    void dropDownListWithItemsInTree();
    void dropDownTellsEachChangeOfCrop_data();
    void dropDownTellsEachChangeOfCrop();
    void rotationVarietyNamedByCurrentCrop();
    void everyEntryAnswersEveryOffsetAtOnce_data();
    void everyEntryAnswersEveryOffsetAtOnce();
    void entryTextParts_data();
    void entryTextParts();
    void entryEditsExactlyTheSpanAsked_data();
    void entryEditsExactlyTheSpanAsked();
    void readOnlyFieldOffersNoEditing();
    void entryRectanglesStandWhereTheCaretGoes_data();
    void entryRectanglesStandWhereTheCaretGoes();
    void resultAreaAnswersEveryOffsetAtOnce_data();
    void resultAreaAnswersEveryOffsetAtOnce();
    void resultAreaLinesHoldTheirOffsets();
    void resultAreaEditsAndStyles();
    void failedCheckIsToldAsItHappens_data();
    void failedCheckIsToldAsItHappens();
    void failedCheckInTheFocusedEntryKeepsItsObject();
    void newAnswerIsToldWithTheCaretAtItsStart();
    void returnAndEnterRunFocusedTopic_data();
    void returnAndEnterRunFocusedTopic();
    void dropDownIsNotEditable();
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

// The list is the box's first child, open or not, as in Qt's own combo box; its items are the six
// crops, the one shown selected while it is open.
void TestAccessibility::dropDownListWithItemsInTree() {
    WindowFixture f;
    Q_EMIT f.ui->轮作作物->activated(3);
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(f.ui->轮作作物);
    QCOMPARE(box->childCount(), 2);
    QAccessibleInterface* list = box->child(0);
    QVERIFY(list);
    QCOMPARE(list->object(), f.ui->轮作作物->view());
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("轮作作物列表"));
    QCOMPARE(list->parent()->object(), f.ui->轮作作物);
    QCOMPARE(box->indexOfChild(list), 0);
    QCOMPARE(box->child(1)->object(), f.ui->轮作作物->lineEdit());
    QCOMPARE(box->indexOfChild(box->child(1)), 1);
    QVERIFY(list->state().invisible);

    box->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY(f.ui->轮作作物->view()->isVisible());
    QVERIFY(!list->state().invisible);
    QStringList items;
    QStringList selected;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* item = list->child(i);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->parent()->object(), list->object());
        items << item->text(QAccessible::Name);
        if (item->state().selected)
            selected << item->text(QAccessible::Name);
    }
    QCOMPARE(items,
             QStringList({QStringLiteral("水稻"), QStringLiteral("玉米"), QStringLiteral("甘薯"),
                          QStringLiteral("大豆"), QStringLiteral("芝麻"), QStringLiteral("甘蔗")}));
    QCOMPARE(selected, QStringList(QStringLiteral("大豆")));
    QTest::keyClick(f.ui->轮作作物->view(), Qt::Key_Escape);
    QTRY_VERIFY(!f.ui->轮作作物->view()->isVisible());
}

void TestAccessibility::dropDownTellsEachChangeOfCrop_data() {
    QTest::addColumn<QString>("before"); // the crop the program shows first
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("told"); // the values told, in order
    QTest::newRow("Down on the closed box") << "甘薯"
                                            << "Down" << QStringList{QStringLiteral("大豆")};
    QTest::newRow("a pick from the open list by the keys")
        << "水稻"
        << "list" << QStringList{QStringLiteral("玉米")};
    QTest::newRow("a crop outside the list restored")
        << "水稻"
        << "花生" << QStringList{QStringLiteral("花生")};
    QTest::newRow("a crop of the list restored") << "水稻"
                                                 << "芝麻" << QStringList{QStringLiteral("芝麻")};
    QTest::newRow("the current item picked after a crop outside the list")
        << "花生"
        << "pick 水稻" << QStringList{QStringLiteral("水稻")};
    QTest::newRow("the crop shown picked again: nothing changes") << "水稻"
                                                                  << "pick 水稻" << QStringList{};
}

// Every change of the crop shown reaches a screen reader once, as the box's new value, however it
// comes about; a pick that changes nothing tells nothing.
void TestAccessibility::dropDownTellsEachChangeOfCrop() {
    QFETCH(QString, before);
    QFETCH(QString, change);
    QFETCH(QStringList, told);
    if (!AccessibilityEvents::canRecord())
        QSKIP("Qt's platform headers (qt6-base-private-dev) are not installed");
    WindowFixture f;
    CropBox* box = f.ui->轮作作物;
    f.ui->轮作作物V.set(before);
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(box->hasFocus());
    {
        AccessibilityEvents events;
        if (change == QLatin1String("Down")) {
            QTest::keyClick(box, Qt::Key_Down);
        } else if (change == QLatin1String("list")) {
            QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
            QTRY_VERIFY(box->view()->isVisible());
            QTest::keyClick(box->view(), Qt::Key_Down);
            QTest::keyClick(box->view(), Qt::Key_Return);
            QTRY_VERIFY(!box->view()->isVisible());
        } else if (change.startsWith(QLatin1String("pick "))) {
            Q_EMIT box->activated(box->findText(change.mid(5)));
        } else {
            f.ui->轮作作物V.set(change);
        }
        QStringList toldCrops;
        for (const AccessibilityEvent& event : events.events())
            if (event.object == box && event.type == QAccessible::ValueChanged)
                toldCrops << event.inserted;
        QCOMPARE(toldCrops, told);
    }
    const QString shown = told.isEmpty() ? before : told.last();
    QCOMPARE(box->currentText(), shown);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    QCOMPARE(accessible->text(QAccessible::Value), shown);
    QAccessibleTextInterface* text = accessible->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), int(shown.size()));
    QCOMPARE(text->text(0, text->characterCount()), shown);
}

void TestAccessibility::rotationVarietyNamedByCurrentCrop() {
    WindowFixture f;
    Q_EMIT f.ui->轮作作物->activated(5);
    QCOMPARE(QAccessible::queryAccessibleInterface(f.ui->轮作品种)->text(QAccessible::Name),
             QStringLiteral("甘蔗品种"));
}

void TestAccessibility::everyEntryAnswersEveryOffsetAtOnce_data() {
    QTest::addColumn<QString>("typed"); // into the rotation variety; empty: the texts at start
    QTest::newRow("the texts at start") << QString();
    QTest::newRow("words, sentences and blanks") << QStringLiteral(" Dunmar 12.  花育 23号! ok ");
    QTest::newRow("a character beyond the basic plane") << QStringLiteral("🥜 花生");
    QTest::newRow("the most an entry holds") << longText(inputLengthLimit);
}

// Every entry answers a screen reader's sweep at once: also the longest text an entry holds, whose
// rectangles a screen reader asks for as the extents of its whole range.
void TestAccessibility::everyEntryAnswersEveryOffsetAtOnce() {
    QFETCH(QString, typed);
    WindowFixture f;
    if (!typed.isEmpty())
        f.ui->轮作品种V.set(typed);
    QCOMPARE(f.ui->轮作品种->text(), typed.isEmpty() ? QStringLiteral("Selvane") : typed);
    const QList<QLineEdit*> entries = f.window->findChildren<QLineEdit*>();
    QCOMPARE(entries.size(), 7 + 5 + 1); // the entries, the caption entry, the drop-down's text
    Watchdog watchdog(std::chrono::seconds(60), "an entry's text interface");
    for (QLineEdit* entry : entries) {
        const QString where =
            QStringLiteral("%1 \"%2\"").arg(entry->objectName(), entry->text().left(20));
        QAccessibleTextInterface* text = textInterfaceOf(entry);
        QVERIFY2(text, qPrintable(where));
        QCOMPARE(QAccessible::queryAccessibleInterface(entry)->text(QAccessible::Value),
                 entry->text());
        sweep(text, entry->text(), QRect(entry->mapToGlobal(QPoint(0, 0)), entry->size()), where);
        if (QTest::currentTestFailed())
            return;
        // One run of attributes over the whole text.
        const int count = text->characterCount();
        for (int offset : {0, count / 2, count}) {
            int start = -1, end = -1;
            text->attributes(offset, &start, &end);
            QCOMPARE(std::pair(start, end), std::pair(0, count));
        }
    }
}

void TestAccessibility::entryTextParts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("boundary"); // a QAccessible::TextBoundaryType
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("start");
    const int word = QAccessible::WordBoundary;
    const int sentence = QAccessible::SentenceBoundary;
    const int line = QAccessible::LineBoundary;
    const int character = QAccessible::CharBoundary;
    QTest::newRow("word at the end: the last word") << "Dunmar 12" << 9 << word << "12" << 7;
    QTest::newRow("word with its blank") << "Dunmar 12" << 2 << word << "Dunmar " << 0;
    QTest::newRow("sentence at the end") << "Dunmar 12" << 9 << sentence << "Dunmar 12" << 0;
    QTest::newRow("second sentence") << "Go on. Stop" << 8 << sentence << "Stop" << 7;
    QTest::newRow("first sentence with its blank")
        << "Go on. Stop" << 1 << sentence << "Go on. " << 0;
    QTest::newRow("line: the whole value") << "50" << 2 << line << "50" << 0;
    QTest::newRow("line of a date") << "2026-03-01" << 0 << line << "2026-03-01" << 0;
    QTest::newRow("last character") << "50" << 1 << character << "0" << 1;
    QTest::newRow("no character at the end") << "50" << 2 << character << "" << 2;
    QTest::newRow("a character of two code units") << "🥜x" << 0 << character << "🥜" << 0;
    QTest::newRow("the character after it") << "🥜x" << 1 << character << "x" << 1;
    QTest::newRow("characters after one of two units")
        << "花育𠀀号 A" << 3 << character << "号" << 3;
    QTest::newRow("a word after one of two units") << "花育𠀀号 A" << 5 << word << "A" << 5;
    QTest::newRow("a letter and its accent: one character to read")
        << "e\u0301x" << 1 << character << "e\u0301" << 0;
    QTest::newRow("empty text") << "" << 0 << word << "" << 0;
}

// The part of each kind at an offset, as a screen reader reads it out.
void TestAccessibility::entryTextParts() {
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, boundary);
    QFETCH(QString, part);
    QFETCH(int, start);
    WindowFixture f;
    f.ui->轮作品种V.set(text);
    QAccessibleTextInterface* entry = textInterfaceOf(f.ui->轮作品种);
    QVERIFY(entry);
    Watchdog watchdog(std::chrono::seconds(60), "an entry's text interface");
    int partStart = -1, partEnd = -1;
    QCOMPARE(
        entry->textAtOffset(offset, QAccessible::TextBoundaryType(boundary), &partStart, &partEnd),
        part);
    QCOMPARE(partStart, start);
    QCOMPARE(partEnd, start + int(part.toUcs4().size()));
}

void TestAccessibility::entryEditsExactlyTheSpanAsked_data() {
    QTest::addColumn<QString>("edit"); // "delete", "insert" or "replace"
    QTest::addColumn<int>("start");    // the offset, for an insertion
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    const QString shown = QStringLiteral("花育𠀀号 A");
    QTest::newRow("delete to the end (-1)") << "delete" << 0 << -1 << ""
                                            << "";
    QTest::newRow("delete from the middle to the end") << "delete" << 3 << -1 << ""
                                                       << "花育𠀀";
    QTest::newRow("delete the character of two units") << "delete" << 2 << 3 << ""
                                                       << "花育号 A";
    QTest::newRow("delete after it") << "delete" << 4 << 6 << ""
                                     << "花育𠀀号";
    QTest::newRow("delete nothing: an empty span") << "delete" << 1 << 1 << "" << shown;
    QTest::newRow("delete nothing: a span past the end") << "delete" << 5 << 9 << "" << shown;
    QTest::newRow("delete nothing: a span before the start") << "delete" << -1 << 2 << "" << shown;
    QTest::newRow("delete nothing: a reversed span") << "delete" << 4 << 2 << "" << shown;
    QTest::newRow("insert after the character of two units") << "insert" << 3 << 0 << "x"
                                                             << "花育𠀀x号 A";
    QTest::newRow("insert at the end") << "insert" << 6 << 0 << "x"
                                       << "花育𠀀号 Ax";
    QTest::newRow("insert nothing past the end") << "insert" << 100 << 0 << "x" << shown;
    QTest::newRow("insert nothing before the start") << "insert" << -1 << 0 << "x" << shown;
    QTest::newRow("replace the character of two units") << "replace" << 2 << 3 << "米"
                                                        << "花育米号 A";
    QTest::newRow("replace everything (-1)") << "replace" << 0 << -1 << "大豆"
                                             << "大豆";
    QTest::newRow("replace an empty span: insert") << "replace" << 0 << 0 << "x"
                                                   << "x花育𠀀号 A";
    QTest::newRow("replace nothing: a span past the end") << "replace" << 4 << 7 << "x" << shown;
}

// A screen reader edits an entry in characters, the span it asks and no other.
void TestAccessibility::entryEditsExactlyTheSpanAsked() {
    QFETCH(QString, edit);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, text);
    QFETCH(QString, after);
    WindowFixture f;
    f.ui->花生品种V.set(QStringLiteral("花育𠀀号 A"));
    QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(f.ui->花生品种);
    QVERIFY(entry && entry->textInterface() && entry->editableTextInterface());
    QCOMPARE(entry->textInterface()->characterCount(), 6);
    QCOMPARE(entry->textInterface()->text(3, 6), QStringLiteral("号 A"));
    if (edit == QLatin1String("delete"))
        entry->editableTextInterface()->deleteText(start, end);
    else if (edit == QLatin1String("insert"))
        entry->editableTextInterface()->insertText(start, text);
    else
        entry->editableTextInterface()->replaceText(start, end, text);
    QCOMPARE(f.ui->花生品种V.get(), after);
}

// The caret and the selection in characters, and the crop field, which is read-only, offers no
// editing: each way of editing it changes nothing.
void TestAccessibility::readOnlyFieldOffersNoEditing() {
    WindowFixture f;
    f.ui->花生品种V.set(QStringLiteral("花育𠀀号 A"));
    QAccessibleTextInterface* variety = textInterfaceOf(f.ui->花生品种);
    QVERIFY(variety);
    variety->setCursorPosition(4);
    QCOMPARE(f.ui->花生品种->cursorPosition(), 5);
    QCOMPARE(variety->cursorPosition(), 4);
    variety->setSelection(0, 2, 4);
    QCOMPARE(f.ui->花生品种->selectedText(), QStringLiteral("𠀀号"));
    int start = -1, end = -1;
    variety->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(2, 4));

    QLineEdit* field = f.ui->轮作作物->lineEdit();
    QVERIFY(field && field->isReadOnly());
    QAccessibleInterface* crop = QAccessible::queryAccessibleInterface(field);
    QVERIFY(crop && crop->textInterface());
    QVERIFY(!crop->editableTextInterface());
    QVERIFY(crop->state().readOnly && !crop->state().editable);
    crop->setText(QAccessible::Value, QStringLiteral("花生"));
    QCOMPARE(field->text(), QStringLiteral("水稻"));
    QCOMPARE(f.ui->轮作作物V.get(), QStringLiteral("水稻"));
}

void TestAccessibility::entryRectanglesStandWhereTheCaretGoes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tried"); // the offsets tried, from the end back
    QTest::newRow("a short value") << "Dunmar 12" << 10;
    QTest::newRow("a character of two units") << "花育𠀀号 A" << 7;
    QTest::newRow("the end of a long value, scrolled") << longText(2000) << 40;
}

// Each character's rectangle begins where the entry puts its caret before it, and Qt's own hit
// test of the entry finds the character's start at its left edge: the rectangles stand where the
// characters are shown, with the entry's alignment, margins and scrolling.
void TestAccessibility::entryRectanglesStandWhereTheCaretGoes() {
    QFETCH(QString, text);
    QFETCH(int, tried);
    WindowFixture f;
    QLineEdit* entry = f.ui->花生品种;
    f.ui->花生品种V.set(text);
    QAccessibleTextInterface* accessible = textInterfaceOf(entry);
    QVERIFY(accessible);
    const QList<int> units = characterUnits(text);
    const int count = accessible->characterCount();
    QCOMPARE(count, int(units.size()) - 1);
    QVERIFY(count + 1 >= tried);
    // Asked once before the entry paints its new text, where it scrolls to show the caret at the
    // end: the rectangles follow the scrolling.
    accessible->characterRect(0);
    entry->repaint();
    const QRectF caretAtEnd = entry->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    const QRect last = accessible->characterRect(count - 1);
    QVERIFY2(qAbs(entry->mapFromGlobal(last.topLeft()).x() + last.width() -
                  caretAtEnd.center().x()) <= 1,
             qPrintable(QString::number(caretAtEnd.center().x())));
    for (int offset = count; offset > count - tried; --offset) {
        accessible->setCursorPosition(offset);
        QCOMPARE(entry->cursorPosition(), units[offset]);
        entry->repaint(); // where the entry scrolls its text
        const QRectF caret = entry->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
        const QRect rect = accessible->characterRect(offset);
        const QString at = QStringLiteral("at %1: %2 against the caret's %3")
                               .arg(offset)
                               .arg(rect.x())
                               .arg(caret.center().x());
        if (offset == count) {
            QVERIFY2(rect.isNull(), qPrintable(at)); // no character at the end
            continue;
        }
        const QPoint left = entry->mapFromGlobal(rect.topLeft());
        QVERIFY2(qAbs(left.x() - caret.center().x()) <= 1, qPrintable(at));
        QVERIFY2(rect.width() > 4, qPrintable(at));
        QCOMPARE(entry->cursorPositionAt(left + QPoint(1, 1)), units[offset]);
        QCOMPARE(entry->cursorPositionAt(left + QPoint(rect.width() - 2, 1)), units[offset + 1]);
        QCOMPARE(accessible->offsetAtPoint(rect.center()), offset);
        QCOMPARE(accessible->offsetAtPoint(rect.topLeft()), offset); // its left edge is its own
        QCOMPARE(accessible->offsetAtPoint(rect.topLeft() - QPoint(0, 1)), -1); // above the text
    }
}

void TestAccessibility::resultAreaAnswersEveryOffsetAtOnce_data() {
    QTest::addColumn<QString>("shownBy"); // a button or menu entry; empty: the welcome line
    QTest::addColumn<bool>("narrow");     // in a window of 640 x 480
    QTest::newRow("the welcome line") << QString() << false;
    QTest::newRow("a topic of many lines") << QStringLiteral("生长发育时期") << false;
    QTest::newRow("help, without a style") << QStringLiteral("帮助") << false;
    QTest::newRow("a topic in a narrow window") << QStringLiteral("施肥技术") << true;
}

// The result area answers a screen reader's sweep as the entries do: its lines as it wraps them.
void TestAccessibility::resultAreaAnswersEveryOffsetAtOnce() {
    QFETCH(QString, shownBy);
    QFETCH(bool, narrow);
    WindowFixture f;
    if (narrow)
        f.window->resize(640, 480);
    if (!shownBy.isEmpty()) {
        if (auto* entry = f.window->findChild<QAction*>(shownBy)) {
            entry->trigger();
        } else {
            QPushButton* button = f.find<QPushButton>(shownBy);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    QCoreApplication::processEvents();
    QPlainTextEdit* area = f.ui->textResult;
    QAccessibleTextInterface* text = textInterfaceOf(area);
    QVERIFY(text);
    QCOMPARE(QAccessible::queryAccessibleInterface(area)->text(QAccessible::Value),
             area->toPlainText());
    Watchdog watchdog(std::chrono::seconds(60), "the result area's text interface");
    sweep(text, area->toPlainText(),
          QRect(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size()), shownBy);
}

// Lines as the area shows them: the line at a line break holds it, the line after an offset is
// the next line, and walking line by line from the start reaches every line of the area.
void TestAccessibility::resultAreaLinesHoldTheirOffsets() {
    WindowFixture f;
    f.window->findChild<QAction*>(QStringLiteral("生长发育时期"))->trigger();
    QPlainTextEdit* area = f.ui->textResult;
    const QString shown = area->toPlainText();
    const int lineBreak = int(shown.indexOf(u'\n'));
    QVERIFY(lineBreak > 0);
    QAccessibleTextInterface* text = textInterfaceOf(area);
    QVERIFY(text);
    int start = -1, end = -1;
    const QString line = text->textAtOffset(lineBreak, QAccessible::LineBoundary, &start, &end);
    QVERIFY2(start <= lineBreak && lineBreak < end, qPrintable(line));
    QVERIFY(line.endsWith(u'\n'));
    const QString next = text->textAfterOffset(lineBreak, QAccessible::LineBoundary, &start, &end);
    QCOMPARE(start, lineBreak + 1);
    QVERIFY(!next.isEmpty());
    // The area's own lines, as it lays them out.
    int lines = 0;
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    int walked = 0;
    for (int offset = 0; offset < text->characterCount(); ++walked) {
        text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
        QVERIFY(start == offset && end > offset);
        int nextStart = -1, nextEnd = -1;
        text->textAfterOffset(offset, QAccessible::LineBoundary, &nextStart, &nextEnd);
        QCOMPARE(nextStart, end); // the next line, or the empty end after the last
        offset = end;
    }
    QVERIFY2(lines > 20, qPrintable(QString::number(lines)));
    QCOMPARE(walked, lines);
    // A character is found from its left to its right edge.
    const QRect first = text->characterRect(0);
    QCOMPARE(text->offsetAtPoint(first.topLeft()), 0);
    QCOMPARE(text->offsetAtPoint(first.topLeft() + QPoint(first.width() - 1, 0)), 0);
    // A point beside the end of a line is the line break's; the area's end has no rectangle.
    const QRect breakRect = text->characterRect(lineBreak);
    QVERIFY(breakRect.width() > 0);
    QCOMPARE(text->offsetAtPoint(breakRect.center()), lineBreak);
    QVERIFY(text->characterRect(text->characterCount()).isNull());
}

// The result area, which the user may edit, is edited by a screen reader as an entry is, and
// tells the style of each piece of its text.
void TestAccessibility::resultAreaEditsAndStyles() {
    WindowFixture f;
    QPlainTextEdit* area = f.ui->textResult;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(area);
    QVERIFY(accessible && accessible->editableTextInterface() && accessible->textInterface());
    // The welcome line, in style "tag": one run of 36-point bold.
    int start = -1, end = -1;
    const int count = accessible->textInterface()->characterCount();
    QCOMPARE(accessible->textInterface()->attributes(3, &start, &end),
             QStringLiteral("font-size:36pt;font-weight:700;"));
    QCOMPARE(std::pair(start, end), std::pair(0, count));
    accessible->setText(QAccessible::Value, QStringLiteral("花育𠀀号\nA"));
    QCOMPARE(area->toPlainText(), QStringLiteral("花育𠀀号\nA"));
    accessible->editableTextInterface()->deleteText(2, 3);
    QCOMPARE(area->toPlainText(), QStringLiteral("花育号\nA"));
    accessible->editableTextInterface()->deleteText(1, 1);
    accessible->editableTextInterface()->insertText(9, QStringLiteral("x"));
    QCOMPARE(area->toPlainText(), QStringLiteral("花育号\nA"));
    accessible->editableTextInterface()->insertText(5, QStringLiteral("x"));
    QCOMPARE(area->toPlainText(), QStringLiteral("花育号\nAx"));
    accessible->editableTextInterface()->replaceText(0, 2, QStringLiteral("大豆"));
    QCOMPARE(area->toPlainText(), QStringLiteral("大豆号\nAx"));
    accessible->editableTextInterface()->deleteText(3, -1);
    QCOMPARE(area->toPlainText(), QStringLiteral("大豆号"));
    accessible->textInterface()->setSelection(1, 0, 2); // a second selection: there is none
    QCOMPARE(accessible->textInterface()->selectionCount(), 0);
    accessible->textInterface()->setSelection(0, 1, 3);
    QCOMPARE(area->textCursor().selectedText(), QStringLiteral("豆号"));
    accessible->textInterface()->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(1, 3));
    QCOMPARE(accessible->textInterface()->selectionCount(), 1);
    accessible->textInterface()->setCursorPosition(2);
    QCOMPARE(accessible->textInterface()->selectionCount(), 0);
    QCOMPARE(area->textCursor().position(), 2);
}

void TestAccessibility::failedCheckIsToldAsItHappens_data() {
    QTest::addColumn<QString>("entryName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("focused"); // the entry the check gives the focus to
    QTest::addColumn<bool>("byWindow");   // left by a switch to another window and back, not Tab
    QTest::addColumn<QString>("spoken");  // the name of the entry the focus comes back to
    QTest::newRow("area x1") << "field_area"
                             << "x1"
                             << "field_area" << false << "耕地面积(亩)";
    QTest::newRow("a sowing date of nine characters") << "播种日期"
                                                      << "2026-3-01"
                                                      << "播种日期" << false << "花生播种日期";
    QTest::newRow("an empty peanut variety") << "花生品种"
                                             << ""
                                             << "花生品种" << false << "花生品种";
    QTest::newRow("area x1, by the window switch") << "field_area"
                                                   << "x1"
                                                   << "field_area" << true << "耕地面积(亩)";
}

// Leaving an entry by Tab with a value its check fails: a screen reader hears the value removed
// and the focus coming back into the entry, after the focus went on to the next one.
void TestAccessibility::failedCheckIsToldAsItHappens() {
    QFETCH(QString, entryName);
    QFETCH(QString, typed);
    QFETCH(QString, focused);
    QFETCH(bool, byWindow);
    QFETCH(QString, spoken);
    if (!AccessibilityEvents::canRecord())
        QSKIP("Qt's platform headers (qt6-base-private-dev) are not installed");
    WindowFixture f;
    auto* entry = f.find<QLineEdit>(entryName);
    auto* back = f.find<QLineEdit>(focused);
    QVERIFY(entry && back);
    QVERIFY(WindowFixture::typeInto(entry, typed));
    QTRY_VERIFY(entry->hasFocus());
    AccessibilityEvents events;
    QAccessibleInterface* before = QAccessible::queryAccessibleInterface(back);
    QVERIFY(before);
    const QAccessible::Id idBefore = QAccessible::uniqueId(before);
    if (byWindow) {
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_VERIFY(f.focusSettled());
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    } else {
        QTest::keyClick(entry, Qt::Key_Tab);
    }
    QTRY_VERIFY(f.focusSettled());
    QTRY_VERIFY(back->hasFocus());
    QCOMPARE(back->text(), QString());
    qsizetype removed = -1, focusAway = -1, focusBack = -1;
    for (qsizetype i = 0; i < events.events().size(); ++i) {
        const AccessibilityEvent& event = events.events()[i];
        if (event.object == back && event.removed == typed && !typed.isEmpty() &&
            (event.type == QAccessible::TextRemoved || event.type == QAccessible::TextUpdated))
            removed = i;
        if (event.type == QAccessible::Focus && event.object != back)
            focusAway = i;
        if (event.type == QAccessible::Focus && event.object == back)
            focusBack = i;
    }
    QVERIFY2(typed.isEmpty() || removed >= 0, "no removal of the value told");
    QVERIFY2(focusBack >= 0, "the focus coming back is not told");
    // A screen reader drops a focus event for the object it holds as focused: the entry comes
    // back as a new object, the entry itself with its name.
    const QAccessible::Id idBack = events.events()[focusBack].id;
    QVERIFY2(idBack != idBefore, "the focus comes back to the object the screen reader holds");
    QAccessibleInterface* after = QAccessible::accessibleInterface(idBack);
    QVERIFY(after);
    QCOMPARE(after->object(), back);
    QCOMPARE(after->text(QAccessible::Name), spoken);
    QCOMPARE(after->role(), QAccessible::EditableText);
    QVERIFY2(focusBack > focusAway && focusBack > removed,
             qPrintable(QStringLiteral("removed %1, away %2, back %3")
                            .arg(removed)
                            .arg(focusAway)
                            .arg(focusBack)));
}

// A check run by name while its entry has the focus empties it; the focus never left, so the
// entry stays the object the screen reader holds as focused, and no focus event is told.
void TestAccessibility::failedCheckInTheFocusedEntryKeepsItsObject() {
    if (!AccessibilityEvents::canRecord())
        QSKIP("Qt's platform headers (qt6-base-private-dev) are not installed");
    WindowFixture f;
    auto* entry = f.find<QLineEdit>(QStringLiteral("field_area"));
    QVERIFY(entry);
    QVERIFY(WindowFixture::typeInto(entry, QStringLiteral("x1")));
    QTRY_VERIFY(entry->hasFocus());
    AccessibilityEvents events;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(entry);
    QVERIFY(accessible);
    const QAccessible::Id id = QAccessible::uniqueId(accessible);
    f.ui->valuetestArea();
    QCOMPARE(entry->text(), QString());
    QVERIFY(entry->hasFocus());
    QCOMPARE(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(entry)), id);
    QVERIFY(QAccessible::accessibleInterface(id));
    for (const AccessibilityEvent& event : events.events())
        QVERIFY2(event.type != QAccessible::Focus, "a focus event for a focus that never moved");
}

// After a topic the result area's caret stands at the start of the new text, and the area tells
// the removal of the old text, the new text and the caret's move.
void TestAccessibility::newAnswerIsToldWithTheCaretAtItsStart() {
    WindowFixture f;
    QPlainTextEdit* area = f.ui->textResult;
    const QString welcome = area->toPlainText();
    AccessibilityEvents events;
    QPushButton* varieties = f.find<QPushButton>(QStringLiteral("品种选择"));
    QVERIFY(varieties);
    QTest::mouseClick(varieties, Qt::LeftButton);
    const QString shown = area->toPlainText();
    QVERIFY(shown.size() > welcome.size());
    QCOMPARE(area->textCursor().position(), 0);
    QCOMPARE(textInterfaceOf(area)->cursorPosition(), 0);
    QCOMPARE(area->verticalScrollBar()->value(), 0);
    if (!AccessibilityEvents::canRecord())
        QSKIP("Qt's platform headers (qt6-base-private-dev) are not installed");
    bool removed = false, inserted = false;
    int caret = -1;
    for (const AccessibilityEvent& event : events.events()) {
        if (event.object != area)
            continue;
        removed |= event.type == QAccessible::TextRemoved && event.position == 0 &&
                   event.removed.size() >= welcome.size();
        // Qt tells line breaks as paragraph separators.
        inserted |= event.type == QAccessible::TextInserted && event.position == 0 &&
                    event.inserted.size() == shown.size();
        if (event.type == QAccessible::TextCaretMoved)
            caret = event.position;
    }
    QVERIFY(removed);
    QVERIFY(inserted);
    QCOMPARE(caret, 0); // the last move told
}

void TestAccessibility::returnAndEnterRunFocusedTopic_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("runs");
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
    QTest::newRow("a letter") << int(Qt::Key_A) << int(Qt::NoModifier) << false;
}

void TestAccessibility::returnAndEnterRunFocusedTopic() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, runs);
    WindowFixture f;
    QPushButton* button = f.find<QPushButton>(QStringLiteral("施肥技术"));
    QVERIFY(button);
    button->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(button->hasFocus());
    QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.result().contains(QStringLiteral("钙镁磷肥")), runs);
    QCOMPARE(f.hasSavedFile(), runs);
    QVERIFY(button->hasFocus());
}

// The drop-down is read-only: a screen reader must not call it an editable combo box, nor its
// text field editable.
void TestAccessibility::dropDownIsNotEditable() {
    WindowFixture f;
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(f.ui->轮作作物);
    QVERIFY(!box->state().editable);
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(f.ui->轮作作物->lineEdit());
    QVERIFY(!field->state().editable);
    QVERIFY(field->state().readOnly);
    for (int i = 0; i < box->childCount(); ++i)
        QVERIFY2(!box->child(i)->state().editable,
                 qPrintable(box->child(i)->text(QAccessible::Name)));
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
