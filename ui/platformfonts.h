#pragma once

// What the fonts do differently on each system: a file with fontconfig (Linux) and one for Windows
// (platformfonts_fontconfig.cpp, platformfonts_win.cpp). Each also defines prepareFonts() of
// ui/fonts.h.
#include <QStringList>

namespace ostrevan {

// The families of wanted that the font database has, in wanted's order, given the families it
// lists (installed).
QStringList installedOf(const QStringList& wanted, const QStringList& installed);

} // namespace ostrevan
