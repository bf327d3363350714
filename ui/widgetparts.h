#pragma once

// The parts the window's panels are built from: labelled panels with equal columns, padded grid
// cells, red captions, entries sized in characters.
#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPalette>
#include <QString>

class QAbstractScrollArea;
class QGroupBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace ostrevan {

// Inner padding of captions and entries, in pixels on each side.
inline constexpr int innerPadding = 2;

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

// The top-to-bottom column of the window's contents.
QVBoxLayout* columnOf(QWidget* contents);

// A holder that keeps the contents at its top left and never makes them smaller than they need:
// in a smaller holder they are cut off at the right and bottom edge.
QWidget* clippingHolder(QWidget* contents, QWidget* parent);

// A labelled panel with equal columns of at least 150 pixels.
QGroupBox* makePanel(const QString& caption, int columns, QWidget* parent);

// Places a widget in a grid cell of the panel with outer padding; a widget that does not stretch
// keeps its natural width and stands centred.
void place(QGroupBox* panel, QWidget* widget, int row, int column, QMargins padding, bool stretch);

QLabel* makeCaption(const QString& text);

// Lets a click take the focus into the area only where it lands in the text, not on the scroll
// bars; the Tab key still reaches the area.
void focusOnlyByText(QAbstractScrollArea* area);

// An entry whose width is given in characters of its own font.
QLineEdit* makeEntry(const QFont& font, int widthInCharacters, bool fixedWidth);

} // namespace ostrevan
