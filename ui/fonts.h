#pragma once

#include <QFont>

namespace ostrevan {

// "宋体" and "黑体" by family list: the Windows faces first, then CJK faces that Linux has, so
// that Simplified Chinese glyphs and a real bold come out in any locale (fontconfig knows only
// the ASCII names, and outside a Chinese locale would otherwise pick a Japanese face).
QFont songti(int pointSize, bool bold = false);
QFont heiti(int pointSize, bool bold = false);

// The font for Qt's own texts (context menus and the like): the platform's size and weight, in a
// Simplified Chinese sans-serif face. The platform's font alone draws Chinese in whatever face
// its fallback finds, on Debian outside a Chinese locale a Japanese one.
QFont interfaceFont(const QFont& platformFont);

// Width of n characters of the font, measured like a width in characters: n times the digit 0.
int charactersWidth(const QFont& font, int n);

} // namespace ostrevan
