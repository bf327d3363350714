// Starts each start-up variant as a fresh process many times, taking turns so that a slow spell
// of the machine hits every variant alike, and reports the time from the start of the process to
// its first painted frame together with its peak resident memory.
//
//   bench_launch [--runs N] [--warmup N] [--census] --variant LABEL DIR BINARY ...
//
// Output, one record a line, fields separated by tabs:
//   startup LABEL MEDIAN_MS WORST_MS PEAK_RSS_MEDIAN_MIB PEAK_RSS_WORST_MIB RUNS CPU_MEDIAN_MS
//           CPU_WORST_MS PRIVATE_MEDIAN_MIB PRIVATE_WORST_MIB
// where CPU is the processor time (user and system) the process used until its first frame; on a
// busy machine it varies less than the time on the clock. PRIVATE is the memory of the process
// that no other process shares (its own heap and written pages) at its first frame, as the
// variant reports it; 0 when it does not.
//   phase LABEL NAME MEDIAN_MS        (each moment the variant marks, from the process start)
//   census LABEL CLASS COUNT          (with --census: the window's widgets by kind)
#include "stats.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using ostrevan::bench::summarise;

namespace {

struct Variant {
    std::string label;
    std::string dir;
    std::string binary;
    std::vector<double> startupMs;
    std::vector<double> peakMiB;
    std::vector<double> cpuMs;
    std::vector<double> privateMiB;
    std::map<std::string, std::vector<double>> phasesMs;
    std::vector<std::string> phaseOrder;
    std::map<std::string, int> census;
};

struct Run {
    long long startNs = 0;
    std::string output;
    long peakKiB = 0;
    double cpuMs = 0;
    int status = 0;
};

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "bench_launch: %s\n", message.c_str());
    std::exit(2);
}

[[noreturn]] void runChild(const Variant& variant, int writeEnd, bool census) {
    if (chdir(variant.dir.c_str()) != 0)
        _exit(126);
    dup2(writeEnd, STDOUT_FILENO);
    std::vector<char*> arguments{const_cast<char*>(variant.binary.c_str())};
    if (census)
        arguments.push_back(const_cast<char*>("--census"));
    arguments.push_back(nullptr);
    execv(variant.binary.c_str(), arguments.data());
    _exit(127);
}

// Reads what the child writes until it closes its end; a child that never paints is killed.
std::string readAll(int readEnd, pid_t child) {
    std::string output;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        pollfd watch{readEnd, POLLIN, 0};
        if (poll(&watch, 1, 1000) < 0 && errno != EINTR)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            break;
        }
        if (!(watch.revents & (POLLIN | POLLHUP)))
            continue;
        const ssize_t count = read(readEnd, buffer, sizeof buffer);
        if (count <= 0)
            break;
        output.append(buffer, std::size_t(count));
    }
    return output;
}

Run runOnce(const Variant& variant, bool census) {
    int ends[2];
    if (pipe(ends) != 0)
        fail("no pipe");
    Run run;
    run.startNs = monotonicNanoseconds();
    const pid_t child = fork();
    if (child < 0)
        fail("no fork");
    if (child == 0) {
        close(ends[0]);
        runChild(variant, ends[1], census);
    }
    close(ends[1]);
    run.output = readAll(ends[0], child);
    close(ends[0]);
    rusage usage{};
    wait4(child, &run.status, 0, &usage);
    run.peakKiB = usage.ru_maxrss;
    const auto milliseconds = [](const timeval& time) {
        return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3;
    };
    run.cpuMs = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    return run;
}

void record(Variant& variant, const Run& run) {
    std::istringstream lines(run.output);
    std::string kind, name;
    std::optional<double> painted;
    std::optional<double> privateMiB;
    while (lines >> kind >> name) {
        long long value = 0;
        lines >> value;
        if (kind == "mark") {
            const double ms = double(value - run.startNs) / 1e6;
            if (!variant.phasesMs.count(name))
                variant.phaseOrder.push_back(name);
            variant.phasesMs[name].push_back(ms);
            if (name == "painted")
                painted = ms;
        } else if (kind == "census") {
            variant.census[name] = int(value);
        } else if (kind == "memory" && name == "Private_Dirty") {
            privateMiB = double(value) / 1024.0;
        }
    }
    if (!painted)
        fail(variant.label + " ended without painting (status " + std::to_string(run.status) + ")");
    variant.startupMs.push_back(*painted);
    variant.peakMiB.push_back(double(run.peakKiB) / 1024.0);
    variant.cpuMs.push_back(run.cpuMs);
    variant.privateMiB.push_back(privateMiB.value_or(0));
}

void report(const Variant& variant) {
    const auto startup = summarise(variant.startupMs);
    const auto peak = summarise(variant.peakMiB);
    const auto cpu = summarise(variant.cpuMs);
    const auto own = summarise(variant.privateMiB);
    std::printf("startup\t%s\t%.2f\t%.2f\t%.2f\t%.2f\t%zu\t%.2f\t%.2f\t%.2f\t%.2f\n",
                variant.label.c_str(), startup.median, startup.worst, peak.median, peak.worst,
                variant.startupMs.size(), cpu.median, cpu.worst, own.median, own.worst);
    for (const std::string& name : variant.phaseOrder)
        std::printf("phase\t%s\t%s\t%.2f\n", variant.label.c_str(), name.c_str(),
                    summarise(variant.phasesMs.at(name)).median);
    for (const auto& [kind, count] : variant.census)
        std::printf("census\t%s\t%s\t%d\n", variant.label.c_str(), kind.c_str(), count);
}

} // namespace

int main(int argc, char** argv) {
    int runs = 25;
    int warmup = 3;
    bool census = false;
    std::vector<Variant> variants;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (argument == "--warmup" && i + 1 < argc)
            warmup = std::atoi(argv[++i]);
        else if (argument == "--census")
            census = true;
        else if (argument == "--variant" && i + 3 < argc) {
            variants.push_back({argv[i + 1], argv[i + 2], argv[i + 3], {}, {}, {}, {}, {}, {}, {}});
            i += 3;
        } else
            fail("unknown argument " + argument);
    }
    if (variants.empty())
        fail("no --variant given");
    if (census)
        runs = 1, warmup = 0;
    for (int round = 0; round < warmup + runs; ++round) {
        for (Variant& variant : variants) {
            const Run run = runOnce(variant, census);
            if (round >= warmup)
                record(variant, run);
        }
    }
    for (const Variant& variant : variants)
        report(variant);
    return 0;
}
