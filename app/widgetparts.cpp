#include "app/widgetparts.h"

#include "app/fonts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidgetItem>

namespace ostrevan {

namespace {

// A widget in a grid cell with outer padding around it. The widget stays a direct child of its
// panel, so captions and inputs are siblings (a screen reader pairs a label with its buddy only
// among siblings) and no container widgets are built.
class PaddedItem : public QWidgetItem {
  public:
    PaddedItem(QWidget* widget, QMargins padding) : QWidgetItem(widget), padding_(padding) {}

    QSize sizeHint() const override { return QWidgetItem::sizeHint().grownBy(padding_); }
    QSize minimumSize() const override { return QWidgetItem::minimumSize().grownBy(padding_); }
    QSize maximumSize() const override { return QWidgetItem::maximumSize().grownBy(padding_); }
    void setGeometry(const QRect& rect) override {
        QWidgetItem::setGeometry(rect.marginsRemoved(padding_));
    }
    QRect geometry() const override { return QWidgetItem::geometry().marginsAdded(padding_); }

  private:
    QMargins padding_;
};

} // namespace

// Colours go by palette rather than style sheet: a style sheet on a panel would reach every
// widget inside it and make each paint slower.
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QVBoxLayout* columnOf(QWidget* contents) {
    return static_cast<QVBoxLayout*>(contents->layout());
}

QGroupBox* makePanel(const QString& caption, int columns, QWidget* parent) {
    auto* panel = new QGroupBox(caption, parent);
    panel->setFont(songti(16, true));
    setColour(panel, QPalette::WindowText, Qt::blue); // the caption; its children set their own
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    for (int column = 0; column < columns; ++column) {
        grid->setColumnMinimumWidth(column, 150);
        grid->setColumnStretch(column, 500);
    }
    return panel;
}

void place(QGroupBox* panel, QWidget* widget, int row, int column, QMargins padding, bool stretch) {
    widget->setParent(panel);
    auto* item = new PaddedItem(widget, padding);
    static_cast<QGridLayout*>(panel->layout())
        ->addItem(item, row, column, 1, 1, stretch ? Qt::Alignment() : Qt::AlignHCenter);
}

QLabel* makeCaption(const QString& text) {
    auto* label = new QLabel(text);
    label->setFont(songti(12, true));
    setColour(label, QPalette::WindowText, Qt::red);
    label->setContentsMargins(innerPadding, innerPadding, innerPadding, innerPadding);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLineEdit* makeEntry(const QFont& font, int widthInCharacters, bool fixedWidth) {
    auto* entry = new QLineEdit;
    entry->setFont(font);
    entry->setAlignment(Qt::AlignCenter);
    entry->setTextMargins(innerPadding, innerPadding, innerPadding, innerPadding);
    const int width = charactersWidth(font, widthInCharacters) + 2 * innerPadding + 8;
    if (fixedWidth)
        entry->setFixedWidth(width);
    else
        entry->setMinimumWidth(width);
    return entry;
}

} // namespace ostrevan
