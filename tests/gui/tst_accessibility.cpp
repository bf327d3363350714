// What the window offers people beyond mouse and keyboard: screen readers, Chinese input
// methods, and Qt's own texts in Chinese.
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
// comes about; a pick that changes nothing tells nothing. (Qt delivers accessibility events only
// where a screen reader has made them active, which the offscreen platform cannot: the box's
// signal stands for them.)
void TestAccessibility::dropDownTellsEachChangeOfCrop() {
    QFETCH(QString, before);
    QFETCH(QString, change);
    QFETCH(QStringList, told);
    WindowFixture f;
    CropBox* box = f.ui->轮作作物;
    f.ui->轮作作物V.set(before);
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(box->hasFocus());
    {
        QSignalSpy listener(box, &CropBox::cropTold);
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
        for (const QList<QVariant>& crop : listener)
            toldCrops << crop.at(0).toString();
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
}

// A screen reader asks for the character, word, sentence and line at, before and after every
// offset of an entry, the end included (where the caret stands after Ctrl+Right or End). Each
// answer is a part of the text as shown, holding the offset, and the parts, followed from the
// start, make up the whole text.
void TestAccessibility::everyEntryAnswersEveryOffsetAtOnce() {
    QFETCH(QString, typed);
    WindowFixture f;
    if (!typed.isEmpty())
        f.ui->轮作品种V.set(typed);
    const QList<QLineEdit*> entries = f.window->findChildren<QLineEdit*>();
    QCOMPARE(entries.size(), 7 + 5 + 1); // the entries, the caption entry, the drop-down's text
    Watchdog watchdog(std::chrono::seconds(60), "an entry's text interface");
    for (QLineEdit* entry : entries) {
        const QString where = QStringLiteral("%1 \"%2\"").arg(entry->objectName(), entry->text());
        QAccessibleTextInterface* text = textInterfaceOf(entry);
        QVERIFY2(text, qPrintable(where));
        const QString shown = entry->text();
        const int count = int(shown.size());
        QCOMPARE(text->characterCount(), count);
        QCOMPARE(text->text(0, count), shown);
        QCOMPARE(QAccessible::queryAccessibleInterface(entry)->text(QAccessible::Value), shown);
        for (QAccessible::TextBoundaryType boundary : everyBoundary) {
            QString walked;
            for (int offset = 0; offset <= count; ++offset) {
                const QString at =
                    QStringLiteral("%1 at %2 by %3").arg(where).arg(offset).arg(boundary);
                int start = -1, end = -1;
                const QString part = text->textAtOffset(offset, boundary, &start, &end);
                QVERIFY2(start >= 0 && start <= offset && offset <= end && end <= count,
                         qPrintable(at + QStringLiteral(": %1-%2").arg(start).arg(end)));
                QCOMPARE(part, shown.mid(start, end - start));
                QVERIFY2(offset == count || offset < end, qPrintable(at));
                if (start == walked.size())
                    walked += part;
                // Nothing before the first part or after the last may be told as -1.
                const QString before = text->textBeforeOffset(offset, boundary, &start, &end);
                QVERIFY2(end <= count, qPrintable(at));
                QCOMPARE(before, start < 0 ? QString() : shown.mid(start, end - start));
                const QString after = text->textAfterOffset(offset, boundary, &start, &end);
                QVERIFY2(end <= count, qPrintable(at));
                QCOMPARE(after, start < 0 ? QString() : shown.mid(start, end - start));
                // One run of attributes over the whole text.
                text->attributes(offset, &start, &end);
                QCOMPARE(std::pair(start, end), std::pair(0, count));
            }
            QCOMPARE(walked, shown);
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
    QCOMPARE(partEnd, start + int(part.size()));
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
