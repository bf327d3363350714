#pragma once

// The parts the window's panels are built from: labelled panels with equal columns, padded grid
// cells, red captions, entries sized in characters.
#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPalette>
#include <QString>
#include <functional>

class QAbstractScrollArea;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace ostrevan {

// Inner padding of captions and entries, in pixels on each side.
inline constexpr int innerPadding = 2;

// The outer padding left and right of a caption, input or button in a narrow window, in pixels:
// what the padding keeps when it gives way.
inline constexpr int minimumSidePadding = 3;

// The captions above the entries and in a panel, in points.
inline constexpr int captionFontSize = 12;

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

// The desktop's background colour where it is at least as light as the default palette's window,
// else that window's light grey: the window's dark texts (blue, red and dark green) read on it at
// least as well as in the default palette, on a dark or high-contrast desktop too.
QColor lightEnough(const QColor& background);

// A widget that paints its background in the desktop's window colour made lightEnough, whatever
// the desktop's theme and whenever it changes.
QWidget* makeLightBackdrop();

// The top-to-bottom column of the window's contents.
QVBoxLayout* columnOf(QWidget* contents);

// A holder that keeps the contents at its top left and never makes them smaller than they need:
// in a smaller holder they are cut off at the right and bottom edges. The holder asks for no
// minimum size.
QWidget* clippingHolder(QWidget* contents, QWidget* parent);

// A holder that shows the contents at their own size, never narrower or lower than they need and
// as wide as the holder where it is wider, with scroll bars only where the holder is smaller.
// Its scroll bars and the space between the contents take no focus on a click; a part of the
// contents that takes the focus (by Tab, a click or the program) is scrolled wholly into view,
// and so is the part with the focus after the holder changes size.
QScrollArea* scrollingHolder(QWidget* contents, QWidget* parent);

// Lays out the column: the scrolling holder at the top with all the height its contents need, as
// long as what is added below it keeps its minimum height; where the column is lower, the holder
// gives way and scrolls. What is added below takes the height that is left.
QLayout* holderAboveRest(QWidget* column, QScrollArea* holder);

// A labelled panel with equal columns of at least 150 pixels.
QGroupBox* makePanel(const QString& caption, int columns, QWidget* parent);

// How wide a widget stands in its grid cell: its natural width, centred, or the cell's width.
enum class CellWidth { Natural, Fill };

// Places a widget in a grid cell of the panel with outer padding. In a narrow panel the padding
// gives way, but the side padding only down to minimumSidePadding.
void place(QGroupBox* panel, QWidget* widget, int row, int column, QMargins padding,
           CellWidth width);

QLabel* makeCaption(const QString& text);

// Lets a click take the focus into the area only where it lands in the text, not on the scroll
// bars; the Tab key still reaches the area.
void focusOnlyByText(QAbstractScrollArea* area);

// An editable text area: Tab types a tab, while Ctrl+Tab and Ctrl+Shift+Tab move the focus on to
// the next and back to the previous part of the window. Screen readers read it through the
// program's own text interface (entryaccessible.h).
QPlainTextEdit* makeTextArea(QWidget* parent);

// A push button whose keyboard focus shows as a clear frame inside its edge, pressed by Space,
// Return or Enter while it has the focus.
QPushButton* makeButton(const QString& caption);

// F10 opens the menu bar for the keyboard with its first entry lit, as in other desktop programs
// and as Alt does; a second F10 or Escape gives the focus back to where F10 found it.
void openMenuBarByF10(QMenuBar* bar, QWidget* window);

// Runs the work once, as soon as the event loop turns after the widget's first paint: work that
// the first frame does not need waits until that frame is on the screen.
void afterFirstPaint(QWidget* widget, std::function<void()> work);

// Whether an entry keeps the width it is given or may grow beyond it.
enum class EntryWidth { Fixed, AtLeast };

// An entry whose width is given in characters of its own font. Screen readers read every line
// edit through the program's own text interface (entryaccessible.h) from then on.
QLineEdit* makeEntry(const QFont& font, int widthInCharacters, EntryWidth width);

} // namespace ostrevan
