// Anchor (b): the program's window without its logic. The same widgets of the same kinds, in the
// same layouts, with the same fonts, colours, captions, default texts and welcome line; but
// no checks, no text values, no backup file, no handlers and no advice rules. What the program
// spends beyond this is the cost of its logic at start-up.
#include "probe.h"

#include "advice/identity.h"
#include "advice/texts.h"
#include "advice/topics.h"
#include "app/fonts.h"
#include "app/widgetparts.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWidgetItem>

using namespace ostrevan;

namespace {

QLineEdit* makeEntry(const QFont& font, int widthInCharacters, bool fixedWidth,
                     const QString& text) {
    QLineEdit* entry = ostrevan::makeEntry(font, widthInCharacters, fixedWidth);
    entry->setText(text); // after the font, as the program sets its default values
    return entry;
}

void addMenu(QMainWindow& window) {
    auto* bar = new QMenuBar(&window);
    bar->setFont(songti(18, true));
    bar->setStyleSheet(
        QStringLiteral("QMenuBar { border: 1px inset palette(mid); }"
                       " QMenuBar::item:selected { border: 1px solid palette(dark); }"));
    for (const char* caption : {"生长发育时期", "营养特点", "帮助", "关于", "退出"})
        bar->addAction(QString::fromUtf8(caption));
    window.setMenuBar(bar);
}

void addSponsorLine(QVBoxLayout* column, QWidget* contents) {
    auto* label = new QLabel(texts::sponsorLine(), contents);
    label->setFont(heiti(12, true));
    label->setAutoFillBackground(true);
    setColour(label, QPalette::Window, Qt::white);
    setColour(label, QPalette::WindowText, Qt::red);
    column->addWidget(label, 0, Qt::AlignRight);
}

void addFieldPanel(QVBoxLayout* column, QWidget* contents) {
    QGroupBox* panel = makePanel(QStringLiteral("耕地参数"), 7, contents);
    const std::pair<const char*, const char*> inputs[] = {{"耕地面积(亩)", "50"},
                                                          {"速效氮N(㎎/㎏)", "93"},
                                                          {"速效磷P(㎎/㎏)", "23"},
                                                          {"速效钾K(㎎/㎏)", "132"},
                                                          {"交换性钙(cmol/㎏)", "2.0"},
                                                          {"有机质((g/㎏))", "30.42"},
                                                          {"pH", "6.0"}};
    int index = 0;
    for (const auto& [caption, text] : inputs) {
        const bool isPh = index == 6;
        place(panel, makeCaption(QString::fromUtf8(caption)), 1, index, {10, 5, 10, 5}, false);
        const int side = isPh ? 12 : 10;
        place(panel, makeEntry(songti(18, true), isPh ? 9 : 10, true, QString::fromUtf8(text)), 2,
              index, {side, 0, side, 0}, false);
        ++index;
    }
    column->addWidget(panel);
}

QComboBox* makeCropBox() {
    auto* box = new QComboBox;
    box->setFont(songti(18, true));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(rotationCrops());
    box->lineEdit()->setReadOnly(true);
    box->lineEdit()->setAlignment(Qt::AlignCenter);
    box->setMinimumWidth(charactersWidth(box->font(), 8) + 2 * innerPadding + 24);
    return box;
}

QLineEdit* makeRotationCaption() {
    auto* caption = new QLineEdit;
    caption->setFont(songti(12, true));
    caption->setFrame(false);
    caption->setAlignment(Qt::AlignCenter);
    caption->setTextMargins(innerPadding, innerPadding, innerPadding, innerPadding);
    setColour(caption, QPalette::Base, caption->palette().color(QPalette::Button));
    setColour(caption, QPalette::Text, Qt::red);
    caption->setFixedWidth(charactersWidth(caption->font(), 20) + 2 * innerPadding);
    caption->setText(rotationCrops().first() + QStringLiteral("品种"));
    return caption;
}

QLineEdit* addPlantingPanel(QVBoxLayout* column, QWidget* contents, QDate today) {
    QGroupBox* panel = makePanel(QStringLiteral("种植参数"), 5, contents);
    const QMargins captionPadding(10, 5, 10, 5);
    const QMargins noVertical(10, 0, 10, 0);
    const QDate sowing(today.year(), 3, 1);

    place(panel, makeCaption(QStringLiteral("花生播种日期")), 0, 0, captionPadding, false);
    place(panel, makeEntry(songti(16, true), 16, false, sowing.toString(Qt::ISODate)), 1, 0,
          {11, 0, 11, 0}, true);
    place(panel, makeCaption(QStringLiteral("花生品种")), 0, 1, {11, 5, 11, 5}, false);
    place(panel, makeEntry(songti(18, true), 11, false, QStringLiteral("Dunmar 12")), 1, 1,
          noVertical, true);
    place(panel, makeCaption(QStringLiteral("轮作作物")), 0, 2, captionPadding, false);
    place(panel, makeCropBox(), 1, 2, noVertical, true);
    place(panel, makeCaption(QStringLiteral("花生生育天数")), 0, 4, captionPadding, false);
    QLineEdit* days = makeEntry(songti(18, true), 8, false, QString::number(sowing.daysTo(today)));
    place(panel, days, 1, 4, noVertical, true);
    place(panel, makeRotationCaption(), 0, 3, {11, 5, 11, 5}, false);
    place(panel, makeEntry(songti(18, true), 11, false, QStringLiteral("Selvane")), 1, 3,
          noVertical, true);
    column->addWidget(panel);
    return days;
}

void addButtonPanel(QVBoxLayout* column, QWidget* contents) {
    QGroupBox* panel = makePanel(QStringLiteral("功能按钮区"), 7, contents);
    const char* captions[] = {"选地整地", "品种选择", "轮作模式", "种植规格", "种子用量",
                              "种子处理", "播种技术", "施肥技术", "除草技术", "生长调控",
                              "水分管理", "病虫防治", "及时收获", "茎叶利用"};
    int index = 0;
    for (const char* caption : captions) {
        auto* button = new QPushButton(QString::fromUtf8(caption));
        button->setFont(songti(18, true));
        setColour(button, QPalette::ButtonText, QColor(0, 100, 0));
        button->setFocusPolicy(Qt::TabFocus);
        place(panel, button, index / 7, index % 7, {20, 0, 20, 0}, true);
        ++index;
    }
    column->addWidget(panel);
}

void addResultArea(QVBoxLayout* column, QWidget* contents) {
    auto* area = new QPlainTextEdit(contents);
    area->setFont(songti(18));
    area->setWordWrapMode(QTextOption::WrapAnywhere);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setColour(area, QPalette::Base, QColor(245, 222, 179));
    area->setFrameStyle(QFrame::Box | QFrame::Plain);
    area->setLineWidth(2);
    column->addWidget(area, 1);
    QTextCharFormat tag;
    tag.setFont(songti(36, true));
    QTextCursor(area->document())
        .insertText(fillTemplate(texts::welcomeTemplate(), {app_name}), tag);
    area->verticalScrollBar()->setValue(0);
}

void buildWindow(QMainWindow& window) {
    auto* contents = new QWidget(&window);
    auto* column = new QVBoxLayout(contents);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    window.setCentralWidget(contents);
    auto* emptyFrame = new QFrame(contents);
    emptyFrame->setFixedHeight(0);
    column->addWidget(emptyFrame);

    addMenu(window);
    addSponsorLine(column, contents);
    addFieldPanel(column, contents);
    QLineEdit* days = addPlantingPanel(column, contents, QDate::currentDate());
    addButtonPanel(column, contents);
    addResultArea(column, contents);
    days->setFocus(Qt::OtherFocusReason);
    days->selectAll();

    window.setWindowTitle(app_name);
    window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    window.resize(width1, height1);
}

} // namespace

int main(int argc, char** argv) {
    using namespace ostrevan::bench;
    mark("main");
    FirstPaintApplication application(argc, argv);
    mark("application");
    QMainWindow window;
    buildWindow(window);
    application.watch(&window);
    mark("built");
    window.show();
    mark("shown");
    return application.exec();
}
