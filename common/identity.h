#pragma once

#include <QString>

// Program-wide values, created once at start. Defined inline here, so that every value formatted
// from them elsewhere (the about text) is made after them.
namespace ostrevan {

// "Ostrevan": window title, welcome line, backup file prefix.
inline const QString app_name = QStringLiteral("Ostrevan");
// The registration number shown in the about text.
inline constexpr int 证书号 = 2026041;
inline constexpr int width1 = 1200;
inline constexpr int height1 = 600;

} // namespace ostrevan
