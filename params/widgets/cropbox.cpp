#include "params/widgets/cropbox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMouseEvent>

namespace ostrevan {

CropBox::CropBox(const QStringList& items, const QFont& font, QWidget* parent) : QComboBox(parent) {
    // The font comes first: items added in the default font make Qt look for, and load, one
    // more CJK face that is never shown.
    setFont(font);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    addItems(items);
    lineEdit()->setReadOnly(true);
    lineEdit()->setAlignment(Qt::AlignCenter);
    lineEdit()->installEventFilter(this);
    // The list's frame is the pop-up window that holds the pointer while the list is open.
    view()->parentWidget()->installEventFilter(this);
    // Picking the item that is already current does not change the index, so the text is set
    // here: after a restored crop outside the list, picking the current item must show it.
    // A crop the program shows (a restored one) becomes the current item where it is one, so that
    // the arrow keys and the list go on from it.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        const int index = findText(text, Qt::MatchExactly);
        if (index >= 0 && index != currentIndex())
            setCurrentIndex(index);
    });
    connect(this, &QComboBox::activated, this, [this](int index) {
        lineEdit()->setText(itemText(index));
        if (picked_)
            picked_();
    });
}

void CropBox::hidePopup() {
    openedByPress_ = false;
    QComboBox::hidePopup();
}

bool CropBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress)
        return filterNamePress();
    if (watched == view()->parentWidget())
        return filterListEvent(event) || QComboBox::eventFilter(watched, event);
    return QComboBox::eventFilter(watched, event);
}

bool CropBox::filterNamePress() {
    lineEdit()->setFocus(Qt::MouseFocusReason);
    showPopup();
    openedByPress_ = true;
    return true;
}

// While the list is open it receives every press and release, also those outside it. Qt lets
// the list stay open after the opening press only for a press on the arrow; for a press on the
// text it would close the list again when the button comes up.
bool CropBox::filterListEvent(QEvent* event) {
    QWidget* frame = view()->parentWidget();
    if (event->type() == QEvent::MouseButtonRelease && openedByPress_) {
        openedByPress_ = false;
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        openedByPress_ = false;
        // A press on the text while the list is open only closes it: Qt would hand the press on
        // to the text afterwards, which would open the list at once again.
        const auto* press = static_cast<QMouseEvent*>(event);
        const QPoint onName = lineEdit()->mapFromGlobal(press->globalPosition().toPoint());
        frame->setAttribute(Qt::WA_NoMouseReplay, lineEdit()->rect().contains(onName));
    }
    return false;
}

} // namespace ostrevan
