#include "probe.h"

#include <QEvent>
#include <QFontDatabase>
#include <QMap>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace ostrevan::bench {

namespace {

void reportCensus(const QWidget* window) {
    QMap<QByteArray, int> kinds;
    ++kinds[window->metaObject()->className()];
    for (const QWidget* widget : window->findChildren<QWidget*>())
        ++kinds[widget->metaObject()->className()];
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        std::printf("census %s %d\n", it.key().constData(), it.value());
}

// How many families the font database lists, and how long its first listing takes: on Windows it
// asks the system for every installed face, on Linux fontconfig.
void reportFontListing() {
    const qint64 start = monotonicNanoseconds();
    const qsizetype families = QFontDatabase::families().size();
    const qint64 end = monotonicNanoseconds();
    std::printf("fonts families %lld\n", static_cast<long long>(families));
    std::printf("fonts listing-ms %.1f\n", double(end - start) / 1e6);
}

} // namespace

void mark(const char* name) {
    std::printf("mark %s %lld\n", name, static_cast<long long>(monotonicNanoseconds()));
}

FirstPaintApplication::FirstPaintApplication(int& argc, char** argv)
    : QApplication(argc, argv), census_(argc > 1 && qstrcmp(argv[1], "--census") == 0),
      memoryMap_(argc > 1 && qstrcmp(argv[1], "--memory-map") == 0) {
    if (argc > 1 && qstrcmp(argv[1], "--fonts") == 0)
        reportFontListing();
}

void FirstPaintApplication::watch(QWidget* window) {
    window_ = window;
}

int FirstPaintApplication::showAndRun(QWidget& window) {
    watch(&window);
    mark("built");
    window.show();
    mark("shown");
    return exec();
}

// The first frame is painted inside the handling of one window-system event (an expose, or an
// update request): the top-level window receives its paint event first, then its children, then
// the backing store is flushed. So the run ends when the outermost event that carried the
// window's first paint event returns.
bool FirstPaintApplication::notify(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::Paint && receiver->isWidgetType()) {
        painted_ = painted_ || receiver == window_;
        widgetsPainted_ += painted_ ? 1 : 0;
    }
    ++depth_;
    const bool handled = QApplication::notify(receiver, event);
    --depth_;
    if (painted_ && depth_ == 0)
        finish();
    return handled;
}

void FirstPaintApplication::finish() {
    mark("painted");
    reportMemory();
    if (census_) {
        std::printf("census painted-widgets %d\n", widgetsPainted_);
        reportCensus(window_);
    }
    if (memoryMap_)
        reportMemoryMap();
    std::fflush(stdout);
    std::_Exit(0); // the measurement is taken; tearing down the window would only add noise
}

} // namespace ostrevan::bench
