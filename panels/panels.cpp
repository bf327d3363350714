#include "panels/panels.h"

#include "panels/cropbox.h"
#include "params/crops.h"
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

// Font sizes in points; widths in characters of the widget's own font.
constexpr int inputFontSize = 18;
constexpr int sowingDateFontSize = 16;

// Panel "耕地参数": an entry of ten characters with 10 pixels at either side; the pH entry, one
// character narrower, with 12.
constexpr int fieldEntryCharacters = 10;
constexpr int fieldEntrySidePadding = 10;
constexpr int pHEntryCharacters = 9;
constexpr int pHEntrySidePadding = 12;
// Its captions stand in grid row 1 and its entries in row 2.
constexpr int fieldCaptionRow = 1;
constexpr int fieldEntryRow = 2;

// Panel "种植参数": five columns, captions in grid row 0 and inputs in row 1.
constexpr int plantingColumnCount = 5;
constexpr int plantingCaptionRow = 0;
constexpr int plantingInputRow = 1;
constexpr int cropColumn = 2;
constexpr int growthDaysColumn = 4;
constexpr int cropCharacters = 8;
constexpr int growthDaysCharacters = 8;
// A line edit that is given no width is 20 characters wide: the rotation variety's caption, an
// entry, keeps that width.
constexpr int defaultEntryCharacters = 20;
// The room the drop-down's arrow and frame take beside its text, in pixels.
constexpr int cropBoxArrowRoom = 24;

const QMargins captionPadding(10, 5, 10, 5);
const QMargins wideCaptionPadding(11, 5, 11, 5);
const QMargins noVertical(10, 0, 10, 0);
const QMargins wideNoVertical(11, 0, 11, 0);

QMargins sidePadding(int side) {
    return QMargins(side, 0, side, 0);
}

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
    caption->setFont(songti(captionFontSize, true));
    caption->setFrame(false);
    caption->setAlignment(Qt::AlignCenter);
    caption->setTextMargins(innerPadding, innerPadding, innerPadding, innerPadding);
    setColour(caption, QPalette::Base, Qt::transparent);
    setColour(caption, QPalette::Text, Qt::red);
    caption->setFixedWidth(charactersWidth(caption->font(), defaultEntryCharacters) +
                           2 * innerPadding);
    caption->setAccessibleName(u"轮作品种标题"_s);
    return caption;
}

CropBox* makeCropBox(const InputRow& row) {
    auto* crop = new CropBox(cropNames(), songti(inputFontSize, true));
    crop->setObjectName(row.name);
    crop->setMinimumWidth(charactersWidth(crop->font(), cropCharacters) + 2 * innerPadding +
                          cropBoxArrowRoom);
    crop->lineEdit()->setText(row.defaultText);
    crop->setAccessibleName(row.caption);
    crop->lineEdit()->setAccessibleName(row.caption);
    crop->view()->setAccessibleName(row.caption + u"列表"_s);
    return crop;
}

// The columns of panel "种植参数" whose input is a plain entry: caption in row 0, entry in row 1,
// each entry as wide as its characters or wider.
struct EntryColumn {
    Input input;
    int column;
    int fontSize;
    int widthInCharacters;
    QMargins captionPadding;
    QMargins entryPadding;
};

void placeEntryColumns(PlantingPanel& panel) {
    const EntryColumn columns[] = {
        {Input::SowingDate, 0, sowingDateFontSize, 16, captionPadding, wideNoVertical},
        {Input::PeanutVariety, 1, inputFontSize, 11, wideCaptionPadding, noVertical},
        {Input::RotationVariety, 3, inputFontSize, 11, wideCaptionPadding, noVertical},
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
        place(panel.frame, shownCaption, plantingCaptionRow, column.column, column.captionPadding,
              CellWidth::Natural);
        QLineEdit* entry =
            makeEntry(songti(column.fontSize, true), column.widthInCharacters, EntryWidth::AtLeast);
        dressEntry(entry, row);
        place(panel.frame, entry, plantingInputRow, column.column, column.entryPadding,
              CellWidth::Fill);
        addInput(panel, row.input, caption, entry);
    }
}

void placeCropColumn(PlantingPanel& panel) {
    const InputRow& crop = inputRow(Input::RotationCrop);
    QLabel* caption = makeInputCaption(crop);
    place(panel.frame, caption, plantingCaptionRow, cropColumn, captionPadding, CellWidth::Natural);
    panel.crop = makeCropBox(crop);
    place(panel.frame, panel.crop, plantingInputRow, cropColumn, noVertical, CellWidth::Fill);
    addInput(panel, Input::RotationCrop, caption, panel.crop->lineEdit());
    caption->setBuddy(panel.crop); // on Linux a combo box is named by its label relation
}

// The rotation variety's caption, and the name a screen reader gives its entry, follow the crop
// shown.
void captionRotationVariety(const PlantingPanel& panel) {
    panel.rotationCaption->setText(rotationVarietyCaption(panel.crop->lineEdit()->text()));
    panel.entry(Input::RotationVariety)->setAccessibleName(panel.rotationCaption->text());
}

// Shown, never saved: not an input of the table.
void placeGrowthDays(PlantingPanel& panel) {
    panel.growthDaysCaption = makeCaption(u"花生生育天数"_s);
    panel.growthDaysCaption->setObjectName(u"label生育天数"_s);
    place(panel.frame, panel.growthDaysCaption, plantingCaptionRow, growthDaysColumn,
          captionPadding, CellWidth::Natural);
    panel.growthDays =
        makeEntry(songti(inputFontSize, true), growthDaysCharacters, EntryWidth::AtLeast);
    panel.growthDays->setObjectName(u"生育天数"_s);
    panel.growthDays->setAccessibleName(panel.growthDaysCaption->text());
    panel.growthDaysCaption->setBuddy(panel.growthDays);
    place(panel.frame, panel.growthDays, plantingInputRow, growthDaysColumn, noVertical,
          CellWidth::Fill);
}

// Tab goes through the columns from left to right, except that the growth days (column 4) come
// before the rotation variety's caption and entry (column 3).
void setTabOrder(const PlantingPanel& panel, QWidget* tabFrom) {
    QWidget* order[] = {tabFrom,
                        panel.entry(Input::SowingDate),
                        panel.entry(Input::PeanutVariety),
                        panel.crop,
                        panel.growthDays,
                        panel.rotationCaption,
                        panel.entry(Input::RotationVariety)};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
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
        place(panel.frame, caption, fieldCaptionRow, column, captionPadding, CellWidth::Natural);
        QLineEdit* entry =
            makeEntry(songti(inputFontSize, true), isPh ? pHEntryCharacters : fieldEntryCharacters,
                      EntryWidth::Fixed);
        dressEntry(entry, row);
        place(panel.frame, entry, fieldEntryRow, column,
              sidePadding(isPh ? pHEntrySidePadding : fieldEntrySidePadding), CellWidth::Natural);
        addInput(panel, row.input, caption, entry);
    }
    columnOf(contents)->addWidget(panel.frame);
    return panel;
}

PlantingPanel makePlantingPanel(QWidget* contents, QWidget* tabFrom) {
    PlantingPanel panel;
    panel.frame = makePanel(u"种植参数"_s, plantingColumnCount, contents);
    panel.frame->setObjectName(u"planting_frame"_s);
    placeEntryColumns(panel);
    placeCropColumn(panel);
    captionRotationVariety(panel);
    placeGrowthDays(panel);
    setTabOrder(panel, tabFrom);
    columnOf(contents)->addWidget(panel.frame);
    return panel;
}

} // namespace ostrevan
