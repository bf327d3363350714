#pragma once

#include <QString>
#include <functional>

class QLineEdit;

namespace ostrevan {

// The text of one input, bound to its widget: the widget always shows it, the user's editing
// changes it, and a change made by the program shows at once. The program reads and sets inputs
// only through their text value, so that a change to a different text can run the entry's check.
class TextValue {
  public:
    TextValue() = default;

    // A text value holds at most inputLengthLimit characters, as its entry does.
    void bind(QLineEdit* widget);
    QString get() const;

    // Shows the text; when it differs from what was shown, runs the change hook afterwards.
    void set(const QString& text);
    // Shows the text without running the hook (a failed check emptying its value).
    void setQuietly(const QString& text);

    void onProgramChange(std::function<void()> hook) { hook_ = std::move(hook); }

  private:
    QLineEdit* widget_ = nullptr;
    std::function<void()> hook_;
};

} // namespace ostrevan
