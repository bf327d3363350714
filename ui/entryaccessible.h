#pragma once

// What a screen reader learns of a line edit: the program's own text interface in place of Qt's.
// Qt 6.4's own never returns from a question for the word or the sentence at the end of the text
// (which a screen reader asks as soon as the caret reaches the end), which freezes the window,
// gives attribute runs of no length, and so makes screen readers read values short by their
// last character. This one answers the character, word, sentence and line at every offset from
// the start to the end of the text as shown, at once.
//
// The result area (a plain text area) gets one of the same kind, in place of Qt's, whose part
// after an offset was the part at it, whose line at a line break did not hold the offset (so that
// walking by line stopped there) and which found no character at any point: its lines are the
// lines as the area wraps them.
//
// Offsets count characters, as AT-SPI does: a character beyond the basic plane (two UTF-16 units)
// is one. The parts of the text of each kind are found once for each text, and the place of
// every character along the line once for each text and font, so that a question for a range
// (the rectangles of its characters one by one, as the bridge asks) costs no more than its
// length.
#include <QAccessible>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace ostrevan {

// Every line edit and every plain text area of the program (the result area) is described by
// the program's own interface from then on.
void useOwnTextAccessibility();

// A part of a text, [start, end), in characters.
struct TextSpan {
    int start = 0;
    int end = 0;
};

// A text as a screen reader counts it: in characters (Unicode code points), with its parts of
// each kind.
class TextParts {
  public:
    TextParts() = default;
    explicit TextParts(QString text);

    const QString& text() const { return text_; }
    int count() const { return count_; }
    // Where the character (or the end, at count()) begins among the text's UTF-16 units.
    int unitOf(int character) const;
    // The character that holds the unit (count() for the end).
    int characterOf(int unit) const;
    // The characters [start, end).
    QString mid(int start, int end) const;

    // The part of the kind at the offset. At the end of the text the last part of that kind,
    // except for a character, where it is the empty part at the end. Lines and paragraphs are
    // the whole text unless their starts are given.
    TextSpan spanAt(int offset, QAccessible::TextBoundaryType boundary) const;
    // The starts of the lines (or the paragraphs), in characters, the first 0, ascending.
    void setStarts(QAccessible::TextBoundaryType boundary, std::vector<int> starts);

  private:
    const std::vector<int>& starts(QAccessible::TextBoundaryType boundary) const;

    QString text_;
    int count_ = 0;
    // The unit where each character begins, and the text's length last; empty where every
    // character is one unit.
    std::vector<int> units_;
    // The parts' starts of each kind: character, word, sentence, line, paragraph; found when
    // first asked.
    mutable std::array<std::optional<std::vector<int>>, 5> starts_;
};

} // namespace ostrevan
