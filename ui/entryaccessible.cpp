#include "ui/entryaccessible.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace ostrevan {

namespace {

// Qt asks with this offset for the part at the caret.
constexpr int caretOffset = -2;
// AT-SPI asks with this end for a span to the end of the text.
constexpr int toTheEnd = -1;

std::size_t kindIndex(QAccessible::TextBoundaryType boundary) {
    switch (boundary) {
    case QAccessible::CharBoundary:
        return 0;
    case QAccessible::WordBoundary:
        return 1;
    case QAccessible::SentenceBoundary:
        return 2;
    case QAccessible::LineBoundary:
        return 3;
    default: // a paragraph, or the whole text
        return 4;
    }
}

// The units where a part of the kind begins, the first 0, each less than the text's length.
std::vector<int> partStartUnits(const QString& text, QAccessible::TextBoundaryType boundary) {
    std::vector<int> starts{0};
    QTextBoundaryFinder::BoundaryType kind = QTextBoundaryFinder::Grapheme;
    if (boundary == QAccessible::WordBoundary)
        kind = QTextBoundaryFinder::Word;
    else if (boundary == QAccessible::SentenceBoundary)
        kind = QTextBoundaryFinder::Sentence;
    else if (boundary != QAccessible::CharBoundary)
        return starts; // one line, one paragraph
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

} // namespace

TextParts::TextParts(QString text) : text_(std::move(text)) {
    const qsizetype units = text_.size();
    count_ = int(units);
    for (QChar unit : std::as_const(text_)) {
        if (unit.isHighSurrogate()) {
            units_.reserve(std::size_t(units) + 1);
            break;
        }
    }
    if (units_.capacity() == 0)
        return; // one unit each
    // Read only: a copy of its own would take the text apart from the widget's.
    const QString& shared = text_;
    for (qsizetype at = 0; at < units; ++at) {
        units_.push_back(int(at));
        if (shared[at].isHighSurrogate() && at + 1 < units && shared[at + 1].isLowSurrogate())
            ++at;
    }
    count_ = int(units_.size());
    units_.push_back(int(units));
}

int TextParts::unitOf(int character) const {
    character = std::clamp(character, 0, count_);
    return units_.empty() ? character : units_[std::size_t(character)];
}

int TextParts::characterOf(int unit) const {
    unit = std::clamp(unit, 0, int(text_.size()));
    if (units_.empty())
        return unit;
    return int(std::upper_bound(units_.begin(), units_.end(), unit) - units_.begin()) - 1;
}

QString TextParts::mid(int start, int end) const {
    const int from = unitOf(start);
    return text_.mid(from, std::max(unitOf(end) - from, 0));
}

void TextParts::setStarts(QAccessible::TextBoundaryType boundary, std::vector<int> starts) {
    starts_[kindIndex(boundary)] = std::move(starts);
}

const std::vector<int>& TextParts::starts(QAccessible::TextBoundaryType boundary) const {
    std::optional<std::vector<int>>& starts = starts_[kindIndex(boundary)];
    if (!starts) {
        starts = partStartUnits(text_, boundary);
        if (!units_.empty()) {
            for (int& start : *starts)
                start = characterOf(start);
        }
    }
    return *starts;
}

TextSpan TextParts::spanAt(int offset, QAccessible::TextBoundaryType boundary) const {
    if (count_ == 0)
        return {0, 0};
    offset = std::max(offset, 0);
    if (offset >= count_) {
        if (boundary == QAccessible::CharBoundary)
            return {count_, count_};
        offset = count_ - 1;
    }
    const std::vector<int>& partStarts = starts(boundary);
    const auto next = std::upper_bound(partStarts.begin(), partStarts.end(), offset);
    return {*std::prev(next), next == partStarts.end() ? count_ : *next};
}

namespace {

// Where the characters of a line of text stand along it, from the start of the line, in
// pixels: measured piece by piece in the text's own layout, each piece with the characters
// either side of it that shape it (kerning, joining), so that measuring the whole text costs no
// more than its length.
struct LinePlaces {
    // Each character's left and right edge (a character inside a cluster of several, a letter
    // with its accent, has the cluster's), and the caret's place before it and, last, at the end.
    std::vector<qreal> left, right, caret;
};

// Units measured at a time, and units laid out either side of them.
constexpr int pieceUnits = 128;
constexpr int contextUnits = 16;

LinePlaces measureLine(const TextParts& parts, const QFont& font, Qt::LayoutDirection direction) {
    const QString& text = parts.text();
    std::vector<int> clusters; // the units where each cluster begins, and the text's length
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = 0; at >= 0 && at < text.size(); at = finder.toNextBoundary())
        clusters.push_back(int(at));
    clusters.push_back(int(text.size()));
    LinePlaces places;
    const auto count = std::size_t(parts.count());
    places.left.resize(count);
    places.right.resize(count);
    places.caret.resize(count + 1);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(direction);
    qreal pieceX = 0; // where the piece begins along the whole line
    const std::size_t clusterCount = clusters.size() - 1;
    for (std::size_t first = 0; first < clusterCount;) {
        std::size_t last = first; // the piece: clusters [first, last)
        while (last < clusterCount && clusters[last] - clusters[first] < pieceUnits)
            ++last;
        std::size_t before = first, after = last;
        while (before > 0 && clusters[first] - clusters[before] < contextUnits)
            --before;
        while (after < clusterCount && clusters[after] - clusters[last] < contextUnits)
            ++after;
        const int from = clusters[before];
        QTextLayout layout(text.mid(from, clusters[after] - from), font);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const qreal start = line.cursorToX(clusters[first] - from);
        for (std::size_t cluster = first; cluster < last; ++cluster) {
            const int at = clusters[cluster] - from;
            const qreal leading = line.cursorToX(at, QTextLine::Leading) - start + pieceX;
            const qreal trailing = line.cursorToX(at, QTextLine::Trailing) - start + pieceX;
            for (int character = parts.characterOf(clusters[cluster]);
                 character < parts.characterOf(clusters[cluster + 1]); ++character) {
                places.left[std::size_t(character)] = std::min(leading, trailing);
                places.right[std::size_t(character)] = std::max(leading, trailing);
                places.caret[std::size_t(character)] = leading;
            }
        }
        pieceX += line.cursorToX(clusters[last] - from) - start;
        first = last;
    }
    places.caret[count] = pieceX;
    return places;
}

// Counts the paints of a widget (and the changes of size and font that come before one): a
// widget that scrolls its content does so as it paints.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    quint64 count() const { return count_; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::LayoutDirectionChange:
            ++count_;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    quint64 count_ = 0;
};

// What the entries' and the result area's text interfaces answer alike. Offsets count the
// characters of the text as parts() gives it; the parts at, before and after an offset are those
// of partsFor, which lays out lines and paragraphs where the widget has its own.
class TextAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
  public:
    explicit TextAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        // A read-only text offers no editing at all, rather than editing that changes nothing.
        if (type == QAccessible::EditableTextInterface && !isReadOnly())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return parts().text();
        return QAccessibleWidget::text(kind);
    }

    // The text interface.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    QString text(int start, int end) const override {
        if (!span(start, end))
            return QString();
        return parts().mid(start, end);
    }
    int characterCount() const override { return parts().count(); }
    void scrollToSubstring(int, int) override {}
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        if (!valid(offset, start, end))
            return QString();
        const TextParts& text = partsFor(boundary);
        const TextSpan at = text.spanAt(offset, boundary);
        if (at.start == 0)
            return answer({0, 0}, start, end);
        return answer(text.spanAt(at.start - 1, boundary), start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        if (!valid(offset, start, end))
            return QString();
        const TextParts& text = partsFor(boundary);
        const TextSpan at = text.spanAt(offset, boundary);
        if (at.end >= characterCount())
            return answer({characterCount(), characterCount()}, start, end);
        return answer(text.spanAt(at.end, boundary), start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        if (!valid(offset, start, end))
            return QString();
        return answer(partsFor(boundary).spanAt(offset, boundary), start, end);
    }

  protected:
    virtual bool isReadOnly() const = 0;
    // The text as the widget shows it, in characters.
    virtual const TextParts& parts() const = 0;
    virtual const TextParts& partsFor(QAccessible::TextBoundaryType) const { return parts(); }

    // Takes the end of the text for -1; a span that does not lie in the text is none.
    bool span(int start, int& end) const {
        if (end == toTheEnd)
            end = characterCount();
        return start >= 0 && start <= end && end <= characterCount();
    }
    // Takes the caret's offset for -2; an offset outside the text answers nothing.
    bool valid(int& offset, int* start, int* end) const {
        if (offset == caretOffset)
            offset = cursorPosition();
        if (offset >= 0 && offset <= characterCount())
            return true;
        *start = *end = -1;
        return false;
    }
    QString answer(TextSpan part, int* start, int* end) const {
        *start = part.start;
        *end = part.end;
        return parts().mid(part.start, part.end);
    }
};

class EntryAccessible : public TextAccessible {
  public:
    explicit EntryAccessible(QLineEdit* entry)
        : TextAccessible(entry), paints_(new PaintCounter(entry)) {}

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
            *start = parts().characterOf(entry()->selectionStart());
            *end = parts().characterOf(entry()->selectionEnd());
        }
    }
    int selectionCount() const override { return entry()->hasSelectedText() ? 1 : 0; }
    void removeSelection(int index) override {
        if (index == 0)
            entry()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index != 0 || !span(start, end))
            return;
        const int from = parts().unitOf(start);
        entry()->setSelection(from, parts().unitOf(end) - from);
    }
    int cursorPosition() const override { return parts().characterOf(entry()->cursorPosition()); }
    void setCursorPosition(int position) override {
        if (position >= 0 && position <= parts().count())
            entry()->setCursorPosition(parts().unitOf(position));
    }
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    // The entry's text has one look throughout: one run over the whole of it.
    QString attributes(int offset, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        if (offset < 0 || offset > *end)
            *start = *end = -1;
        return QString();
    }
    // The editable text interface: each edits exactly the span asked, in characters, and an
    // offset or span outside the text changes nothing.
    void deleteText(int start, int end) override {
        if (!span(start, end) || start == end)
            return;
        select(start, end);
        entry()->del();
    }
    void insertText(int offset, const QString& text) override {
        if (offset < 0 || offset > characterCount())
            return;
        entry()->setCursorPosition(parts().unitOf(offset));
        entry()->insert(text);
    }
    void replaceText(int start, int end, const QString& text) override {
        if (!span(start, end))
            return;
        select(start, end);
        entry()->insert(text);
    }

  private:
    QLineEdit* entry() const { return static_cast<QLineEdit*>(widget()); }
    bool isReadOnly() const override { return entry()->isReadOnly(); }

    // The text as the entry shows it (for a password, its mask), in characters. The entry hands
    // out its text shared, so the text is the same as long as its address is.
    const TextParts& parts() const override {
        const QString shown = entry()->displayText();
        if (shown.constData() != parts_.text().constData() ||
            shown.size() != parts_.text().size()) {
            parts_ = TextParts(shown);
            places_.reset();
            origin_.reset();
        }
        return parts_;
    }
    const LinePlaces& places() const {
        parts();
        if (!places_ || placesFont_ != entry()->font()) {
            placesFont_ = entry()->font();
            places_ = measureLine(parts_, placesFont_, entry()->layoutDirection());
            origin_.reset();
        }
        return *places_;
    }
    // Where the line's start stands in the entry, and the top and height of its characters:
    // taken from the caret, which the entry places (its alignment, margins and scrolling are its
    // own). The middle of the caret's rectangle is the caret's place. Taken again after the
    // entry has painted or its caret has moved.
    struct Origin {
        int x = 0, top = 0, height = 0;
        int cursor = 0;
        quint64 paints = 0;
    };
    const Origin& origin() const {
        const LinePlaces& line = places();
        const int cursor = entry()->cursorPosition();
        const quint64 paints = paints_ ? paints_->count() : 0;
        if (!origin_ || origin_->cursor != cursor || origin_->paints != paints || !paints_) {
            const QRectF caret = entry()->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
            const qreal caretX = line.caret[std::size_t(parts_.characterOf(cursor))];
            origin_ = Origin{int(std::lround(caret.center().x() - caretX)), int(caret.top()),
                             int(caret.height()), cursor, paints};
        }
        return *origin_;
    }

    void select(int start, int end) {
        const int from = parts().unitOf(start);
        entry()->setSelection(from, parts().unitOf(end) - from);
    }
    QPointer<PaintCounter> paints_;
    mutable TextParts parts_;
    mutable std::optional<LinePlaces> places_;
    mutable QFont placesFont_;
    mutable std::optional<Origin> origin_;
};

// Where the character stands on the screen, also where it is scrolled out of the entry's view;
// the end of the text, where there is no character, has no rectangle.
QRect EntryAccessible::characterRect(int offset) const {
    if (offset < 0 || offset >= characterCount())
        return QRect();
    const Origin& at = origin();
    const LinePlaces& line = places();
    const int left = at.x + int(std::lround(line.left[std::size_t(offset)]));
    const int right = at.x + int(std::lround(line.right[std::size_t(offset)]));
    return QRect(entry()->mapToGlobal(QPoint(left, at.top)), QSize(right - left, at.height));
}

// The first character whose rectangle holds the point; none (-1) outside the entry and beside
// the text.
int EntryAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint inEntry = entry()->mapFromGlobal(point);
    if (!entry()->rect().contains(inEntry))
        return -1;
    const Origin& at = origin();
    const LinePlaces& line = places();
    if (inEntry.y() < at.top || inEntry.y() >= at.top + at.height)
        return -1;
    for (int offset = 0; offset < characterCount(); ++offset) {
        const int left = at.x + int(std::lround(line.left[std::size_t(offset)]));
        const int right = at.x + int(std::lround(line.right[std::size_t(offset)]));
        if (left <= inEntry.x() && inEntry.x() < right)
            return offset;
    }
    return -1;
}

// A multi-line text area's text interface, in place of Qt's, whose parts after an offset are the
// parts at it, whose line at a line break does not hold the offset (so that walking by line,
// sentence or word stops there) and which finds no character at any point. Its lines are the
// lines as the area wraps them, each with the line break or the blanks that end it; its
// paragraphs run from line break to line break.
class AreaAccessible : public TextAccessible {
  public:
    explicit AreaAccessible(QPlainTextEdit* area) : TextAccessible(area) {}

    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind == QAccessible::Value && !area()->isReadOnly())
            area()->setPlainText(text);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.multiLine = true;
        state.selectableText = true;
        if (area()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        return state;
    }

    // The text interface.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        const QTextCursor cursor = area()->textCursor();
        if (index == 0 && cursor.hasSelection()) {
            *start = parts().characterOf(cursor.selectionStart());
            *end = parts().characterOf(cursor.selectionEnd());
        }
    }
    int selectionCount() const override { return area()->textCursor().hasSelection() ? 1 : 0; }
    void removeSelection(int index) override {
        if (index != 0)
            return;
        QTextCursor cursor = area()->textCursor();
        cursor.clearSelection();
        area()->setTextCursor(cursor);
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0 && span(start, end))
            area()->setTextCursor(cursorOver(start, end));
    }
    int cursorPosition() const override {
        return parts().characterOf(area()->textCursor().position());
    }
    void setCursorPosition(int position) override {
        if (position >= 0 && position <= characterCount())
            area()->setTextCursor(cursorOver(position, position));
    }
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    // The runs of one look: the pieces of the text in one style.
    QString attributes(int offset, int* start, int* end) const override;
    // The editable text interface, as the entries'.
    void deleteText(int start, int end) override {
        if (!span(start, end) || start == end)
            return;
        cursorOver(start, end).removeSelectedText();
    }
    void insertText(int offset, const QString& text) override {
        if (offset >= 0 && offset <= characterCount())
            cursorOver(offset, offset).insertText(text);
    }
    void replaceText(int start, int end, const QString& text) override {
        if (span(start, end))
            cursorOver(start, end).insertText(text);
    }

  private:
    QPlainTextEdit* area() const { return static_cast<QPlainTextEdit*>(widget()); }
    bool isReadOnly() const override { return area()->isReadOnly(); }
    QTextDocument* document() const { return area()->document(); }

    // The text in characters, found again after each change of the document.
    const TextParts& parts() const override {
        if (document() != partsDocument_ || document()->revision() != partsRevision_) {
            partsDocument_ = document();
            partsRevision_ = document()->revision();
            parts_ = TextParts(document()->toPlainText());
        }
        return parts_;
    }
    // The parts with the lines and paragraphs as the area lays them out now.
    const TextParts& partsFor(QAccessible::TextBoundaryType boundary) const override {
        const TextParts& text = parts();
        if (boundary != QAccessible::LineBoundary && boundary != QAccessible::ParagraphBoundary)
            return text;
        std::vector<int> starts;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            if (boundary == QAccessible::ParagraphBoundary) {
                starts.push_back(text.characterOf(block.position()));
                continue;
            }
            const QTextLayout* layout = laidOut(block);
            for (int line = 0; line < std::max(layout->lineCount(), 1); ++line) {
                const int start = line < layout->lineCount() ? layout->lineAt(line).textStart() : 0;
                starts.push_back(text.characterOf(block.position() + start));
            }
        }
        // The first block begins the text, at 0.
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        parts_.setStarts(boundary, std::move(starts));
        return parts_;
    }
    // The block with its lines laid out: the area lays out only what it has shown.
    const QTextLayout* laidOut(const QTextBlock& block) const {
        if (auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout()))
            layout->ensureBlockLayout(block);
        return block.layout();
    }
    QTextCursor cursorOver(int start, int end) const {
        QTextCursor cursor(document());
        cursor.setPosition(parts().unitOf(start));
        cursor.setPosition(parts().unitOf(end), QTextCursor::KeepAnchor);
        return cursor;
    }

    mutable TextParts parts_;
    mutable const QTextDocument* partsDocument_ = nullptr;
    mutable int partsRevision_ = -1;
};

// Where the character stands on the screen, also where it is scrolled out of the area's view: on
// its line, from its leading to its trailing edge; a line break from the end of its line to the
// right edge of the area. The end of the text, where there is no character, has no rectangle.
QRect AreaAccessible::characterRect(int offset) const {
    if (offset < 0 || offset >= characterCount())
        return QRect();
    const int unit = parts().unitOf(offset);
    const QTextBlock block = document()->findBlock(unit);
    const QTextLayout* layout = laidOut(block);
    const int inBlock = unit - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid())
        return QRect();
    QTextCursor at(document());
    at.setPosition(unit);
    const QRect caret = area()->cursorRect(at);
    int left = caret.x();
    int right = left + int(std::lround(line.cursorToX(inBlock, QTextLine::Trailing) -
                                       line.cursorToX(inBlock, QTextLine::Leading)));
    if (left > right)
        std::swap(left, right);
    if (inBlock == block.length() - 1) // the line break that ends the block
        right = std::max(area()->viewport()->width(), left + 1);
    const QPoint topLeft = area()->viewport()->mapToGlobal(QPoint(left, caret.y()));
    return QRect(topLeft, QSize(right - left, caret.height()));
}

// The character whose rectangle holds the point; none (-1) outside the area's view and where no
// character stands.
int AreaAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint inView = area()->viewport()->mapFromGlobal(point);
    if (!area()->viewport()->rect().contains(inView))
        return -1;
    const int near = parts().characterOf(area()->cursorForPosition(inView).position());
    for (int offset : {near, near - 1}) {
        if (characterRect(offset).contains(point))
            return offset;
    }
    return -1;
}

QString AreaAccessible::attributes(int offset, int* start, int* end) const {
    *start = *end = -1;
    if (offset < 0 || offset > characterCount())
        return QString();
    const int unit = parts().unitOf(std::min(offset, std::max(characterCount() - 1, 0)));
    const QTextBlock block = document()->findBlock(unit);
    for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
        const QTextFragment fragment = piece.fragment();
        if (unit < fragment.position() || unit >= fragment.position() + fragment.length())
            continue;
        *start = parts().characterOf(fragment.position());
        *end = parts().characterOf(fragment.position() + fragment.length());
        const QFont font = fragment.charFormat().font();
        return QStringLiteral("font-size:%1pt;font-weight:%2;")
            .arg(font.pointSize())
            .arg(font.bold() ? 700 : 400);
    }
    // The line break that ends a block, or an empty text: a run of its own.
    *start = parts().characterOf(unit);
    *end = std::min(*start + 1, characterCount());
    return QString();
}

// Asked by class name from the most derived class up, before Qt's own interfaces.
QAccessibleInterface* ownAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(QLineEdit::staticMetaObject.className())) {
        auto* entry = qobject_cast<QLineEdit*>(object);
        return entry ? new EntryAccessible(entry) : nullptr;
    }
    if (className == QLatin1String(QPlainTextEdit::staticMetaObject.className())) {
        auto* area = qobject_cast<QPlainTextEdit*>(object);
        return area ? new AreaAccessible(area) : nullptr;
    }
    return nullptr;
}

} // namespace

void useOwnTextAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(ownAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace ostrevan
