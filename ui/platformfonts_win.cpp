// The fonts on Windows: the system's own font database, set up as it is.
#include "ui/fonts.h"
#include "ui/platformfonts.h"

namespace ostrevan {

void prepareFonts() {}

// The font database knows a face by its name in the system's language too ("宋体" for SimSun), so
// the list is kept as it is: a family it does not list may still be installed.
QStringList installedOf(const QStringList& wanted, const QStringList& installed) {
    Q_UNUSED(installed);
    return wanted;
}

} // namespace ostrevan
