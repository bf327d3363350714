#include "ui/widgetparts.h"

#include "ui/fonts.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidgetItem>
#include <algorithm>
#include <utility>

namespace ostrevan {

namespace {

// A widget in a grid cell with outer padding around it. The widget stays a direct child of its
// panel, so captions and inputs are siblings (a screen reader pairs a label with its buddy only
// among siblings) and no container widgets are built. In a cell too small for both, the padding
// gives way and the widget keeps its size: padding is space, not part of an entry or caption.
class PaddedItem : public QWidgetItem {
  public:
    PaddedItem(QWidget* widget, QMargins padding)
        : QWidgetItem(widget), padding_(padding), used_(padding) {}

    QSize sizeHint() const override { return QWidgetItem::sizeHint().grownBy(padding_); }
    QSize maximumSize() const override { return QWidgetItem::maximumSize().grownBy(padding_); }
    void setGeometry(const QRect& rect) override {
        used_ = paddingIn(rect.size());
        QWidgetItem::setGeometry(rect.marginsRemoved(used_));
    }
    QRect geometry() const override { return QWidgetItem::geometry().marginsAdded(used_); }

  private:
    // The padding that fits beside the widget's minimum size, shared out as the full padding is.
    QMargins paddingIn(QSize cell) const {
        const QSize widget = QWidgetItem::minimumSize();
        const auto [left, right] =
            shrunk(cell.width() - widget.width(), padding_.left(), padding_.right());
        const auto [top, bottom] =
            shrunk(cell.height() - widget.height(), padding_.top(), padding_.bottom());
        return QMargins(left, top, right, bottom);
    }
    static std::pair<int, int> shrunk(int room, int before, int after) {
        const int full = before + after;
        if (room >= full)
            return {before, after};
        room = std::max(room, 0);
        const int shrunkBefore = before * room / full;
        return {shrunkBefore, room - shrunkBefore};
    }

    QMargins padding_;
    QMargins used_;
};

// The layout of the clipping holder: its one item gets the holder's size, but never less than
// the item's minimum, while the holder itself asks for no minimum, so the window stays free to be
// made as small as the user likes.
class ClippingLayout : public QLayout {
  public:
    explicit ClippingLayout(QWidget* holder) : QLayout(holder) { setContentsMargins(0, 0, 0, 0); }
    ~ClippingLayout() override { delete item_; }

    void addItem(QLayoutItem* item) override {
        delete item_;
        item_ = item;
    }
    int count() const override { return item_ ? 1 : 0; }
    QLayoutItem* itemAt(int index) const override { return index == 0 ? item_ : nullptr; }
    QLayoutItem* takeAt(int index) override {
        return index == 0 ? std::exchange(item_, nullptr) : nullptr;
    }

    QSize sizeHint() const override { return item_ ? item_->sizeHint() : QSize(0, 0); }
    QSize minimumSize() const override { return QSize(0, 0); }
    Qt::Orientations expandingDirections() const override {
        return item_ ? item_->expandingDirections() : Qt::Orientations();
    }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        if (item_)
            item_->setGeometry(QRect(rect.topLeft(), rect.size().expandedTo(item_->minimumSize())));
    }

  private:
    QLayoutItem* item_ = nullptr;
};

// Hands the focus to its target on a press into the watched widget.
class FocusOnPress : public QObject {
  public:
    FocusOnPress(QWidget* target, QWidget* watched) : QObject(watched), target_(target) {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress)
            target_->setFocus(Qt::MouseFocusReason);
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget* target_;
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

QWidget* clippingHolder(QWidget* contents, QWidget* parent) {
    auto* holder = new QWidget(parent);
    (new ClippingLayout(holder))->addWidget(contents);
    return holder;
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

// Qt gives a click on a scroll bar to the first widget up the line that takes a click's focus,
// the area itself: scrolling would take the focus from the entry being edited and run its check.
// So the area takes no focus by click, and a press into its text hands the focus to it.
void focusOnlyByText(QAbstractScrollArea* area) {
    area->setFocusPolicy(Qt::FocusPolicy(area->focusPolicy() & ~Qt::ClickFocus));
    new FocusOnPress(area, area->viewport());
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
