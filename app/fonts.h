#pragma once

#include <QFont>

namespace ostrevan {

// "宋体" and "黑体" by family list: the Windows faces first, then CJK faces that Linux has, so
// that Simplified Chinese glyphs and a real bold come out in any locale (fontconfig knows only
// the ASCII names, and outside a Chinese locale would otherwise pick a Japanese face).
QFont songti(int pointSize, bool bold = false);
QFont heiti(int pointSize, bool bold = false);

// Width of n characters of the font, measured like a width in characters: n times the digit 0.
int charactersWidth(const QFont& font, int n);

} // namespace ostrevan
