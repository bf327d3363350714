// The window as it opens: panels and defaults, fonts, Tab order, the focus kept on clicks and the
// display step. The drop-down has tests of its own (tst_cropbox.cpp).
#include "windowfixture.h"

#include "app/translation.h"
#include "common/identity.h"
#include "panels/cropbox.h"
#include "ui/fonts.h"
#include "util/faces.h"

#include <QAction>
#include <QComboBox>
#include <QGlyphRun>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>
#include <cstdlib>

using namespace ostrevan;

namespace {

// Family names parted by "|", which the tests split and compare whole. Both the Chinese and the
// Latin name of a face are listed, since the font system may report either; a face missing here
// fails the test even if it draws Chinese well.
const QString serif = QStringLiteral("SimSun|宋体|NSimSun|Noto Serif CJK SC|Source Han Serif SC");
const QString sans =
    QStringLiteral("SimHei|黑体|Microsoft YaHei|Noto Sans CJK SC|Source Han Sans SC");

// The callers check the returned pointer with QVERIFY before they click on it, so a missing button
// fails the test instead of crashing it.
QPushButton* button(const WindowFixture& f, const QString& caption) {
    return f.find<QPushButton>(caption);
}

QAction* menuEntry(const WindowFixture& f, const QString& caption) {
    return f.find<QAction>(caption);
}

using testing::facesDrawing;

// Keeps the Han characters and drops Latin letters, digits, spaces and punctuation: "撤消(&U)"
// becomes "撤消". It goes by single UTF-16 units, so a character stored as a surrogate pair is
// dropped too.
QString hanCharactersOf(const QString& text) {
    QString han;
    for (QChar c : text)
        if (c.script() == QChar::Script_Han)
            han += c;
    return han;
}

} // namespace

// A test that needs a window builds its own WindowFixture, and a test with data rows does so once
// for each row, so text typed in one window does not reach the next. What the tests share is
// qtInChinese_, set once at the start.
class TestWindow : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Qt Test runs this slot once before the others. A slot ending in _data is not a test: it
    // fills the rows for the slot of the same name without that ending.
    void initTestCase();
    void titleSizeAndWelcome();
    void inputsShowTableCaptionsAndDefaults_data();
    void inputsShowTableCaptionsAndDefaults();
    void partsShowTheirColours_data();
    void partsShowTheirColours();
    void rotationCaptionHasPanelBehindIt_data();
    void rotationCaptionHasPanelBehindIt();
    void menuBarHasFivePlainEntries();
    void fontsResolveToChineseFaces_data();
    void fontsResolveToChineseFaces();
    void qtOwnTextsInChineseFaces_data();
    void qtOwnTextsInChineseFaces();
    void tabOrder();
    void ctrlTabLeavesResultArea_data();
    void ctrlTabLeavesResultArea();
    void clickOnButtonOrMenuKeepsFocus();
    void displayStepReplacesEverything();
    void undoStopsAtDisplayedText_data();
    void undoStopsAtDisplayedText();
    void quitClosesWindow();
    void programClassesHaveTheirOwnMetaObject();
    void focusedButtonShowsClearFrame();
    void f10OpensMenuBar();

  private:
    // Stays false if the translation could not be installed; qtOwnTextsInChineseFaces() then skips
    // instead of failing.
    bool qtInChinese_ = false;
};

// Qt's own texts as the program's entry sets them up.
void TestWindow::initTestCase() {
    // Has to come before a context menu is opened, as Qt looks up the menu's texts when it builds
    // the menu.
    qtInChinese_ = installQtChinese(*qApp);
}

void TestWindow::titleSizeAndWelcome() {
    WindowFixture f;
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Ostrevan"));
    QCOMPARE(f.window->size(), QSize(1200, 600));
    QCOMPARE(f.result(),
             QStringLiteral("    你好，欢迎使用《Ostrevan》！单击“帮助”按钮查看详细使用说明。"));
    const QFont welcome = f.resultFormatAt(0).font();
    QCOMPARE(welcome.pointSize(), 36);
    QVERIFY(welcome.bold());
    // The focus arrives through the event loop once the window is active, hence the waiting check.
    QTRY_VERIFY(f.ui->生育天数->hasFocus());
    // The whole number is selected, so the first key typed replaces it.
    QCOMPARE(f.ui->生育天数->selectedText(), f.ui->生育天数->text());
}

// Each entry under its caption, with the text the window opens with: the defaults, then what the
// window fills in itself.
void TestWindow::inputsShowTableCaptionsAndDefaults_data() {
    QTest::addColumn<QString>("captionName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("inputName");
    QTest::addColumn<QString>("text");
    // The first argument names the row in the test output; the others fill the four columns in
    // their order.
    auto row = [](const char* name, const char* captionName, const char* caption,
                  const char* inputName, const char* text) {
        QTest::newRow(name) << QString::fromUtf8(captionName) << QString::fromUtf8(caption)
                            << QString::fromUtf8(inputName) << QString::fromUtf8(text);
    };
    row("area 50 mu", "field_area_label", "耕地面积(亩)", "field_area", "50");
    row("nitrogen 93", "labelN", "速效氮N(㎎/㎏)", "N", "93");
    row("phosphorus 23", "labelP", "速效磷P(㎎/㎏)", "P", "23");
    row("potassium 132", "labelK", "速效钾K(㎎/㎏)", "K", "132");
    // Compared as text, not as a number: "2" would fail.
    row("calcium 2.0", "LabelCa", "交换性钙(cmol/㎏)", "Ca", "2.0");
    row("organic matter 30.42", "labelOM", "有机质((g/㎏))", "OM", "30.42");
    row("pH 6.0", "labelpH", "pH", "pH", "6.0");
    row("peanut variety", "label花生品种", "花生品种", "花生品种", "Dunmar 12");
    row("rotation crop rice", "label轮作作物", "轮作作物", "轮作作物", "水稻");
    row("sowing date is 1 March of this year", "播种日期_label", "花生播种日期", "播种日期",
        "2026-03-01");
    // 80 is the difference between the two days in the row's name: 30 days to the end of March, 30
    // in April and 20 in May.
    row("growth days from 1 March to 20 May", "label生育天数", "花生生育天数", "生育天数", "80");
    // Here the caption is itself a line edit and holds text that names the crop, rice by default,
    // so it differs from the object name.
    row("rotation variety under its caption entry", "label轮作品种", "水稻品种", "轮作品种",
        "Selvane");
}

void TestWindow::inputsShowTableCaptionsAndDefaults() {
    QFETCH(QString, captionName);
    QFETCH(QString, caption);
    QFETCH(QString, inputName);
    QFETCH(QString, text);
    WindowFixture f;
    QWidget* label = f.find(captionName);
    QWidget* input = f.find(inputName);
    // Both pointers must be known to be valid before the casts below are used.
    QVERIFY(label && input);
    // A caption is either a label or, for the rotation variety, a line edit. A caption of a third
    // kind would need a branch of its own here.
    const QString captionShown = qobject_cast<QLabel*>(label)
                                     ? qobject_cast<QLabel*>(label)->text()
                                     : qobject_cast<QLineEdit*>(label)->text();
    // The drop-down shows its text as the current item; the other inputs are line edits.
    const QString textShown = qobject_cast<QComboBox*>(input)
                                  ? qobject_cast<QComboBox*>(input)->currentText()
                                  : qobject_cast<QLineEdit*>(input)->text();
    QCOMPARE(captionShown, caption);
    QCOMPARE(textShown, text);
}

void TestWindow::partsShowTheirColours_data() {
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QPalette::ColorRole>("role");
    QTest::addColumn<QColor>("colour");
    // The role depends on the kind of widget: captions of panels and labels draw with WindowText,
    // buttons with ButtonText, and the text of entries with Text.
    QTest::newRow("panel caption blue")
        << "planting_frame" << QPalette::WindowText << QColor(Qt::blue);
    QTest::newRow("field caption red") << "labelN" << QPalette::WindowText << QColor(Qt::red);
    QTest::newRow("sponsor line red") << "fund_label" << QPalette::WindowText << QColor(Qt::red);
    QTest::newRow("sponsor line on white") << "fund_label" << QPalette::Window << QColor(Qt::white);
    // Written as numbers because Qt::darkGreen is another shade, with green at 128.
    QTest::newRow("button text darkgreen")
        << "施肥技术" << QPalette::ButtonText << QColor(0, 100, 0);
    // Base is the background of a text area; Window would be the role for a plain label, as in the
    // sponsor row.
    QTest::newRow("result area wheat") << "textResult" << QPalette::Base << QColor(245, 222, 179);
    // Text and not WindowText, because this caption is a line edit.
    QTest::newRow("rotation caption red") << "label轮作品种" << QPalette::Text << QColor(Qt::red);
}

void TestWindow::partsShowTheirColours() {
    QFETCH(QString, objectName);
    QFETCH(QPalette::ColorRole, role);
    QFETCH(QColor, colour);
    WindowFixture f;
    // Looks up the object name directly, so the button's row works only while its object name
    // equals its caption.
    QWidget* widget = f.window->findChild<QWidget*>(objectName);
    QVERIFY(widget);
    // Checks the palette the widget ends up with, including what it takes over from its parents,
    // not the pixels drawn.
    QCOMPARE(widget->palette().color(role), colour);
}

void TestWindow::rotationCaptionHasPanelBehindIt_data() {
    QTest::addColumn<Qt::Edge>("edge");
    QTest::newRow("left edge") << Qt::LeftEdge;
    QTest::newRow("right edge") << Qt::RightEdge;
    QTest::newRow("top edge") << Qt::TopEdge;
    QTest::newRow("bottom edge") << Qt::BottomEdge;
}

// The caption entry reads as a plain caption: no box of its own shows round its text.
void TestWindow::rotationCaptionHasPanelBehindIt() {
    // Compares the outermost pixel inside the entry with its neighbour just outside. For a left
    // edge at x = 100 these are x = 100 and x = 99; a frame or a background of its own would make
    // them differ.
    QFETCH(Qt::Edge, edge);
    WindowFixture f;
    QLineEdit* caption = f.ui->label轮作品种;
    // In window coordinates, because the picture below is of the whole window and not of the entry
    // alone.
    const QRect box(caption->mapTo(f.window.get(), QPoint(0, 0)), caption->size());
    const QImage picture = f.window->grab().toImage();
    QPoint inside;
    QPoint step;
    switch (edge) {
    case Qt::LeftEdge:
        inside = QPoint(box.left(), box.center().y());
        step = QPoint(-1, 0);
        break;
    case Qt::RightEdge:
        // QRect::right() is left + width - 1, thus still a pixel of the entry; bottom() works the
        // same way.
        inside = QPoint(box.right(), box.center().y());
        step = QPoint(1, 0);
        break;
    case Qt::TopEdge:
        inside = QPoint(box.left() + 2, box.top());
        step = QPoint(0, -1);
        break;
    case Qt::BottomEdge:
        inside = QPoint(box.left() + 2, box.bottom());
        step = QPoint(0, 1);
        break;
    }
    QCOMPARE(picture.pixelColor(inside), picture.pixelColor(inside + step));
}

void TestWindow::menuBarHasFivePlainEntries() {
    WindowFixture f;
    QStringList captions;
    for (QAction* action : f.ui->mainmenubar->actions()) {
        captions << action->text();
        // An entry with a menu would open a list; these run their action straight from the bar.
        QVERIFY(!action->menu());
    }
    // Compares the whole list, so the order and the number of entries count as well as the
    // captions.
    QCOMPARE(captions,
             QStringList({QStringLiteral("生长发育时期"), QStringLiteral("营养特点"),
                          QStringLiteral("帮助"), QStringLiteral("关于"), QStringLiteral("退出")}));
    // Makes sure the bar checked above is the one the window uses; f10OpensMenuBar() reaches it
    // through the window.
    QCOMPARE(f.window->menuBar(), f.ui->mainmenubar);
}

void TestWindow::fontsResolveToChineseFaces_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("chineseFamilies");
    QTest::newRow("宋体 18") << songti(18) << serif;
    QTest::newRow("宋体 36 bold") << songti(36, true) << serif;
    QTest::newRow("黑体 12 bold") << heiti(12, true) << sans;
}

void TestWindow::fontsResolveToChineseFaces() {
    QFETCH(QFont, font);
    QFETCH(QString, chineseFamilies);
    // A QFont holds what was asked for, while QFontInfo tells which face the system picked. A
    // missing font shows only here.
    const QFontInfo info(font);
    QVERIFY2(chineseFamilies.split(u'|').contains(info.family()), qPrintable(info.family()));
    QCOMPARE(info.bold(), font.bold());
    // The family alone is not enough: Qt can take single glyphs from a fallback face, so the face
    // itself must contain the character.
    QVERIFY(QFontMetrics(font).inFontUcs4(U'宋'));
}

void TestWindow::qtOwnTextsInChineseFaces_data() {
    QTest::addColumn<QString>("objectName");
    QTest::newRow("an entry's context menu") << "N";
    QTest::newRow("the result area's context menu") << "textResult";
}

// The context menus are Qt's, drawn in Qt's default font; their Chinese takes the Simplified forms
// too, not the Japanese ones of a fallback face.
void TestWindow::qtOwnTextsInChineseFaces() {
    QFETCH(QString, objectName);
    if (!qtInChinese_)
        QSKIP("Qt's Simplified Chinese translation is not installed (qt6-translations-l10n)");
    WindowFixture f;
    QWidget* widget = f.window->findChild<QWidget*>(objectName);
    // In a scroll area the mouse acts on the viewport, so the event has to go there to open the
    // menu.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        widget = area->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            widget->mapToGlobal(QPoint(5, 5)));
    // sendEvent() returns after the event is handled, and Qt shows these menus without waiting for
    // a choice, so the menu is already open on the next line.
    QApplication::sendEvent(widget, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    int chineseItems = 0;
    // Separators and entries without Han characters are passed over. For the others, each face
    // that draws part of the text must be a Simplified Chinese one, not just the first.
    for (QAction* action : menu->actions()) {
        const QString han = hanCharactersOf(action->text());
        if (han.isEmpty())
            continue;
        ++chineseItems;
        for (const QString& face : facesDrawing(han, menu->font()))
            QVERIFY2(sans.split(u'|').contains(face), qPrintable(action->text() + u' ' + face));
    }
    // Closed before the count is checked, so a failure there does not leave a popup open over the
    // next row.
    menu->close();
    // Without a minimum the test would pass on a menu with no Chinese in it, as the loop would
    // then have checked nothing.
    QVERIFY(chineseItems >= 4);
}

void TestWindow::tabOrder() {
    WindowFixture f;
    auto* ui = f.ui;
    // Both the caption entry and the entry for the rotation variety are stops, since the caption
    // is a line edit that takes the focus. The buttons follow in the order of the topic table;
    // topics with another place are left out.
    const QList<QWidget*> entries{ui->field_area, ui->N,        ui->P,        ui->K,
                                  ui->Ca,         ui->OM,       ui->pH,       ui->播种日期,
                                  ui->花生品种,   ui->轮作作物, ui->生育天数, ui->label轮作品种,
                                  ui->轮作品种};
    QList<QWidget*> expected = entries;
    for (const TopicRow& topic : topicTable())
        if (topic.place == TopicPlace::Button) {
            QPushButton* topicButton = button(f, topic.caption);
            QVERIFY(topicButton);
            expected << topicButton;
        }

    ui->field_area->setFocus();
    QTRY_VERIFY(ui->field_area->hasFocus());
    // Starts at 1 because the first entry already has the focus. Each Tab goes to the widget that
    // has the focus now, so one wrong step shows at once. The number in the message is the index
    // in the expected list: 0 to 12 are entries, 13 is the first button.
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        // An input may pass the focus to an inner widget, so a direct child of the expected
        // widget, or a widget whose focus proxy it is, counts as well.
        QVERIFY2(focused == expected[i] || focused->focusProxy() == expected[i] ||
                     focused->parentWidget() == expected[i],
                 qPrintable(QStringLiteral("step %1").arg(i)));
    }
}

// The rows place the area at the end of the Tab chain: forward wraps round to the first entry,
// backward goes to the last button.
void TestWindow::ctrlTabLeavesResultArea_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("focused"); // empty: the area keeps the focus
    QTest::addColumn<QString>("typed");   // what the key types into the area
    // The one row in which the text changes and the focus stays.
    QTest::newRow("Tab types a tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << ""
                                     << "\t";
    QTest::newRow("Ctrl+Tab to the first entry")
        << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::ControlModifier) << "field_area"
        << "";
    QTest::newRow("Ctrl+Shift+Tab to the last button")
        << int(Qt::Key_Tab) << (Qt::ControlModifier | Qt::ShiftModifier) << "茎叶利用"
        << "";
    QTest::newRow("Ctrl+Shift+Tab as X sends it, a back-tab")
        << int(Qt::Key_Backtab) << (Qt::ControlModifier | Qt::ShiftModifier) << "茎叶利用"
        << "";
    QTest::newRow("Shift+Tab to the last button")
        << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "茎叶利用"
        << "";
}

// Tab types into the editable result area; Ctrl+Tab and Ctrl+Shift+Tab leave it forward and
// back, as in the text areas of most desktop programs.
void TestWindow::ctrlTabLeavesResultArea() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, focused);
    QFETCH(QString, typed);
    WindowFixture f;
    QPlainTextEdit* area = f.ui->textResult;
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(area->hasFocus());
    // Puts the cursor at the very end, so a typed tab is appended and the result can be compared
    // with shown + typed.
    QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);
    const QString shown = f.result();
    QTest::keyClick(area, Qt::Key(key), modifiers);
    QCOMPARE(f.result(), shown + typed);
    // An empty name stands for the area itself, which then has to keep the focus.
    QWidget* expected = focused.isEmpty() ? area : f.find(focused);
    QVERIFY(expected);
    QTRY_COMPARE(QApplication::focusWidget(), expected);
}

void TestWindow::clickOnButtonOrMenuKeepsFocus() {
    WindowFixture f;
    QVERIFY(WindowFixture::clickInto(f.ui->N));
    QTRY_VERIFY(f.ui->N->hasFocus());
    // Drops any selection and puts the cursor after the default "93", so that typing gives "93abc"
    // instead of replacing it.
    QTest::keyClick(f.ui->N, Qt::Key_End);
    QTest::keyClicks(f.ui->N, QStringLiteral("abc"));
    QPushButton* topic = button(f, QStringLiteral("选地整地"));
    QAction* help = menuEntry(f, QStringLiteral("帮助"));
    QVERIFY(topic && help);
    QTest::mouseClick(topic, Qt::LeftButton);
    QVERIFY(f.ui->N->hasFocus());
    // "93abc" is no number. It is still there because the entry's check runs when the focus
    // leaves, and the click did not move the focus.
    QCOMPARE(f.ui->N->text(), QStringLiteral("93abc"));
    // A real click at the entry's place in the bar, not trigger(), since only the mouse could take
    // the focus away.
    QTest::mouseClick(f.ui->mainmenubar, Qt::LeftButton, {},
                      f.ui->mainmenubar->actionGeometry(help).center());
    QVERIFY(f.ui->N->hasFocus());
    // The welcome line contains these words too, but the click on the topic has already replaced
    // it, so finding them now points to the help text.
    QVERIFY(f.result().contains(QStringLiteral("使用说明")));
}

void TestWindow::displayStepReplacesEverything() {
    WindowFixture f;
    QPlainTextEdit* area = f.ui->textResult;
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(area->hasFocus());
    // Typed where the click put the cursor, not at the end: the display step must remove text from
    // anywhere in the area.
    QTest::keyClicks(area, QStringLiteral("typed by the user"));
    QPushButton* varieties = button(f, QStringLiteral("品种选择"));
    QVERIFY(varieties);
    QTest::mouseClick(varieties, Qt::LeftButton);
    const QString once = f.result();
    QVERIFY(!once.contains(QStringLiteral("typed")));
    // The second click shows the same topic again; an answer appended to the first would make the
    // text longer than once.
    QTest::mouseClick(varieties, Qt::LeftButton);
    QCOMPARE(f.result(), once);
    // The welcome line was 36 points, so 18 shows that the style was replaced along with the text.
    QCOMPARE(f.resultFormatAt(1).font().pointSize(), 18);
    QVERIFY(f.resultFormatAt(1).font().bold());
}

// The first column picks the branch of the test that brings the text up, as the program shows text
// by several routes. With nothing typed, an undo that changes anything at all is a failure; the
// last row has a real step to undo first.
void TestWindow::undoStopsAtDisplayedText_data() {
    QTest::addColumn<QString>("shownBy"); // "start", "button", "menu entry" or "crop"
    QTest::addColumn<QString>("caption"); // the button's, the menu entry's or the crop's
    QTest::addColumn<QString>("part");    // a part of what is shown
    QTest::addColumn<QString>("typed");
    QTest::newRow("welcome line") << "start"
                                  << ""
                                  << "欢迎使用《Ostrevan》"
                                  << "";
    QTest::newRow("topic") << "button"
                           << "施肥技术"
                           << "钙镁磷肥"
                           << "";
    QTest::newRow("help, shown without a style") << "menu entry"
                                                 << "帮助"
                                                 << "使用说明"
                                                 << "";
    QTest::newRow("rotation notice") << "crop"
                                     << "大豆"
                                     << "花生与大豆轮作"
                                     << "";
    QTest::newRow("typing after a topic is undone up to the topic") << "button"
                                                                    << "施肥技术"
                                                                    << "钙镁磷肥"
                                                                    << "typed";
}

// The area keeps its editing, but what the program shows is not an editing step of the user's.
void TestWindow::undoStopsAtDisplayedText() {
    QFETCH(QString, shownBy);
    QFETCH(QString, caption);
    QFETCH(QString, part);
    QFETCH(QString, typed);
    WindowFixture f;
    if (shownBy == QStringLiteral("button")) {
        QPushButton* topic = button(f, caption);
        QVERIFY(topic);
        QTest::mouseClick(topic, Qt::LeftButton);
    } else if (shownBy == QStringLiteral("menu entry")) {
        QAction* entry = menuEntry(f, caption);
        QVERIFY(entry);
        entry->trigger();
    } else if (shownBy == QStringLiteral("crop")) {
        const int crop = f.ui->轮作作物->findText(caption);
        // findText() gives -1 for a crop that is not in the list.
        QVERIFY2(crop >= 0, qPrintable(caption));
        // The signal of a choice made by the user; setting the index from code would not send it.
        // Emitting it leaves the drop-down's own current item as it was.
        Q_EMIT f.ui->轮作作物->activated(crop);
    } else {
        // A misspelt first column fails here instead of passing as a test of the welcome line.
        QCOMPARE(shownBy, QStringLiteral("start"));
    }
    // Taken before typing, as this is the text that undo has to stop at.
    const QString shown = f.result();
    QVERIFY2(shown.contains(part), qPrintable(shown));

    QPlainTextEdit* area = f.ui->textResult;
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(area->hasFocus());
    QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(area, typed);
    // Proves that the typing arrived, without which the undo check below would show nothing.
    QCOMPARE(f.result(), shown + typed);
    // Qt joins letters typed in a row into one undo step, so three presses go past "typed" and
    // would reach the program's text if that were on the undo stack.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.result(), shown);
}

void TestWindow::quitClosesWindow() {
    WindowFixture f;
    QAction* quit = menuEntry(f, QStringLiteral("退出"));
    QVERIFY(quit);
    quit->trigger();
    // Checked without waiting: the window has to be hidden by the time trigger() returns.
    QVERIFY(!f.window->isVisible());
    // Leaving the program does not write the backup file.
    QVERIFY(!f.hasSavedFile());
}

// Qt's casts, its class names and its tools see the program's own classes, not only their bases.
void TestWindow::programClassesHaveTheirOwnMetaObject() {
    WindowFixture f;
    QVERIFY(qobject_cast<CropBox*>(f.find<QComboBox>(QStringLiteral("轮作作物"))));
    // A class without Q_OBJECT would report the name of its nearest base that has it. The name
    // includes the namespace.
    QCOMPARE(f.ui->checks.metaObject()->className(), "ostrevan::EntryChecks");
    QVERIFY(f.window->centralWidget()->layout()->metaObject() != &QLayout::staticMetaObject);
    // A subclass without Q_OBJECT hands out the very object of its base, so comparing addresses is
    // enough.
    QVERIFY(f.ui->textResult->metaObject() != &QPlainTextEdit::staticMetaObject);
}

// A button with the keyboard focus shows a frame at least two (scaled) pixels thick that stands out
// from the button as it looks without the focus, along its left and top edges.
void TestWindow::focusedButtonShowsClearFrame() {
    WindowFixture f;
    auto* button = f.find<QPushButton>(QStringLiteral("施肥技术"));
    QVERIFY(button);
    // Given as if by the Tab key, because a style may draw the focus frame only for the keyboard.
    button->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(button->hasFocus());
    // Has to be taken before the focus moves on; the picture without the focus follows for
    // comparison.
    const QImage focused = button->grab().toImage();
    f.ui->N->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!button->hasFocus());
    const QImage plain = button->grab().toImage();
    // The pictures are compared pixel by pixel at the same coordinates, so the sizes must match.
    QCOMPARE(focused.size(), plain.size());
    // Adds up the differences in red, green and blue, from 0 to 765. A change of 40 in each gives
    // 120 and counts; 39 in each gives 117 and does not.
    const auto standsOut = [&](int x, int y) {
        const QRgb a = focused.pixel(x, y);
        const QRgb b = plain.pixel(x, y);
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                   std::abs(qBlue(a) - qBlue(b)) >=
               120;
    };
    // Counts along the middle row, each pixel that stands out adding 1. It stops after a quarter
    // of the width, so that changes further in are not taken for the left edge.
    int across = 0;
    for (int x = 0; x < focused.width() / 4; ++x)
        across += standsOut(x, focused.height() / 2);
    // The same down the middle column, for the top edge.
    int down = 0;
    for (int y = 0; y < focused.height() / 4; ++y)
        down += standsOut(focused.width() / 2, y);
    // The pictures are in device pixels: at a ratio of 1 the frame needs 2, at 1.25 it needs 2.5,
    // rounded up to 3.
    const int thick = qCeil(2 * focused.devicePixelRatio());
    QVERIFY2(across >= thick && down >= thick,
             qPrintable(QStringLiteral("left edge %1 px, top edge %2 px").arg(across).arg(down)));
}

// F10 opens the menu bar for the keyboard, as Alt does: the arrows move along it, Return runs the
// entry, Escape gives the focus back to the entry it came from.
void TestWindow::f10OpensMenuBar() {
    WindowFixture f;
    QMenuBar* bar = f.window->menuBar();
    QVERIFY(WindowFixture::clickInto(f.ui->花生品种));
    QTRY_VERIFY(f.ui->花生品种->hasFocus());
    QTest::keyClick(f.ui->花生品种, Qt::Key_F10);
    QTRY_COMPARE(bar->activeAction(), bar->actions().first());
    QTest::keyClick(bar, Qt::Key_Escape);
    QTRY_VERIFY(f.ui->花生品种->hasFocus());
    // Opening the bar and leaving it with Escape runs no entry. Checked here so that a file found
    // at the end must come from Return.
    QVERIFY(!f.hasSavedFile());

    QTest::keyClick(f.ui->花生品种, Qt::Key_F10);
    QTRY_COMPARE(bar->activeAction(), bar->actions().first());
    // From the first entry, 生长发育时期, to the second.
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(bar->activeAction()->text(), QStringLiteral("营养特点"));
    QTest::keyClick(bar, Qt::Key_Return);
    QTRY_VERIFY(f.hasSavedFile()); // 营养特点 shows its text and saves
}

// Creates the application object before the tests run, so qApp is valid in initTestCase(). The
// .moc file is included below because the class with Q_OBJECT is declared in this source file and
// not in a header.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
