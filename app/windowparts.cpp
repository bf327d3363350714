#include "app/windowparts.h"

#include "common/identity.h"
#include "advice/texts.h"
#include "ui/fonts.h"
#include "ui/widgetparts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace ostrevan {

QWidget* makeContents(QMainWindow* window) {
    auto* contents = new QWidget;
    auto* column = new QVBoxLayout(contents);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    window->setCentralWidget(clippingHolder(contents, window));
    return contents;
}

QMenuBar* makeMenuBar(QMainWindow* window, const TopicHandler& run) {
    auto* bar = new QMenuBar(window);
    bar->setFont(songti(18, true));
    bar->setStyleSheet(u"QMenuBar { border: 1px inset palette(mid); }"
                       u" QMenuBar::item:selected { border: 1px solid palette(dark); }"_s);
    for (const TopicRow& row : topicTable()) {
        if (row.place != TopicPlace::Menu)
            continue;
        QAction* action = bar->addAction(row.caption);
        if (run)
            QObject::connect(action, &QAction::triggered, bar,
                             [run, topic = row.topic] { run(topic); });
    }
    QAction* quit = bar->addAction(u"退出"_s);
    if (run)
        QObject::connect(quit, &QAction::triggered, window, &QWidget::close);
    window->setMenuBar(bar);
    return bar;
}

QLabel* makeSponsorLine(QWidget* contents) {
    auto* line = new QLabel(texts::sponsorLine(), contents);
    line->setObjectName(u"fund_label"_s);
    line->setFont(heiti(12, true));
    line->setAutoFillBackground(true);
    setColour(line, QPalette::Window, Qt::white);
    setColour(line, QPalette::WindowText, Qt::red);
    // The line is longer than the panels are wide; it must not hold them wider than they need in
    // a narrow window, where its end is cut off at the window's edge like the panels.
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    columnOf(contents)->addWidget(line, 0, Qt::AlignRight);
    return line;
}

QGroupBox* makeButtonPanel(QWidget* contents, QWidget* tabFrom, const TopicHandler& run) {
    QGroupBox* panel = makePanel(u"功能按钮区"_s, 7, contents);
    panel->setObjectName(u"function_frame"_s);
    QWidget* previous = tabFrom;
    int index = 0;
    for (const TopicRow& row : topicTable()) {
        if (row.place != TopicPlace::Button)
            continue;
        auto* button = new QPushButton(row.caption);
        button->setObjectName(row.caption);
        button->setFont(songti(18, true));
        setColour(button, QPalette::ButtonText, QColor(0, 100, 0)); // darkgreen
        // Reachable by Tab, but a click leaves the focus in the entry being edited.
        button->setFocusPolicy(Qt::TabFocus);
        if (run)
            QObject::connect(button, &QPushButton::clicked, button,
                             [run, topic = row.topic] { run(topic); });
        place(panel, button, index / 7, index % 7, {20, 0, 20, 0}, true);
        QWidget::setTabOrder(previous, button);
        previous = button;
        ++index;
    }
    columnOf(contents)->addWidget(panel);
    return panel;
}

QPlainTextEdit* makeResultArea(QWidget* contents) {
    auto* area = new QPlainTextEdit(contents);
    area->setObjectName(u"textResult"_s);
    area->setAccessibleName(u"查询结果"_s);
    area->setFont(songti(18));
    area->setWordWrapMode(QTextOption::WrapAnywhere);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    focusOnlyByText(area);
    setColour(area, QPalette::Base, QColor(245, 222, 179)); // wheat
    area->setFrameStyle(QFrame::Box | QFrame::Plain);
    area->setLineWidth(2);
    columnOf(contents)->addWidget(area, 1);
    return area;
}

QTextCharFormat styleFormat(TextStyle style) {
    QTextCharFormat format;
    if (style == TextStyle::Tag)
        format.setFont(songti(36, true));
    else if (style == TextStyle::Tag1)
        format.setFont(songti(18, true));
    return format;
}

void showText(QPlainTextEdit* area, const QString& text, TextStyle style) {
    area->clear();
    QTextCursor cursor(area->document());
    cursor.insertText(text, styleFormat(style));
    // The user may edit the area and undo that editing, but not undo the program's own text away.
    area->document()->clearUndoRedoStacks();
    area->verticalScrollBar()->setValue(0);
}

void dressWindow(QMainWindow& window) {
    window.setWindowTitle(app_name);
    // The size is the window's, not the content's: like any window it may be made smaller than
    // what the panels ask for, which then stand cut off at the right and bottom edge.
    window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    window.resize(width1, height1);
}

} // namespace ostrevan
