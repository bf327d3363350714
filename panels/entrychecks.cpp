#include "panels/entrychecks.h"

#include "panels/textvalue.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

namespace ostrevan {

namespace {

// A screen reader presents a focus event only for an object other than the one it holds as
// focused, and drops a focus that left and came back before it looked: a failed check's focus
// returns to the entry that had it a moment before, and would go unheard. The entry takes the
// focus as a new accessible object, so that the return is heard as the focus arriving in it.
// An entry that never lost the focus keeps its object: the screen reader holds it as focused.
void focusAsNewObject(QWidget* entry) {
    if (entry->hasFocus())
        return;
    if (QAccessible::isActive()) {
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(entry))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(accessible));
    }
    entry->setFocus(Qt::OtherFocusReason);
}

} // namespace

void EntryChecks::attach(const std::function<Field(Input)>& fieldOf) {
    for (const InputRow& row : inputTable())
        fields_[std::size_t(row.input)] = fieldOf(row.input);
    for (const InputRow& row : inputTable()) {
        if (row.check == EntryCheck::None)
            continue;
        on_[std::size_t(row.input)] = true;
        field(row.input).entry->installEventFilter(this);
        field(row.input).value->onProgramChange([this, entry = row.input] { run(entry); });
    }
}

void EntryChecks::whenPassedOrUnchecked(Input entry, std::function<void()> then) {
    passed_[std::size_t(entry)] = std::move(then);
}

bool EntryChecks::check(Input entry) {
    const Field& tested = field(testedInput(entry));
    if (passesCheck(inputRow(entry).check, tested.value->get())) {
        if (const auto& then = passed_[std::size_t(entry)])
            then();
        return true;
    }
    tested.value->setQuietly(QString());
    giveFocus(tested.entry);
    return false;
}

void EntryChecks::run(Input entry) {
    if (!on_[std::size_t(entry)]) {
        if (const auto& then = passed_[std::size_t(entry)])
            then();
        return;
    }
    if (!check(entry))
        on_[std::size_t(entry)] = false;
}

std::optional<Input> EntryChecks::checkedInputOf(const QObject* entry) const {
    for (const InputRow& row : inputTable()) {
        if (row.check != EntryCheck::None && field(row.input).entry == entry)
            return row.input;
    }
    return std::nullopt;
}

bool EntryChecks::isOn(QLineEdit* entry) const {
    const std::optional<Input> input = checkedInputOf(entry);
    return input && on_[std::size_t(*input)];
}

bool EntryChecks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // A popup opened on the entry itself (its context menu) is not leaving it.
        const std::optional<Input> entry = checkedInputOf(watched);
        if (entry && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            ++focusOutDepth_;
            run(*entry);
            --focusOutDepth_;
        }
    }
    return QObject::eventFilter(watched, event);
}

void EntryChecks::giveFocus(QWidget* target) {
    if (focusOutDepth_ == 0) {
        pending_ = nullptr;
        focusAsNewObject(target);
        return;
    }
    pending_ = target;
    QTimer::singleShot(0, this, [this] {
        if (QWidget* widget = pending_) {
            pending_ = nullptr;
            focusAsNewObject(widget);
        }
    });
}

} // namespace ostrevan
