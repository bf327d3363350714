#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLineEdit;

namespace ostrevan {

class TextValue;

// Runs each checked entry's check when the focus leaves the entry and when the program changes
// its text. A check that fails switches off the entry that was left or changed, for the rest of
// the run; the check itself empties the tested value and asks for the focus (giveFocus).
class EntryChecks : public QObject {
  public:
    using Check = std::function<bool()>;

    explicit EntryChecks(QObject* parent = nullptr) : QObject(parent) {}

    // Checks the entry with check on focus-out, and on a program change of value.
    void attach(QLineEdit* entry, TextValue& value, Check check);
    bool isOn(QLineEdit* entry) const { return on_.value(entry, false); }

    // Moves the focus to the entry whose value failed. Inside a focus-out the move is queued, so
    // that Qt's focus handling is not re-entered; the move is an ordinary focus change and runs
    // the check of the entry it leaves.
    void giveFocus(QWidget* target);
    // Drops a queued move: start-up hands the focus to the growth-days entry in the end.
    void cancelPendingFocus() { pending_ = nullptr; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void run(QLineEdit* entry);

    QHash<QLineEdit*, Check> checks_;
    QHash<QLineEdit*, bool> on_;
    QPointer<QWidget> pending_;
    int focusOutDepth_ = 0;
};

} // namespace ostrevan
