#include "ui/entryaccessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QVariant>
#include <algorithm>
#include <vector>

namespace ostrevan {

namespace {

// Qt asks with this offset for the part at the caret.
constexpr int caretOffset = -2;

// The offsets where a part of the kind begins, the first 0, each less than the text's length.
std::vector<int> partStarts(const QString& text, QAccessible::TextBoundaryType boundary) {
    std::vector<int> starts{0};
    QTextBoundaryFinder::BoundaryType kind = QTextBoundaryFinder::Grapheme;
    switch (boundary) {
    case QAccessible::CharBoundary:
        break;
    case QAccessible::WordBoundary:
        kind = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        kind = QTextBoundaryFinder::Sentence;
        break;
    default: // one line, one paragraph
        return starts;
    }
    QTextBoundaryFinder finder(kind, text);
    // A word runs from its start to the next word's start, with the blanks after it; blanks at
    // the start of the text are a part of their own.
    const bool wordStartsOnly = kind == QTextBoundaryFinder::Word;
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size();
         at = finder.toNextBoundary()) {
        if (!wordStartsOnly || finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem))
            starts.push_back(int(at));
    }
    return starts;
}

class EntryAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
  public:
    explicit EntryAccessible(QLineEdit* entry)
        : QAccessibleWidget(entry, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return shown();
        return QAccessibleWidget::text(kind);
    }
    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind != QAccessible::Value || entry()->isReadOnly())
            return;
        entry()->setText(text);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectableText = true;
        if (entry()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        if (entry()->echoMode() != QLineEdit::Normal)
            state.passwordEdit = true;
        return state;
    }

    // The text interface.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && entry()->hasSelectedText()) {
            *start = entry()->selectionStart();
            *end = entry()->selectionEnd();
        }
    }
    int selectionCount() const override { return entry()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0)
            entry()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0)
            entry()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return entry()->cursorPosition(); }
    void setCursorPosition(int position) override { entry()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        return shown().mid(start, std::max(end - start, 0));
    }
    int characterCount() const override { return int(shown().size()); }
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint inEntry = entry()->mapFromGlobal(point);
        return entry()->rect().contains(inEntry) ? entry()->cursorPositionAt(inEntry) : -1;
    }
    void scrollToSubstring(int, int) override {}
    // The entry's text has one look throughout: one run over the whole of it.
    QString attributes(int offset, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        if (offset < 0 || offset > *end)
            *start = *end = -1;
        return QString();
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        if (!valid(offset, start, end))
            return QString();
        const TextSpan at = textSpanAt(shown(), offset, boundary);
        if (at.start == 0)
            return span({0, 0}, start, end);
        return span(textSpanAt(shown(), at.start - 1, boundary), start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        if (!valid(offset, start, end))
            return QString();
        const TextSpan at = textSpanAt(shown(), offset, boundary);
        if (at.end >= characterCount())
            return span({characterCount(), characterCount()}, start, end);
        return span(textSpanAt(shown(), at.end, boundary), start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        if (!valid(offset, start, end))
            return QString();
        return span(textSpanAt(shown(), offset, boundary), start, end);
    }

    // The editable text interface.
    void deleteText(int start, int end) override {
        if (entry()->isReadOnly())
            return;
        entry()->setSelection(start, end - start);
        entry()->del();
    }
    void insertText(int offset, const QString& text) override {
        if (entry()->isReadOnly())
            return;
        entry()->setCursorPosition(offset);
        entry()->insert(text);
    }
    void replaceText(int start, int end, const QString& text) override {
        if (entry()->isReadOnly())
            return;
        entry()->setSelection(start, end - start);
        entry()->insert(text);
    }

  private:
    QLineEdit* entry() const { return static_cast<QLineEdit*>(widget()); }
    // The text as the entry shows it (for a password, its mask).
    QString shown() const { return entry()->displayText(); }

    // Takes the caret's offset for -2; an offset outside the text answers nothing.
    bool valid(int& offset, int* start, int* end) const {
        if (offset == caretOffset)
            offset = entry()->cursorPosition();
        if (offset >= 0 && offset <= characterCount())
            return true;
        *start = *end = -1;
        return false;
    }
    QString span(TextSpan part, int* start, int* end) const {
        *start = part.start;
        *end = part.end;
        return shown().mid(part.start, part.end - part.start);
    }
};

// Measured from the caret, which the entry places: its alignment, margins and scrolling are
// the entry's own.
QRect EntryAccessible::characterRect(int offset) const {
    const QString text = shown();
    if (offset < 0 || offset >= text.size())
        return QRect();
    const QRect caret = entry()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics(entry()->font());
    const int caretAt = entry()->cursorPosition();
    const int x = caret.x() + metrics.horizontalAdvance(text.left(offset)) -
                  metrics.horizontalAdvance(text.left(caretAt));
    const int width = metrics.horizontalAdvance(text.mid(offset, 1));
    return QRect(entry()->mapToGlobal(QPoint(x, caret.y())), QSize(width, caret.height()));
}

// Asked by class name from the most derived class up, before Qt's own interfaces.
QAccessibleInterface* entryAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String(QLineEdit::staticMetaObject.className()))
        return nullptr;
    auto* entry = qobject_cast<QLineEdit*>(object);
    return entry ? new EntryAccessible(entry) : nullptr;
}

} // namespace

TextSpan textSpanAt(const QString& text, int offset, QAccessible::TextBoundaryType boundary) {
    const int length = int(text.size());
    if (length == 0)
        return {0, 0};
    offset = std::max(offset, 0);
    if (offset >= length) {
        if (boundary == QAccessible::CharBoundary)
            return {length, length};
        offset = length - 1;
    }
    const std::vector<int> starts = partStarts(text, boundary);
    const auto next = std::upper_bound(starts.begin(), starts.end(), offset);
    return {*std::prev(next), next == starts.end() ? length : *next};
}

void useOwnEntryAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(entryAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace ostrevan
