#pragma once

#include <QString>
#include <initializer_list>

// Program-wide values, created once at start.
namespace ostrevan {

extern const QString app_name;  // "Ostrevan": window title, welcome line, backup file prefix
extern const int 证书号;        // registration number shown in the about text
extern const QString abouttext; // the about text, formatted once from its template
inline constexpr int width1 = 1200;
inline constexpr int height1 = 600;

// Fills each {} of a template with the next argument.
QString fillTemplate(QString pattern, std::initializer_list<QString> args);

} // namespace ostrevan
