#pragma once

// The parts of the main window around the parameter panels, built as they look, without the
// program's logic: the contents column, the menu bar, the sponsor line, the button panel and the
// result area with its display step. Each part takes its place in the contents column; a topic's
// menu entry or button runs the given handler, if any.
#include "advice/topics.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QMainWindow;
class QMenuBar;
class QPlainTextEdit;
class QTextCharFormat;
class QWidget;

namespace ostrevan {

using TopicHandler = std::function<void(Topic)>;

// The top-to-bottom column the panels stand in, above the result area, set into the window in a
// holder that scrolls the panels where the window is smaller than they need, and that in another
// that cuts the whole off at the bottom edge of a window too low for the result area's three
// lines and the holder's scroll bars.
QWidget* makeContents(QMainWindow* window);

// The topics of the menu from left to right, then "退出", which closes the window.
QMenuBar* makeMenuBar(QMainWindow* window, const TopicHandler& run);

QLabel* makeSponsorLine(QWidget* contents);

// Panel "功能按钮区": a button for each topic of the buttons, reached by the Tab key from tabFrom.
QGroupBox* makeButtonPanel(QWidget* contents, QWidget* tabFrom, const TopicHandler& run);

// The result area, below the column of the panels, across the window's width, at least three
// lines high.
QPlainTextEdit* makeResultArea(QWidget* contents);

// The character format of a result-area style; the base style is the area's own font.
QTextCharFormat styleFormat(TextStyle style);

// The display step: clears the area and inserts the text at its start in the style.
void showText(QPlainTextEdit* area, const QString& text, TextStyle style);

// Where the window opens: the size wanted where it fits the screen's free area (less the
// taskbar) with the frame round it, at a place the system chooses; otherwise as much of it as
// fits, with the frame's top left (framePosition) placed so that the whole window lies in the free
// area, centred in it.
struct WindowPlace {
    QSize size;
    std::optional<QPoint> framePosition;
};
WindowPlace openingPlace(QSize wanted, const QRect& freeArea, const QMargins& frame);

// The window's title and size, set once everything is built: 1200 x 600 where that fits the
// screen, else the most of it that does, inside the screen's free area.
void dressWindow(QMainWindow& window);

} // namespace ostrevan
