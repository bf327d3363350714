#pragma once

class QCoreApplication;

namespace ostrevan {

// Loads Qt's own Simplified Chinese texts (the entries' context menu, for one), so that every
// text the program shows is Chinese. Where the translation is not installed, Qt's English stays.
bool installQtChinese(QCoreApplication& application);

} // namespace ostrevan
