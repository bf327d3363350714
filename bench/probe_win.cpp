// The memory, processor time and clock of a start-up variant, as Windows keeps them. Under Wine
// these are the figures of the Linux process that runs the program, Wine's own libraries included.
#include "probe.h"

#include <cstdio>
#include <windows.h>

#include <psapi.h> // after windows.h, whose types it uses

namespace ostrevan::bench {

qint64 monotonicNanoseconds() {
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return qint64(now.QuadPart / frequency) * 1'000'000'000 +
           qint64(now.QuadPart % frequency) * 1'000'000'000 / frequency;
}

// The peak and present working set and the committed private memory, in KiB; the processor time
// (user and kernel) until now, in milliseconds.
void reportMemory() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(GetCurrentProcess(),
                             reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                             sizeof counters)) {
        std::printf("memory VmHWM %llu\n", counters.PeakWorkingSetSize / 1024ull);
        std::printf("memory VmRSS %llu\n", counters.WorkingSetSize / 1024ull);
        std::printf("memory PrivateUsage %llu\n", counters.PrivateUsage / 1024ull);
    }
    FILETIME created, ended, kernel, user;
    if (GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) {
        const auto ticks = [](const FILETIME& time) {
            return (ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime; // 100 ns each
        };
        std::printf("cpu %.1f\n", double(ticks(kernel) + ticks(user)) / 10'000.0);
    }
}

// Windows keeps no per-mapping figures that match Linux's; nothing to report.
void reportMemoryMap() {}

} // namespace ostrevan::bench
