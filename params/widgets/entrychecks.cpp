#include "params/widgets/entrychecks.h"

#include "params/widgets/textvalue.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

namespace ostrevan {

void EntryChecks::attach(QLineEdit* entry, TextValue& value, Check check) {
    checks_.insert(entry, std::move(check));
    on_.insert(entry, true);
    entry->installEventFilter(this);
    value.onProgramChange([this, entry] { run(entry); });
}

void EntryChecks::run(QLineEdit* entry) {
    if (!isOn(entry))
        return;
    if (!checks_.value(entry)())
        on_.insert(entry, false);
}

bool EntryChecks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // A popup opened on the entry itself (its context menu) is not leaving it.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            ++focusOutDepth_;
            run(static_cast<QLineEdit*>(watched));
            --focusOutDepth_;
        }
    }
    return QObject::eventFilter(watched, event);
}

void EntryChecks::giveFocus(QWidget* target) {
    if (focusOutDepth_ == 0) {
        pending_ = nullptr;
        target->setFocus(Qt::OtherFocusReason);
        return;
    }
    pending_ = target;
    QTimer::singleShot(0, this, [this] {
        if (QWidget* widget = pending_) {
            pending_ = nullptr;
            widget->setFocus(Qt::OtherFocusReason);
        }
    });
}

} // namespace ostrevan
