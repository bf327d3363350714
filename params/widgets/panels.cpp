#include "params/widgets/panels.h"

#include "ui/fonts.h"
#include "ui/widgetparts.h"
#include "params/widgets/cropbox.h"
#include "params/crops.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace ostrevan {

namespace {

const QMargins captionPadding(10, 5, 10, 5);
const QMargins noVertical(10, 0, 10, 0);

QLabel* makeInputCaption(const InputRow& row) {
    QLabel* caption = makeCaption(row.caption);
    caption->setObjectName(row.captionName);
    return caption;
}

// Names the entry, shows its default text and lets a screen reader name it by its caption.
void dressEntry(QLineEdit* entry, const InputRow& row) {
    entry->setObjectName(row.name);
    entry->setText(row.defaultText);
    entry->setAccessibleName(row.caption);
}

void addInput(ParameterPanel& panel, Input input, QLabel* caption, QLineEdit* entry) {
    panel.captions[std::size_t(input)] = caption;
    panel.entries[std::size_t(input)] = entry;
    if (caption)
        caption->setBuddy(entry);
}

// The caption of the rotation variety is an entry dressed as a label: red text, no frame, and no
// background of its own, so that the panel shows behind it. (The button-face colour is not the
// panel's: the style shades its panels.)
QLineEdit* makeRotationCaption() {
    auto* caption = new QLineEdit;
    caption->setObjectName(inputRow(Input::RotationVariety).captionName);
    caption->setFont(songti(12, true));
    caption->setFrame(false);
    caption->setAlignment(Qt::AlignCenter);
    caption->setTextMargins(innerPadding, innerPadding, innerPadding, innerPadding);
    setColour(caption, QPalette::Base, Qt::transparent);
    setColour(caption, QPalette::Text, Qt::red);
    caption->setFixedWidth(charactersWidth(caption->font(), 20) + 2 * innerPadding);
    caption->setAccessibleName(u"轮作品种标题"_s);
    return caption;
}

CropBox* makeCropBox(const InputRow& row) {
    auto* crop = new CropBox(cropNames(), songti(18, true));
    crop->setObjectName(row.name);
    crop->setMinimumWidth(charactersWidth(crop->font(), 8) + 2 * innerPadding + 24);
    crop->lineEdit()->setText(row.defaultText);
    crop->setAccessibleName(row.caption);
    crop->lineEdit()->setAccessibleName(row.caption);
    return crop;
}

} // namespace

ParameterPanel makeFieldPanel(QWidget* contents) {
    ParameterPanel panel;
    panel.frame = makePanel(u"耕地参数"_s, fieldInputCount, contents);
    panel.frame->setObjectName(u"field_frame"_s);
    for (int column = 0; column < fieldInputCount; ++column) {
        const InputRow& row = inputTable()[std::size_t(column)];
        const bool isPh = row.input == Input::PH;
        QLabel* caption = makeInputCaption(row);
        place(panel.frame, caption, 1, column, captionPadding, false);
        QLineEdit* entry = makeEntry(songti(18, true), isPh ? 9 : 10, true);
        dressEntry(entry, row);
        const int side = isPh ? 12 : 10;
        place(panel.frame, entry, 2, column, {side, 0, side, 0}, false);
        addInput(panel, row.input, caption, entry);
    }
    columnOf(contents)->addWidget(panel.frame);
    return panel;
}

PlantingPanel makePlantingPanel(QWidget* contents, QWidget* tabFrom) {
    PlantingPanel panel;
    panel.frame = makePanel(u"种植参数"_s, 5, contents);
    panel.frame->setObjectName(u"planting_frame"_s);

    const InputRow& sowing = inputRow(Input::SowingDate);
    QLabel* sowingCaption = makeInputCaption(sowing);
    place(panel.frame, sowingCaption, 0, 0, captionPadding, false);
    QLineEdit* sowingDate = makeEntry(songti(16, true), 16, false);
    dressEntry(sowingDate, sowing);
    place(panel.frame, sowingDate, 1, 0, {11, 0, 11, 0}, true);
    addInput(panel, Input::SowingDate, sowingCaption, sowingDate);

    const InputRow& variety = inputRow(Input::PeanutVariety);
    QLabel* varietyCaption = makeInputCaption(variety);
    place(panel.frame, varietyCaption, 0, 1, {11, 5, 11, 5}, false);
    QLineEdit* peanutVariety = makeEntry(songti(18, true), 11, false);
    dressEntry(peanutVariety, variety);
    place(panel.frame, peanutVariety, 1, 1, noVertical, true);
    addInput(panel, Input::PeanutVariety, varietyCaption, peanutVariety);

    const InputRow& crop = inputRow(Input::RotationCrop);
    QLabel* cropCaption = makeInputCaption(crop);
    place(panel.frame, cropCaption, 0, 2, captionPadding, false);
    panel.crop = makeCropBox(crop);
    place(panel.frame, panel.crop, 1, 2, noVertical, true);
    addInput(panel, Input::RotationCrop, cropCaption, panel.crop->lineEdit());
    cropCaption->setBuddy(panel.crop); // on Linux a combo box is named by its label relation

    // Shown, never saved: not an input of the table.
    panel.growthDaysCaption = makeCaption(u"花生生育天数"_s);
    panel.growthDaysCaption->setObjectName(u"label生育天数"_s);
    place(panel.frame, panel.growthDaysCaption, 0, 4, captionPadding, false);
    panel.growthDays = makeEntry(songti(18, true), 8, false);
    panel.growthDays->setObjectName(u"生育天数"_s);
    panel.growthDays->setAccessibleName(panel.growthDaysCaption->text());
    panel.growthDaysCaption->setBuddy(panel.growthDays);
    place(panel.frame, panel.growthDays, 1, 4, noVertical, true);

    // Created after the growth days, so that the Tab key reaches the caption from there.
    const InputRow& rotationVariety = inputRow(Input::RotationVariety);
    panel.rotationCaption = makeRotationCaption();
    panel.rotationCaption->setText(rotationVarietyCaption(panel.crop->lineEdit()->text()));
    place(panel.frame, panel.rotationCaption, 0, 3, {11, 5, 11, 5}, false);
    QLineEdit* rotationEntry = makeEntry(songti(18, true), 11, false);
    dressEntry(rotationEntry, rotationVariety);
    rotationEntry->setAccessibleName(panel.rotationCaption->text());
    place(panel.frame, rotationEntry, 1, 3, noVertical, true);
    addInput(panel, Input::RotationVariety, nullptr, rotationEntry);

    QWidget* order[] = {tabFrom,      sowingDate,       peanutVariety,
                        panel.crop,   panel.growthDays, panel.rotationCaption,
                        rotationEntry};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    columnOf(contents)->addWidget(panel.frame);
    return panel;
}

} // namespace ostrevan
