#include "params/widgets/panels.h"

#include "params/crops.h"
#include "params/widgets/cropbox.h"
#include "ui/fonts.h"
#include "ui/widgetparts.h"

#include <QAbstractItemView>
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
    crop->view()->setAccessibleName(row.caption + u"列表"_s);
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
        place(panel.frame, caption, 1, column, captionPadding, CellWidth::Natural);
        QLineEdit* entry = makeEntry(songti(18, true), isPh ? 9 : 10, EntryWidth::Fixed);
        dressEntry(entry, row);
        const int side = isPh ? 12 : 10;
        place(panel.frame, entry, 2, column, {side, 0, side, 0}, CellWidth::Natural);
        addInput(panel, row.input, caption, entry);
    }
    columnOf(contents)->addWidget(panel.frame);
    return panel;
}

PlantingPanel makePlantingPanel(QWidget* contents, QWidget* tabFrom) {
    PlantingPanel panel;
    panel.frame = makePanel(u"种植参数"_s, 5, contents);
    panel.frame->setObjectName(u"planting_frame"_s);

    // The columns whose entry is a plain one: caption in row 0, entry in row 1, each entry as wide
    // as its characters or wider.
    struct EntryColumn {
        Input input;
        int column;
        int fontSize;
        int widthInCharacters;
        QMargins captionPadding;
        QMargins entryPadding;
    };
    const QMargins wideCaption(11, 5, 11, 5);
    const EntryColumn columns[] = {
        {Input::SowingDate, 0, 16, 16, captionPadding, {11, 0, 11, 0}},
        {Input::PeanutVariety, 1, 18, 11, wideCaption, noVertical},
        {Input::RotationVariety, 3, 18, 11, wideCaption, noVertical},
    };
    for (const EntryColumn& column : columns) {
        const InputRow& row = inputRow(column.input);
        // The rotation variety's caption follows the crop: an entry dressed as a caption.
        QLabel* caption = row.caption.isEmpty() ? nullptr : makeInputCaption(row);
        QWidget* shownCaption = caption;
        if (!caption) {
            panel.rotationCaption = makeRotationCaption();
            shownCaption = panel.rotationCaption;
        }
        place(panel.frame, shownCaption, 0, column.column, column.captionPadding,
              CellWidth::Natural);
        QLineEdit* entry =
            makeEntry(songti(column.fontSize, true), column.widthInCharacters, EntryWidth::AtLeast);
        dressEntry(entry, row);
        place(panel.frame, entry, 1, column.column, column.entryPadding, CellWidth::Fill);
        addInput(panel, row.input, caption, entry);
    }

    const InputRow& crop = inputRow(Input::RotationCrop);
    QLabel* cropCaption = makeInputCaption(crop);
    place(panel.frame, cropCaption, 0, 2, captionPadding, CellWidth::Natural);
    panel.crop = makeCropBox(crop);
    place(panel.frame, panel.crop, 1, 2, noVertical, CellWidth::Fill);
    addInput(panel, Input::RotationCrop, cropCaption, panel.crop->lineEdit());
    cropCaption->setBuddy(panel.crop); // on Linux a combo box is named by its label relation
    panel.rotationCaption->setText(rotationVarietyCaption(panel.crop->lineEdit()->text()));
    panel.entry(Input::RotationVariety)->setAccessibleName(panel.rotationCaption->text());

    // Shown, never saved: not an input of the table.
    panel.growthDaysCaption = makeCaption(u"花生生育天数"_s);
    panel.growthDaysCaption->setObjectName(u"label生育天数"_s);
    place(panel.frame, panel.growthDaysCaption, 0, 4, captionPadding, CellWidth::Natural);
    panel.growthDays = makeEntry(songti(18, true), 8, EntryWidth::AtLeast);
    panel.growthDays->setObjectName(u"生育天数"_s);
    panel.growthDays->setAccessibleName(panel.growthDaysCaption->text());
    panel.growthDaysCaption->setBuddy(panel.growthDays);
    place(panel.frame, panel.growthDays, 1, 4, noVertical, CellWidth::Fill);

    QWidget* order[] = {tabFrom,
                        panel.entry(Input::SowingDate),
                        panel.entry(Input::PeanutVariety),
                        panel.crop,
                        panel.growthDays,
                        panel.rotationCaption,
                        panel.entry(Input::RotationVariety)};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    columnOf(contents)->addWidget(panel.frame);
    return panel;
}

} // namespace ostrevan
