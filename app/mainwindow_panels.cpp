// Building the window's parts, one function a panel, in the order they stand top to bottom.
#include "app/fonts.h"
#include "app/mainwindow.h"
#include "app/widgetparts.h"

#include "advice/texts.h"
#include "params/cropbox.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace ostrevan {

QTextCharFormat styleFormat(TextStyle style) {
    QTextCharFormat format;
    if (style == TextStyle::Tag)
        format.setFont(songti(36, true));
    else if (style == TextStyle::Tag1)
        format.setFont(songti(18, true));
    return format;
}

void 主界面::createMenu() {
    mainmenubar = new QMenuBar(master);
    mainmenubar->setFont(songti(18, true));
    mainmenubar->setStyleSheet(
        QStringLiteral("QMenuBar { border: 1px inset palette(mid); }"
                       " QMenuBar::item:selected { border: 1px solid palette(dark); }"));
    const std::pair<QString, void (主界面::*)()> entries[] = {
        {QStringLiteral("生长发育时期"), &主界面::生长发育时期},
        {QStringLiteral("营养特点"), &主界面::营养特点},
        {QStringLiteral("帮助"), &主界面::helptext},
        {QStringLiteral("关于"), &主界面::about},
    };
    for (const auto& [caption, operation] : entries) {
        QAction* action = mainmenubar->addAction(caption);
        QObject::connect(action, &QAction::triggered, contents_,
                         [this, operation = operation] { (this->*operation)(); });
    }
    QAction* quit = mainmenubar->addAction(QStringLiteral("退出"));
    QObject::connect(quit, &QAction::triggered, master, &QWidget::close);
    master->setMenuBar(mainmenubar);
}

void 主界面::createSponsorLine() {
    fund_label = new QLabel(texts::sponsorLine(), contents_);
    fund_label->setObjectName(QStringLiteral("fund_label"));
    fund_label->setFont(heiti(12, true));
    fund_label->setAutoFillBackground(true);
    setColour(fund_label, QPalette::Window, Qt::white);
    setColour(fund_label, QPalette::WindowText, Qt::red);
    // The line is longer than the panels are wide; it must not hold them wider than they need in
    // a narrow window, where its end is cut off at the window's edge like the panels.
    fund_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    columnOf(contents_)->addWidget(fund_label, 0, Qt::AlignRight);
}

void 主界面::createFieldPanel() {
    field_frame = makePanel(QStringLiteral("耕地参数"), 7, contents_);
    field_frame->setObjectName(QStringLiteral("field_frame"));
    struct Input {
        QLabel*& label;
        const char* labelName;
        QString caption;
        QLineEdit*& entry;
        const char* entryName;
        TextValue& value;
        QString defaultText;
    };
    const Input inputs[] = {
        {field_area_label, "field_area_label", QStringLiteral("耕地面积(亩)"), field_area,
         "field_area", field_areaV, QStringLiteral("50")},
        {labelN, "labelN", QStringLiteral("速效氮N(㎎/㎏)"), N, "N", NV, QStringLiteral("93")},
        {labelP, "labelP", QStringLiteral("速效磷P(㎎/㎏)"), P, "P", PV, QStringLiteral("23")},
        {labelK, "labelK", QStringLiteral("速效钾K(㎎/㎏)"), K, "K", KV, QStringLiteral("132")},
        {LabelCa, "LabelCa", QStringLiteral("交换性钙(cmol/㎏)"), Ca, "Ca", CaV,
         QStringLiteral("2.0")},
        {labelOM, "labelOM", QStringLiteral("有机质((g/㎏))"), OM, "OM", OMV,
         QStringLiteral("30.42")},
        {labelpH, "labelpH", QStringLiteral("pH"), pH, "pH", pHV, QStringLiteral("6.0")},
    };
    int column = 0;
    for (const Input& input : inputs) {
        const bool isPh = &input.entry == &pH;
        input.label = makeCaption(input.caption);
        input.label->setObjectName(QLatin1String(input.labelName));
        place(field_frame, input.label, 1, column, {10, 5, 10, 5}, false);
        input.entry = makeEntry(songti(18, true), isPh ? 9 : 10, true);
        input.entry->setObjectName(QLatin1String(input.entryName));
        input.entry->setAccessibleName(input.caption);
        input.label->setBuddy(input.entry);
        input.value.bind(input.entry);
        input.value.set(input.defaultText);
        const int side = isPh ? 12 : 10;
        place(field_frame, input.entry, 2, column, {side, 0, side, 0}, false);
        ++column;
    }
    columnOf(contents_)->addWidget(field_frame);
}

void 主界面::createPlantingPanel() {
    planting_frame = makePanel(QStringLiteral("种植参数"), 5, contents_);
    planting_frame->setObjectName(QStringLiteral("planting_frame"));
    const QMargins noVertical(10, 0, 10, 0);

    播种日期_label = makeCaption(QStringLiteral("花生播种日期"));
    place(planting_frame, 播种日期_label, 0, 0, {10, 5, 10, 5}, false);
    播种日期 = makeEntry(songti(16, true), 16, false);
    播种日期V.bind(播种日期);
    place(planting_frame, 播种日期, 1, 0, {11, 0, 11, 0}, true);

    label花生品种 = makeCaption(QStringLiteral("花生品种"));
    place(planting_frame, label花生品种, 0, 1, {11, 5, 11, 5}, false);
    花生品种 = makeEntry(songti(18, true), 11, false);
    花生品种V.bind(花生品种);
    花生品种V.set(QStringLiteral("Dunmar 12"));
    place(planting_frame, 花生品种, 1, 1, noVertical, true);

    label轮作作物 = makeCaption(QStringLiteral("轮作作物"));
    place(planting_frame, label轮作作物, 0, 2, {10, 5, 10, 5}, false);
    轮作作物 = new CropBox(rotationCrops(), songti(18, true));
    轮作作物->setMinimumWidth(charactersWidth(轮作作物->font(), 8) + 2 * innerPadding + 24);
    轮作作物V.bind(轮作作物->lineEdit());
    轮作作物V.set(rotationCrops().first());
    轮作作物->onPicked([this] { rotatingcrop(); });
    place(planting_frame, 轮作作物, 1, 2, noVertical, true);

    label生育天数 = makeCaption(QStringLiteral("花生生育天数"));
    place(planting_frame, label生育天数, 0, 4, {10, 5, 10, 5}, false);
    生育天数 = makeEntry(songti(18, true), 8, false);
    生育天数V.bind(生育天数);
    place(planting_frame, 生育天数, 1, 4, noVertical, true);

    // The caption of the rotation variety is an entry dressed as a label; it is created after
    // the growth days, so the Tab key reaches it from there.
    label轮作品种 = new QLineEdit;
    label轮作品种->setFont(songti(12, true));
    label轮作品种->setFrame(false);
    label轮作品种->setAlignment(Qt::AlignCenter);
    label轮作品种->setTextMargins(innerPadding, innerPadding, innerPadding, innerPadding);
    // Dressed as a caption: red text, no frame, and no background of its own, so that the panel
    // shows behind it. The button-face colour is not the panel's: the style shades its panels.
    setColour(label轮作品种, QPalette::Base, Qt::transparent);
    setColour(label轮作品种, QPalette::Text, Qt::red);
    label轮作品种->setFixedWidth(charactersWidth(label轮作品种->font(), 20) + 2 * innerPadding);
    label轮作品种V.bind(label轮作品种);
    setRotationCaption();
    place(planting_frame, label轮作品种, 0, 3, {11, 5, 11, 5}, false);

    轮作品种 = makeEntry(songti(18, true), 11, false);
    轮作品种V.bind(轮作品种);
    轮作品种V.set(QStringLiteral("Selvane"));
    place(planting_frame, 轮作品种, 1, 3, noVertical, true);

    const std::pair<QWidget*, QString> names[] = {
        {播种日期_label, QStringLiteral("播种日期_label")}, {播种日期, QStringLiteral("播种日期")},
        {label花生品种, QStringLiteral("label花生品种")},   {花生品种, QStringLiteral("花生品种")},
        {label轮作作物, QStringLiteral("label轮作作物")},   {轮作作物, QStringLiteral("轮作作物")},
        {label生育天数, QStringLiteral("label生育天数")},   {生育天数, QStringLiteral("生育天数")},
        {label轮作品种, QStringLiteral("label轮作品种")},   {轮作品种, QStringLiteral("轮作品种")}};
    for (const auto& [widget, name] : names)
        widget->setObjectName(name);
    // A screen reader names each input by the caption above it.
    播种日期->setAccessibleName(播种日期_label->text());
    花生品种->setAccessibleName(label花生品种->text());
    轮作作物->setAccessibleName(label轮作作物->text());
    轮作作物->lineEdit()->setAccessibleName(label轮作作物->text());
    生育天数->setAccessibleName(label生育天数->text());
    label轮作品种->setAccessibleName(QStringLiteral("轮作品种标题"));
    播种日期_label->setBuddy(播种日期);
    label花生品种->setBuddy(花生品种);
    label轮作作物->setBuddy(轮作作物); // on Linux a combo box is named by its label relation
    label生育天数->setBuddy(生育天数);

    QWidget* order[] = {播种日期, 花生品种, 轮作作物, 生育天数, label轮作品种, 轮作品种};
    QWidget::setTabOrder(pH, order[0]);
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    columnOf(contents_)->addWidget(planting_frame);
}

void 主界面::createButtonPanel() {
    function_frame = makePanel(QStringLiteral("功能按钮区"), 7, contents_);
    function_frame->setObjectName(QStringLiteral("function_frame"));
    const std::pair<QString, void (主界面::*)()> buttons[] = {
        {QStringLiteral("选地整地"), &主界面::选地整地},
        {QStringLiteral("品种选择"), &主界面::品种选择},
        {QStringLiteral("轮作模式"), &主界面::轮作模式},
        {QStringLiteral("种植规格"), &主界面::种植规格},
        {QStringLiteral("种子用量"), &主界面::种子用量},
        {QStringLiteral("种子处理"), &主界面::种子处理},
        {QStringLiteral("播种技术"), &主界面::播种技术},
        {QStringLiteral("施肥技术"), &主界面::施肥技术},
        {QStringLiteral("除草技术"), &主界面::除草技术},
        {QStringLiteral("生长调控"), &主界面::生长调控},
        {QStringLiteral("水分管理"), &主界面::水分管理},
        {QStringLiteral("病虫防治"), &主界面::病虫防治},
        {QStringLiteral("及时收获"), &主界面::及时收获},
        {QStringLiteral("茎叶利用"), &主界面::茎叶利用},
    };
    QWidget* previous = 轮作品种;
    int index = 0;
    for (const auto& [caption, operation] : buttons) {
        auto* button = new QPushButton(caption);
        button->setObjectName(caption);
        button->setFont(songti(18, true));
        setColour(button, QPalette::ButtonText, QColor(0, 100, 0)); // darkgreen
        // Reachable by Tab, but a click leaves the focus in the entry being edited.
        button->setFocusPolicy(Qt::TabFocus);
        QObject::connect(button, &QPushButton::clicked, contents_,
                         [this, operation = operation] { (this->*operation)(); });
        place(function_frame, button, index / 7, index % 7, {20, 0, 20, 0}, true);
        QWidget::setTabOrder(previous, button);
        previous = button;
        ++index;
    }
    columnOf(contents_)->addWidget(function_frame);
}

void 主界面::createResultArea() {
    textResult = new QPlainTextEdit(contents_);
    textResult->setObjectName(QStringLiteral("textResult"));
    textResult->setAccessibleName(QStringLiteral("查询结果"));
    textResult->setFont(songti(18));
    textResult->setWordWrapMode(QTextOption::WrapAnywhere);
    textResult->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    focusOnlyByText(textResult);
    setColour(textResult, QPalette::Base, QColor(245, 222, 179)); // wheat
    textResult->setFrameStyle(QFrame::Box | QFrame::Plain);
    textResult->setLineWidth(2);
    columnOf(contents_)->addWidget(textResult, 1);
    showText(welcomeLine(), TextStyle::Tag);
}

} // namespace ostrevan
