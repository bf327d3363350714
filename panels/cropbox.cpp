#include "panels/cropbox.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

namespace ostrevan {

namespace {

// What a screen reader learns of the box. Qt's own combo box interface takes the current text as
// the name on Linux (where a combo box is meant to be named by its label relation), so a screen
// reader says "大豆, combo box" and never the caption. This one names the box by its accessible
// name and tells the crop as its value and as its text (where Orca reads a combo box's value when
// no list selection tells it); the list opens as by the mouse. Its children are those of
// Qt's own: the list of crops (a window of its own, which a widget's interface would leave out)
// and the text field.
class CropBoxAccessible : public QAccessibleWidget {
  public:
    explicit CropBoxAccessible(CropBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    // The crop shown, as the box's own text: the text field's interface, which lives as long as
    // the field.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return QAccessible::queryAccessibleInterface(box()->lineEdit())->textInterface();
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text text) const override {
        if (text == QAccessible::Value)
            return box()->currentText();
        return QAccessibleWidget::text(text);
    }
    int childCount() const override { return 2; }
    QAccessibleInterface* child(int index) const override {
        if (index == listIndex)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == fieldIndex)
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return listIndex;
        if (child->object() == box()->lineEdit())
            return fieldIndex;
        return -1;
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Its text field takes no typing: the box is a plain drop-down, not an editable one.
        state.editable = false;
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        return state;
    }
    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << showMenuAction() << pressAction();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == showMenuAction() || action == pressAction())
            return {QStringLiteral("Alt+Down")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

  private:
    static constexpr int listIndex = 0;
    static constexpr int fieldIndex = 1;

    CropBox* box() const { return static_cast<CropBox*>(widget()); }
};

// Qt asks the factories by class name from the most derived class up: the box is asked about by
// its own name before Qt's interface of a QComboBox is looked for.
QAccessibleInterface* cropBoxAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String(CropBox::staticMetaObject.className()))
        return nullptr;
    auto* box = qobject_cast<CropBox*>(object);
    return box ? new CropBoxAccessible(box) : nullptr;
}

} // namespace

CropBox::CropBox(const QStringList& items, const QFont& font, QWidget* parent) : QComboBox(parent) {
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(cropBoxAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    // The font comes first: items added in the default font make Qt look for, and load, one
    // more CJK face that is never shown.
    setFont(font);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    addItems(items);
    lineEdit()->setReadOnly(true);
    // Qt lets an editable combo box take input methods' text into its text field, read-only or
    // not: the box takes none, and tells the input method so, which then leaves the keys alone.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    lineEdit()->setAlignment(Qt::AlignCenter);
    lineEdit()->installEventFilter(this);
    // Reached by Tab; a left press takes the focus in openByPress. Qt would give it on a press of
    // any button and on the wheel, and the entry left would run its check.
    setFocusPolicy(Qt::TabFocus);
    // The list's frame is the pop-up window that holds the pointer while the list is open.
    view()->parentWidget()->installEventFilter(this);
    // Picking the item that is already current does not change the index, so the text is set
    // here: after a restored crop outside the list, picking the current item must show it.
    // A crop the program shows (a restored one) becomes the current item where it is one, so that
    // the arrow keys, the wheel and the list go on from it.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        const int index = findText(text, Qt::MatchExactly);
        if (currentIndex() != toldIndex_)
            return; // Qt is moving to another item, and tells the crop itself once it has
        if (index >= 0 && index != currentIndex())
            setCurrentIndex(index);
        else
            tellCrop(text, TellsItself::No);
    });
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        toldIndex_ = index;
        tellCrop(itemText(index), TellsItself::Yes);
    });
    toldIndex_ = currentIndex();
    connect(this, &QComboBox::activated, this, [this](int index) {
        lineEdit()->setText(itemText(index));
        if (picked_)
            picked_();
    });
}

// Qt tells a screen reader the crop when the current item changes, right after the signal of the
// change; not when the program shows a crop outside the list, nor when an item is picked again
// after it.
//
// Orca takes a combo box's value from the list's selection, which Qt's AT-SPI bridge does not
// offer before Qt 6.5, or else from the box's text, and it drops the box's value and name changes
// as redundant: it reads the crop only when it presents the box, as on a focus event. So where the
// box has the focus, the new crop comes with one, as a move of the focus into the box does.
void CropBox::tellCrop(const QString& crop, TellsItself qt) {
    if (qt == TellsItself::No) {
        QAccessibleValueChangeEvent event(this, crop);
        QAccessible::updateAccessibility(&event);
    }
#ifdef Q_OS_LINUX
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
#endif
}

void CropBox::hidePopup() {
    openedByPress_ = false;
    QComboBox::hidePopup();
}

bool CropBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit())
        return filterNameEvent(event) || QComboBox::eventFilter(watched, event);
    if (watched == view()->parentWidget())
        return filterListEvent(event) || QComboBox::eventFilter(watched, event);
    return QComboBox::eventFilter(watched, event);
}

// The text field would select and take the focus on its own; every button is the box's.
bool CropBox::filterNameEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            openByPress();
        return true;
    case QEvent::MouseButtonRelease:
        return true;
    default:
        return false;
    }
}

// The arrow and the frame around the text.
void CropBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        openByPress();
    event->accept();
}

void CropBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void CropBox::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void CropBox::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

// A turn that passes over the box while the user scrolls the panels must not change the crop.
// Ignored, the turn goes on to the parts below the box and so to the scrolling part.
void CropBox::wheelEvent(QWheelEvent* event) {
    if (!hasFocus() && inScrollingPart()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

bool CropBox::inScrollingPart() const {
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(up);
        if (area && area->viewport()->isAncestorOf(this) &&
            (area->horizontalScrollBar()->maximum() > 0 ||
             area->verticalScrollBar()->maximum() > 0))
            return true;
    }
    return false;
}

// Qt's editable combo box hands the input method's events to its text field, which takes them
// even when read-only: composed text would show in the box, and committed text replace the crop.
void CropBox::inputMethodEvent(QInputMethodEvent* event) {
    event->ignore();
}

QVariant CropBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled)
        return false;
    return QComboBox::inputMethodQuery(query);
}

void CropBox::openByPress() {
    lineEdit()->setFocus(Qt::MouseFocusReason);
    if (mayOpen_ && !mayOpen_())
        return;
    showPopup();
    openedByPress_ = true;
}

bool CropBox::isOnBox(QPointF globalPosition) const {
    return rect().contains(mapFromGlobal(globalPosition.toPoint()));
}

// While the list is open its frame receives every press and release outside the list, also
// those on the box. A press on the box keeps the list open, as it would open it; its release, and
// the release of the press that opened the list, wherever and however late it comes, are not
// a click elsewhere: Qt would close the list on them.
bool CropBox::filterListEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (openedByPress_) {
            openedByPress_ = false;
            return true;
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* press = static_cast<QMouseEvent*>(event);
        openedByPress_ = isOnBox(press->globalPosition());
        return openedByPress_;
    }
    default:
        return false;
    }
}

} // namespace ostrevan
