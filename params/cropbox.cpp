#include "params/cropbox.h"

#include <QEvent>
#include <QLineEdit>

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

bool CropBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) {
        lineEdit()->setFocus(Qt::MouseFocusReason);
        showPopup();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace ostrevan
