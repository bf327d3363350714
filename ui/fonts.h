#pragma once

#include <QFont>

namespace ostrevan {

// Before the application object: on Linux, fontconfig is given a configuration of its own that
// keeps of the system's only what decides how glyphs are drawn and which faces there are
// (antialiasing, hinting, subpixel order, the LCD filter, bitmap faces, synthetic styles), the
// user's own files, the local file, and the system's font folders and caches. It leaves out the
// rules that choose substitutes and preferred faces for family names, which the program does not
// need since it names its faces itself. Reading every rule, and the folder of rules not in use
// that fontconfig scans when it sets itself up, was the largest part of the start-up. Where the
// user chose a configuration (FONTCONFIG_FILE, FONTCONFIG_PATH, FONTCONFIG_SYSROOT) fontconfig is
// left alone. Elsewhere nothing.
void prepareFonts();

// After the application object, before any font below: registers the program's own faces, the
// Simplified Chinese faces cut down to the characters the program draws (made at build time),
// from the folder beside the program (fonts/), the installed one (../share/ostrevan/fonts) or the
// build tree's (../fonts), whichever has them first. They stand in the family lists right before
// the faces they were cut from, which draw any other character. Returns the folder, or an empty
// text when none was found (the program then draws with the full faces alone).
QString addProgramFaces();

// "宋体" and "黑体" by family list: the Windows faces first, then CJK faces that Linux has, so
// that Simplified Chinese glyphs and a real bold come out in any locale (fontconfig knows only
// the ASCII names, and outside a Chinese locale would otherwise pick a Japanese face). Families
// that are not installed are left out of the lists: asking for one costs the font database a
// search of every face for a substitute.
QFont songti(int pointSize, bool bold = false);
QFont heiti(int pointSize, bool bold = false);

// The font for Qt's own texts (context menus and the like): the platform's size and weight, in a
// Simplified Chinese sans-serif face. The platform's font alone draws Chinese in whatever face
// its fallback finds, on Debian outside a Chinese locale a Japanese one.
QFont interfaceFont(const QFont& platformFont);

// Width of n characters of the font, measured like a width in characters: n times the digit 0.
int charactersWidth(const QFont& font, int n);

} // namespace ostrevan
