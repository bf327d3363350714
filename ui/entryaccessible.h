#pragma once

// What a screen reader learns of a line edit: the program's own text interface in place of Qt's.
// Qt 6.4's own never returns from a question for the word or the sentence at the end of the text
// (which a screen reader asks as soon as the caret reaches the end), which freezes the window,
// gives attribute runs of no length, and so makes screen readers read values short by their
// last character. This one answers the character, word, sentence and line at every offset from
// the start to the end of the text as shown, at once.
#include <QAccessible>
#include <QString>

namespace ostrevan {

// Every line edit of the program is described by the interface below from then on.
void useOwnEntryAccessibility();

// The part of the text of the given kind at the offset: [start, end). At the end of the text the
// last part of that kind, except for a character, where it is the empty part at the end.
struct TextSpan {
    int start = 0;
    int end = 0;
};
TextSpan textSpanAt(const QString& text, int offset, QAccessible::TextBoundaryType boundary);

} // namespace ostrevan
