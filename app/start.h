#pragma once

class QApplication;

namespace ostrevan {

// The program's start, in the steps its entry takes and the start-up benchmark takes too, so
// that the start that is measured is the one users get:
//
//   beforeApplication();
//   QApplication application(...);
//   withApplication(application);
//   ... the main window (setUpMainWindow), shown
//
// Before the application object: the file-size signal ignored (a save past the limit is dropped,
// not the window) and the fonts' configuration, which must precede Qt's font database.
void beforeApplication();

// With the application object: the program's own faces, Qt's own texts in Chinese and the name
// of the desktop entry.
void withApplication(QApplication& application);

} // namespace ostrevan
