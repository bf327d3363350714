#pragma once

// The end point of a start-up measurement: the moment the top-level window's first frame has been
// painted and handed to the window system. Every start-up variant runs on this application class,
// so they all stop at the same point and report the same way.
#include <QApplication>

namespace ostrevan::bench {

// A clock that all processes share, so the launcher can subtract its own start time.
qint64 monotonicNanoseconds();

// What the system keeps of this process, reported on stdout: its memory ("memory NAME KiB", and
// on Windows "cpu MILLISECONDS", the processor time it used), and its resident memory by mapping
// ("map KiB NAME", where the system tells it). One file for each system.
void reportMemory();
void reportMemoryMap();

// Reports a named moment of the start-up on stdout ("mark <name> <nanoseconds>").
void mark(const char* name);

class FirstPaintApplication : public QApplication {
  public:
    FirstPaintApplication(int& argc, char** argv);

    // The window whose first frame ends the run. Given --census, the widgets of the window are
    // counted by kind and reported before the exit, so that the variants can be compared; given
    // --memory-map, the resident memory is reported by mapping; given --fonts, the font
    // database's families are counted, and the time its first listing takes reported, at once.
    void watch(QWidget* window);

    // Watches the built window, shows it and runs the event loop until its first frame, marking
    // "built" and "shown" on the way.
    int showAndRun(QWidget& window);

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    [[noreturn]] void finish();

    QWidget* window_ = nullptr;
    int depth_ = 0;
    bool painted_ = false;
    int widgetsPainted_ = 0; // paint events of the first frame, the window's own included
    bool census_ = false;
    bool memoryMap_ = false; // report the resident memory by mapping
};

} // namespace ostrevan::bench
