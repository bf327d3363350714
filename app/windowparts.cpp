#include "app/windowparts.h"

#include "advice/texts.h"
#include "common/identity.h"
#include "ui/fonts.h"
#include "ui/widgetparts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWindow>
#include <QtMath>

using namespace Qt::Literals::StringLiterals;

namespace ostrevan {

namespace {

// Panel "功能按钮区": seven buttons a row, each with 20 pixels of room at either side.
constexpr int buttonsPerRow = 7;
const QMargins buttonPadding(20, 0, 20, 0);
// Font sizes in points: the menu bar, the sponsor line, the buttons, the result area and its
// styles "tag" and "tag1".
constexpr int menuFontSize = 18;
constexpr int sponsorFontSize = 12;
constexpr int buttonFontSize = 18;
constexpr int resultFontSize = 18;
constexpr int largeBoldFontSize = 36;
constexpr int boldFontSize = 18;
// The result area's border, in pixels.
constexpr int resultBorderWidth = 2;
// Room for a window's frame and title bar, in pixels, where the system has not told it yet.
const QMargins likelyFrame(8, 40, 8, 8);

QVBoxLayout* makeColumn(QWidget* widget) {
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

// The column of the whole window, which holds the panels' holder and, below it, the result area.
// It is found by its name: the panels' column lies inside the scroll area's viewport, a nesting
// that is Qt's and not the program's.
const QString windowColumnName = u"window_column"_s;

QLayout* windowColumnOf(const QWidget* contents) {
    return contents->window()->findChild<QWidget*>(windowColumnName)->layout();
}

// The height of one line of the area in that font holding the characters, laid out as the area
// lays out its lines, with the line's leading: characters that come from a fallback face may set
// the line higher than the font's own.
qreal lineHeight(const QFont& font, const QString& characters) {
    QTextLayout layout(characters, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    layout.endLayout();
    return std::max(line.height(), QFontMetricsF(font).lineSpacing());
}

// The height of the result area's border and margins and three lines of advice (base and "tag1"
// style) holding the characters.
int threeLinesHigh(const QPlainTextEdit* area, const QString& characters) {
    qreal line = 0;
    for (TextStyle style : {TextStyle::Plain, TextStyle::Bold}) {
        const QFont font = style == TextStyle::Plain ? area->font() : styleFormat(style).font();
        line = std::max(line, lineHeight(font, characters));
    }
    const int margins = 2 * (area->frameWidth() + qCeil(area->document()->documentMargin()));
    return margins + qCeil(3 * line) + 1;
}

} // namespace

// The panels keep their size and scroll where the window is smaller than they need, but the
// result area below them spans the window's width, so that its lines wrap where the window ends
// and its scroll bar stays in sight, and keeps three lines, for which the panels give way. Only a
// window lower than that holds cuts the whole column off at the bottom.
QWidget* makeContents(QMainWindow* window) {
    auto* whole = new QWidget;
    whole->setObjectName(windowColumnName);
    // The panels' captions have colours of their own, which need a light background behind them.
    QWidget* contents = makeLightBackdrop();
    makeColumn(contents);
    QScrollArea* holder = scrollingHolder(contents, whole);
    holder->horizontalScrollBar()->setAccessibleName(u"参数与按钮区水平滚动条"_s);
    holder->verticalScrollBar()->setAccessibleName(u"参数与按钮区垂直滚动条"_s);
    holderAboveRest(whole, holder);
    window->setCentralWidget(clippingHolder(whole, window));
    return contents;
}

QMenuBar* makeMenuBar(QMainWindow* window, const TopicHandler& run) {
    auto* bar = new QMenuBar(window);
    bar->setAccessibleName(u"菜单栏"_s);
    bar->setFont(songti(menuFontSize, true));
    bar->setStyleSheet(u"QMenuBar { border: 1px inset palette(mid); }"
                       u" QMenuBar::item:selected { border: 1px solid palette(dark); }"_s);
    for (const TopicRow& row : topicTable()) {
        if (row.place != TopicPlace::Menu)
            continue;
        QAction* action = bar->addAction(row.caption);
        action->setObjectName(row.caption); // as the buttons are named
        if (run)
            QObject::connect(action, &QAction::triggered, bar,
                             [run, topic = row.topic] { run(topic); });
    }
    QAction* quit = bar->addAction(u"退出"_s);
    quit->setObjectName(quit->text());
    if (run)
        QObject::connect(quit, &QAction::triggered, window, &QWidget::close);
    window->setMenuBar(bar);
    openMenuBarByF10(bar, window);
    return bar;
}

QLabel* makeSponsorLine(QWidget* contents) {
    auto* line = new QLabel(texts::sponsorLine(), contents);
    line->setObjectName(u"fund_label"_s);
    line->setFont(heiti(sponsorFontSize, true));
    line->setAutoFillBackground(true);
    setColour(line, QPalette::Window, Qt::white);
    setColour(line, QPalette::WindowText, Qt::red);
    // The line is longer than the panels are wide; it must not hold them wider than they need in
    // a narrow window, where its end is cut off at the panels' right edge.
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    columnOf(contents)->addWidget(line, 0, Qt::AlignRight);
    return line;
}

QGroupBox* makeButtonPanel(QWidget* contents, QWidget* tabFrom, const TopicHandler& run) {
    QGroupBox* panel = makePanel(u"功能按钮区"_s, buttonsPerRow, contents);
    panel->setObjectName(u"function_frame"_s);
    QWidget* previous = tabFrom;
    int index = 0;
    for (const TopicRow& row : topicTable()) {
        if (row.place != TopicPlace::Button)
            continue;
        QPushButton* button = makeButton(row.caption);
        button->setObjectName(row.caption);
        button->setFont(songti(buttonFontSize, true));
        setColour(button, QPalette::ButtonText, QColor(0, 100, 0)); // darkgreen
        // Reachable by Tab, but a click leaves the focus in the entry being edited.
        button->setFocusPolicy(Qt::TabFocus);
        if (run)
            QObject::connect(button, &QPushButton::clicked, button,
                             [run, topic = row.topic] { run(topic); });
        place(panel, button, index / buttonsPerRow, index % buttonsPerRow, buttonPadding,
              CellWidth::Fill);
        QWidget::setTabOrder(previous, button);
        previous = button;
        ++index;
    }
    columnOf(contents)->addWidget(panel);
    return panel;
}

QPlainTextEdit* makeResultArea(QWidget* contents) {
    QPlainTextEdit* area = makeTextArea(contents);
    area->setObjectName(u"textResult"_s);
    area->setAccessibleName(u"查询结果"_s);
    area->verticalScrollBar()->setAccessibleName(u"查询结果滚动条"_s);
    area->setFont(songti(resultFontSize));
    area->setWordWrapMode(QTextOption::WrapAnywhere);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    focusOnlyByText(area);
    setColour(area, QPalette::Base, QColor(245, 222, 179)); // wheat
    // Wheat is light: the desktop's text colour, light on a dark desktop, would not read on it.
    setColour(area, QPalette::Text, Qt::black);
    area->setFrameStyle(QFrame::Box | QFrame::Plain);
    area->setLineWidth(resultBorderWidth);
    // Three lines as high as the advice's highest line can be, with every symbol of the texts:
    // on Windows the faces some symbols come from (the four-per-em space's) add a leading of
    // their own. Finding those faces would add about 7 % to the start's work, and the window
    // opens with room for more than three lines, so until its first frame is painted three lines
    // of the font's own faces stand in.
    const QString ownFaces = u"国Ag"_s;
    area->setMinimumHeight(threeLinesHigh(area, ownFaces));
    afterFirstPaint(area->viewport(), [area, withSymbols = ownFaces + texts::symbolCharacters()] {
        area->setMinimumHeight(threeLinesHigh(area, withSymbols));
        // Laid out again at once, before anything is painted with the area grown in place.
        area->window()->layout()->activate();
    });
    windowColumnOf(contents)->addWidget(area);
    return area;
}

QTextCharFormat styleFormat(TextStyle style) {
    QTextCharFormat format;
    if (style == TextStyle::LargeBold)
        format.setFont(songti(largeBoldFontSize, true));
    else if (style == TextStyle::Bold)
        format.setFont(songti(boldFontSize, true));
    return format;
}

void showText(QPlainTextEdit* area, const QString& text, TextStyle style) {
    area->clear();
    QTextCursor cursor(area->document());
    cursor.insertText(text, styleFormat(style));
    // The user may edit the area and undo that editing, but not undo the program's own text away.
    area->document()->clearUndoRedoStacks();
    // The insertion leaves the area's caret after the new text: back at its start, where a screen
    // reader entering the area begins to read (the area tells the caret's move as it does any).
    area->moveCursor(QTextCursor::Start);
    area->verticalScrollBar()->setValue(0);
}

WindowPlace openingPlace(QSize wanted, const QRect& freeArea, const QMargins& frame) {
    const QSize room = freeArea.size().shrunkBy(frame);
    if (freeArea.isEmpty() || (wanted.width() <= room.width() && wanted.height() <= room.height()))
        return {wanted, std::nullopt};
    const QSize size = wanted.boundedTo(room).expandedTo(QSize(1, 1));
    const QSize whole = size.grownBy(frame);
    const QPoint at(freeArea.x() + std::max((freeArea.width() - whole.width()) / 2, 0),
                    freeArea.y() + std::max((freeArea.height() - whole.height()) / 2, 0));
    return {size, at};
}

void dressWindow(QMainWindow& window) {
    window.setWindowTitle(app_name);
    // The size is the window's, not the content's: like any window it may be made smaller than
    // what the panels ask for, which then scroll.
    window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    const QSize wanted(width1, height1);
    const QScreen* screen = window.screen();
    const QRect freeArea = screen ? screen->availableGeometry() : QRect();
    WindowPlace place = openingPlace(wanted, freeArea, likelyFrame);
    if (place.framePosition) {
        // Too large for this screen: the frame the system really draws is known once the window
        // exists (on Windows; X11's window manager tells it only once the window is shown).
        window.winId();
        const QMargins frame = window.windowHandle()->frameMargins();
        place = openingPlace(wanted, freeArea, frame.isNull() ? likelyFrame : frame);
    }
    window.resize(place.size);
    if (place.framePosition)
        window.move(*place.framePosition);
}

} // namespace ostrevan
