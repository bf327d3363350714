#pragma once

// What the window does for input methods (pinyin and the like) beyond what Qt's widgets do: a
// composition that a click finishes without moving the focus, and the place of the candidate list
// after the entry has moved with the parts around it.
class QWidget;

namespace ostrevan {

// Follows the input methods' work in every entry of the window, and keeps the input method told
// where the entry with the focus stands when the parts around it move (the panels scrolled, the
// window made smaller or larger). Called once the window's parts are built.
void followInputMethods(QWidget* window);

// Makes the text being composed in the entry with the focus part of its text, as a click into
// another entry does, so that what the entry shows is what is read. A button or menu entry that
// takes no focus calls this before it reads the entries. Nothing happens where nothing is being
// composed.
void commitComposition();

} // namespace ostrevan
