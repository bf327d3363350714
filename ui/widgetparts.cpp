#include "ui/widgetparts.h"

#include "ui/entryaccessible.h"
#include "ui/fonts.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetItem>
#include <algorithm>
#include <cmath>
#include <utility>

namespace ostrevan {

namespace {

// A panel's caption, in points (the captions in it: captionFontSize).
constexpr int panelCaptionFontSize = 16;
// The room between a panel's frame and its grid, in pixels on each side.
constexpr int panelMargin = 2;
// A panel's columns: at least 150 pixels each, and of one stretch, so that they share out the
// width alike.
constexpr int panelColumnMinimumWidth = 150;
constexpr int panelColumnStretch = 500;
// The room a line edit takes beside its text, in pixels: its frame and Qt's own margins inside
// it.
constexpr int entryFrameRoom = 8;
// The most room shown beside a part scrolled into view where there is room, in pixels.
constexpr int scrolledIntoViewMargin = 50;
// The frame round a button with the keyboard focus, in pixels.
constexpr int focusFrameWidth = 3;
// The light grey of the default palette's windows and button faces (Qt's own; Windows' button face
// is a shade lighter).
const QColor defaultFace(0xef, 0xef, 0xef);

// The relative luminance of a colour, as the readability of text is measured (WCAG 2).
double luminance(const QColor& colour) {
    const auto linear = [](float channel) {
        return channel <= 0.03928f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// A widget in a grid cell with outer padding around it. The widget stays a direct child of its
// panel, so captions and inputs are siblings (a screen reader pairs a label with its buddy only
// among siblings) and no container widgets are built. In a cell too small for both, the padding
// gives way and the widget keeps its size: padding is space, not part of an entry or caption. The
// side padding gives way only down to a few pixels, so that neighbours in a row never touch: a
// panel is never made narrower than that, and scrolls in a narrower window instead.
class PaddedItem : public QWidgetItem {
  public:
    PaddedItem(QWidget* widget, QMargins padding)
        : QWidgetItem(widget), padding_(padding), used_(padding) {}

    QSize sizeHint() const override { return QWidgetItem::sizeHint().grownBy(padding_); }
    QSize minimumSize() const override {
        return QWidgetItem::minimumSize().grownBy(
            QMargins(std::min(padding_.left(), minimumSidePadding), 0,
                     std::min(padding_.right(), minimumSidePadding), 0));
    }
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
    Q_OBJECT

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

// The layout of holderAboveRest. A box layout would share a shortage of height out evenly between
// the holder and the part below; here the holder keeps what its contents need until the part
// below is down to its minimum.
class HolderAboveLayout : public QLayout {
    Q_OBJECT

  public:
    HolderAboveLayout(QWidget* column, QScrollArea* holder) : QLayout(column), holder_(holder) {
        setContentsMargins(0, 0, 0, 0);
        addWidget(holder);
    }
    ~HolderAboveLayout() override { qDeleteAll(items_); }

    void addItem(QLayoutItem* item) override { items_.append(item); }
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override {
        return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
    }

    QSize sizeHint() const override {
        const QSize contents = holder_->widget()->sizeHint();
        const QSize rest = items_.size() > 1 ? items_[1]->sizeHint() : QSize(0, 0);
        return QSize(std::max(contents.width(), rest.width()),
                     neededHeight(contents.width()) + rest.height());
    }
    QSize minimumSize() const override {
        QSize minimum(0, 0);
        for (const QLayoutItem* item : items_) {
            const QSize part = item->minimumSize();
            minimum =
                QSize(std::max(minimum.width(), part.width()), minimum.height() + part.height());
        }
        return minimum;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        if (items_.isEmpty())
            return;
        const int restMinimum = items_.size() > 1 ? items_[1]->minimumSize().height() : 0;
        const int holderHeight =
            std::max(std::min(neededHeight(rect.width()), rect.height() - restMinimum),
                     items_[0]->minimumSize().height());
        items_[0]->setGeometry(QRect(rect.topLeft(), QSize(rect.width(), holderHeight)));
        if (items_.size() > 1)
            items_[1]->setGeometry(QRect(rect.x(), rect.y() + holderHeight, rect.width(),
                                         std::max(rect.height() - holderHeight, restMinimum)));
    }

  private:
    // The height that shows the holder's contents whole at the width: theirs, and a horizontal
    // scroll bar's where the width is less than they need.
    int neededHeight(int width) const {
        const QWidget* contents = holder_->widget();
        const QSize minimum = contents->minimumSizeHint().expandedTo(contents->minimumSize());
        int height = std::max(contents->sizeHint().height(), minimum.height());
        if (width < minimum.width())
            height += holder_->horizontalScrollBar()->sizeHint().height();
        return height;
    }
    QScrollArea* holder_;
    QList<QLayoutItem*> items_;
};

// The part of the contents that a focused widget belongs to: the widget itself where its parent
// lays it out, else its nearest ancestor that is laid out (a drop-down for its text field).
QWidget* laidOutPart(QWidget* widget, const QWidget* contents) {
    while (widget->parentWidget() != contents) {
        const QLayout* layout = widget->parentWidget()->layout();
        if (layout && layout->indexOf(widget) >= 0)
            break;
        widget = widget->parentWidget();
    }
    return widget;
}

// Moves the scroll bar just far enough to show the span from first to last whole in a view of
// that length, with up to 50 pixels beside it where there is room (as Qt's own scroll areas leave
// round a focused widget), so that the caption above an entry comes into view with it.
void scrollToShow(QScrollBar* bar, int first, int last, int view) {
    const int length = last - first + 1;
    if (length >= view) {
        bar->setValue(first);
        return;
    }
    const int margin = std::min((view - length) / 2, scrolledIntoViewMargin);
    if (first - margin < bar->value())
        bar->setValue(first - margin);
    else if (last + margin > bar->value() + view - 1)
        bar->setValue(last + margin - view + 1);
}

// A part already wholly in view stays where it is, under the pointer that may have clicked it.
void showWhole(QScrollArea* holder, const QWidget* part) {
    const QRect wanted(part->mapTo(holder->widget(), QPoint(0, 0)), part->size());
    const QSize view = holder->viewport()->size();
    if (QRect(-holder->widget()->pos(), view).contains(wanted))
        return;
    scrollToShow(holder->horizontalScrollBar(), wanted.left(), wanted.right(), view.width());
    scrollToShow(holder->verticalScrollBar(), wanted.top(), wanted.bottom(), view.height());
}

// Brings the part with the focus into the holder's view, where the focus is in its contents.
void showFocus(QScrollArea* holder) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && holder->widget()->isAncestorOf(focus))
        showWhole(holder, laidOutPart(focus, holder->widget()));
}

// The scrolling holder. After it changes size (the window resized, snapped to half the screen or
// maximised), the part with the focus comes back into view, as it does on a focus change: what
// the user types goes into an entry they can see. Once Qt has fitted the scroll bars to the new
// size.
class ScrollingHolder : public QScrollArea {
  public:
    using QScrollArea::QScrollArea;

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        showFocus(this);
    }
};

// The text area of makeTextArea. Qt's editable text areas keep Tab for typing and do nothing on
// Ctrl+Tab; here Ctrl+Tab moves the focus as Tab does in any other widget, by QWidget's own way
// past the text area's refusal.
class TextArea : public QPlainTextEdit {
    Q_OBJECT

  public:
    using QPlainTextEdit::QPlainTextEdit;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
        if (tab && event->modifiers().testFlag(Qt::ControlModifier)) {
            const bool back =
                event->key() == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier);
            QWidget::focusNextPrevChild(!back);
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

// A push button that shows the keyboard focus with a clear frame inside its edge, drawn over what
// the style paints (a one-pixel change of colour at most), so that its font, colours and padding
// stay the style's. In scaled pixels, so as thick to the eye at every scale. Its face is the
// desktop's, but never darker than the default one: its caption has a dark colour of its own.
// Return and Enter press it as Space does, as a focused button does on Windows (Qt's buttons
// outside a dialog ignore them); a key held down presses it once.
class FramedButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    void initStyleOption(QStyleOptionButton* option) const override {
        QPushButton::initStyleOption(option);
        const QColor face = option->palette.color(QPalette::Button);
        const QColor light = lightEnough(face);
        if (light != face)
            option->palette.setColor(QPalette::Button, light);
    }
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!event->isAutoRepeat())
                click();
            event->accept();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        QPen pen(palette().color(QPalette::Highlight), focusFrameWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        const qreal half = focusFrameWidth / 2.0;
        painter.drawRect(QRectF(rect()).adjusted(half + 1, half + 1, -half - 1, -half - 1));
    }
};

// A widget whose background is the desktop's window colour, but never darker than the default one:
// the texts on it have dark colours of their own. The colour is chosen as it is painted, so it
// follows a change of the desktop's theme.
class LightBackdrop : public QWidget {
  public:
    LightBackdrop() { setAutoFillBackground(true); }

  protected:
    void paintEvent(QPaintEvent* event) override {
        const QColor window = palette().color(backgroundRole());
        const QColor light = lightEnough(window);
        if (light != window)
            QPainter(this).fillRect(event->rect(), light);
    }
};

// Hands the focus to its target on a press into the watched widget.
class FocusOnPress : public QObject {
    Q_OBJECT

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

// Hands the work to the event loop on the watched widget's first paint, then goes.
class FirstPaintWatcher : public QObject {
    Q_OBJECT

  public:
    FirstPaintWatcher(QWidget* watched, std::function<void()> work)
        : QObject(watched), work_(std::move(work)) {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && work_) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, watched, std::exchange(work_, {}));
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> work_;
};

// F10 gives the menu bar the focus with its first entry lit: the arrows move along it, Return runs
// the entry and Escape goes back, as after Alt. Qt goes back to the widget Alt left on its own;
// here the bar, once no entry is lit while it has the focus, gives the focus back to the widget
// F10 left.
class MenuBarByF10 : public QObject {
  public:
    MenuBarByF10(QMenuBar* bar, QWidget* window) : QObject(bar), bar_(bar) {
        auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
        connect(f10, &QShortcut::activated, this, &MenuBarByF10::open);
        bar->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, this, [this] {
                if (bar_->hasFocus() && !bar_->activeAction() && left_)
                    left_->setFocus(Qt::MenuBarFocusReason);
            });
        if (event->type() == QEvent::FocusOut)
            left_ = nullptr;
        return QObject::eventFilter(watched, event);
    }

  private:
    void open() {
        if (bar_->hasFocus()) { // a second F10 closes it, as a second Alt does
            bar_->setActiveAction(nullptr);
            if (QWidget* back = left_)
                back->setFocus(Qt::MenuBarFocusReason);
            return;
        }
        QWidget* focus = QApplication::focusWidget();
        bar_->setFocus(Qt::MenuBarFocusReason);
        left_ = focus;
        if (!bar_->actions().isEmpty())
            bar_->setActiveAction(bar_->actions().first());
    }

    QMenuBar* bar_;
    QPointer<QWidget> left_;
};

} // namespace

QColor lightEnough(const QColor& background) {
    return luminance(background) >= luminance(defaultFace) ? background : defaultFace;
}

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

QWidget* makeLightBackdrop() {
    return new LightBackdrop;
}

QWidget* clippingHolder(QWidget* contents, QWidget* parent) {
    auto* holder = new QWidget(parent);
    (new ClippingLayout(holder))->addWidget(contents);
    return holder;
}

QScrollArea* scrollingHolder(QWidget* contents, QWidget* parent) {
    auto* holder = new ScrollingHolder(parent);
    holder->setFrameShape(QFrame::NoFrame);
    holder->setWidgetResizable(true);
    holder->setWidget(contents);
    // A click on a scroll bar would otherwise hand the focus to the holder, taking it from the
    // entry being edited and running that entry's check.
    holder->setFocusPolicy(Qt::NoFocus);
    QObject::connect(qApp, &QApplication::focusChanged, holder, [holder](QWidget*, QWidget* now) {
        if (now && holder->widget()->isAncestorOf(now))
            showWhole(holder, laidOutPart(now, holder->widget()));
    });
    return holder;
}

QLayout* holderAboveRest(QWidget* column, QScrollArea* holder) {
    return new HolderAboveLayout(column, holder);
}

QGroupBox* makePanel(const QString& caption, int columns, QWidget* parent) {
    auto* panel = new QGroupBox(caption, parent);
    panel->setFont(songti(panelCaptionFontSize, true));
    setColour(panel, QPalette::WindowText, Qt::blue); // the caption; its children set their own
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(panelMargin, panelMargin, panelMargin, panelMargin);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    for (int column = 0; column < columns; ++column) {
        grid->setColumnMinimumWidth(column, panelColumnMinimumWidth);
        grid->setColumnStretch(column, panelColumnStretch);
    }
    return panel;
}

void place(QGroupBox* panel, QWidget* widget, int row, int column, QMargins padding,
           CellWidth width) {
    widget->setParent(panel);
    auto* item = new PaddedItem(widget, padding);
    const Qt::Alignment alignment = width == CellWidth::Fill ? Qt::Alignment() : Qt::AlignHCenter;
    static_cast<QGridLayout*>(panel->layout())->addItem(item, row, column, 1, 1, alignment);
}

QLabel* makeCaption(const QString& text) {
    auto* label = new QLabel(text);
    label->setFont(songti(captionFontSize, true));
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

QPlainTextEdit* makeTextArea(QWidget* parent) {
    useOwnTextAccessibility();
    return new TextArea(parent);
}

QLineEdit* makeEntry(const QFont& font, int widthInCharacters, EntryWidth width) {
    useOwnTextAccessibility();
    auto* entry = new QLineEdit;
    entry->setFont(font);
    entry->setAlignment(Qt::AlignCenter);
    entry->setTextMargins(innerPadding, innerPadding, innerPadding, innerPadding);
    const int pixels = charactersWidth(font, widthInCharacters) + 2 * innerPadding + entryFrameRoom;
    if (width == EntryWidth::Fixed)
        entry->setFixedWidth(pixels);
    else
        entry->setMinimumWidth(pixels);
    return entry;
}

QPushButton* makeButton(const QString& caption) {
    return new FramedButton(caption);
}

void openMenuBarByF10(QMenuBar* bar, QWidget* window) {
    new MenuBarByF10(bar, window);
}

void afterFirstPaint(QWidget* widget, std::function<void()> work) {
    new FirstPaintWatcher(widget, std::move(work));
}

} // namespace ostrevan

#include "widgetparts.moc"
