#pragma once

#include "params/inputs.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QLineEdit;

namespace ostrevan {

class TextValue;

// The entry checks, whole: which entry runs which check, the value it tests, the test, the
// emptying of a value that fails, the focus given to the entry that shows it and the switch
// that a failure turns off, all read from the input table. A check runs when the focus leaves
// its entry and when the program changes the entry's text. The switch belongs to the entry that
// was left or changed: a failure turns it off for the rest of the run.
class EntryChecks : public QObject {
    Q_OBJECT

  public:
    // The entry (null for the drop-down) and the text value of a saved input.
    struct Field {
        QLineEdit* entry = nullptr;
        TextValue* value = nullptr;
    };

    explicit EntryChecks(QObject* parent = nullptr) : QObject(parent) {}

    // Takes the fields of every saved input and attaches the check of each checked entry.
    void attach(const std::function<Field(Input)>& fieldOf);
    // Runs after the entry's check passes, whoever ran it, and, once the entry's switch is off,
    // each time the entry is left or changed by the program, where no check runs.
    void whenPassedOrUnchecked(Input entry, std::function<void()> then);

    // Runs the entry's check as leaving it does, whether or not its switch is on, and leaves the
    // switch as it is: a failure empties the tested value and moves the focus to its entry.
    bool check(Input entry);
    bool isOn(QLineEdit* entry) const;

    // Drops a queued move of the focus: start-up hands the focus to the growth-days entry in the
    // end.
    void cancelPendingFocus() { pending_ = nullptr; }
    // A failed check has queued a move of the focus that has not yet happened.
    bool isMovingFocus() const { return !pending_.isNull(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The entry's check where its switch is on; a failure turns the switch off.
    void run(Input entry);
    // Moves the focus to the entry whose value failed. Inside a focus-out the move is queued, so
    // that Qt's focus handling is not re-entered; the move is an ordinary focus change and runs
    // the check of the entry it leaves.
    void giveFocus(QWidget* target);
    const Field& field(Input input) const { return fields_[std::size_t(input)]; }
    // The checked input whose entry this is, if any.
    std::optional<Input> checkedInputOf(const QObject* entry) const;

    std::array<Field, inputCount> fields_{};
    std::array<bool, inputCount> on_{};
    std::array<std::function<void()>, inputCount> passed_{};
    QPointer<QWidget> pending_;
    int focusOutDepth_ = 0;
};

} // namespace ostrevan
