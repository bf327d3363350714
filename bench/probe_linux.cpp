// The memory of a start-up variant and its clock, as Linux keeps them.
#include "probe.h"

#include <QFile>
#include <QMap>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace ostrevan::bench {

qint64 monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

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

} // namespace ostrevan::bench
