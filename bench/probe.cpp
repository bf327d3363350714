#include "probe.h"

#include <QEvent>
#include <QFile>
#include <QMap>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <unistd.h>

namespace ostrevan::bench {

namespace {

// Memory figures of this process in KiB, as the kernel keeps them: peak and current resident set,
// and the private memory (resident pages no other process shares: the heap, written pages, and
// file pages only this process has read).
void reportMemory() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:") || line.startsWith("VmRSS:")) {
                const QList<QByteArray> parts = line.simplified().split(' ');
                std::printf("memory %s %s\n", parts.at(0).chopped(1).constData(),
                            parts.at(1).constData());
            }
        }
    }
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() >= 2 && parts.at(0).startsWith("Private_"))
            std::printf("memory %s %s\n", parts.at(0).chopped(1).constData(),
                        parts.at(1).constData());
    }
}

// The resident pages of the process by what they map (a file, the heap, anonymous memory), the
// largest first, to see where the memory goes.
void reportMemoryMap() {
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly))
        return;
    QMap<QByteArray, qint64> residentKiB;
    QByteArray mapping;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() >= 5 && parts.at(0).contains('-') && !parts.at(0).endsWith(':'))
            mapping = parts.size() >= 6 ? parts.at(5) : QByteArray("[anonymous]");
        else if (parts.at(0) == "Rss:")
            residentKiB[mapping] += parts.value(1).toLongLong();
    }
    QList<std::pair<qint64, QByteArray>> sorted;
    for (auto it = residentKiB.cbegin(); it != residentKiB.cend(); ++it)
        sorted.append({it.value(), it.key()});
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (const auto& [kib, name] : sorted)
        std::printf("map %lld %s\n", static_cast<long long>(kib), name.constData());
}

void reportCensus(const QWidget* window) {
    QMap<QByteArray, int> kinds;
    ++kinds[window->metaObject()->className()];
    for (const QWidget* widget : window->findChildren<QWidget*>())
        ++kinds[widget->metaObject()->className()];
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        std::printf("census %s %d\n", it.key().constData(), it.value());
}

} // namespace

qint64 monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void mark(const char* name) {
    std::printf("mark %s %lld\n", name, static_cast<long long>(monotonicNanoseconds()));
}

FirstPaintApplication::FirstPaintApplication(int& argc, char** argv)
    : QApplication(argc, argv), census_(argc > 1 && qstrcmp(argv[1], "--census") == 0),
      memoryMap_(argc > 1 && qstrcmp(argv[1], "--memory-map") == 0) {}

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
    _exit(0); // the measurement is taken; tearing down the window would only add noise
}

} // namespace ostrevan::bench
