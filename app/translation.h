#pragma once

class QApplication;

namespace ostrevan {

// Sets up Qt's own texts (the entries' context menu, for one) in Chinese, so that every text the
// program shows is Chinese: draws them in a Simplified Chinese face, and loads Qt's Simplified
// Chinese translation. Where the translation is not installed, Qt's English stays; the answer
// says whether it was loaded.
bool installQtChinese(QApplication& application);

} // namespace ostrevan
