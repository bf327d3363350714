#pragma once

#include <QString>

namespace ostrevan {

// The about text, formatted once at start from its template, the program name and the
// registration number.
extern const QString abouttext;

} // namespace ostrevan
