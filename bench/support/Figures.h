#pragma once

// What every benchmark prints: the median and the worst of its runs, as wall
// time and as the time the main thread spent on the processor (which a busy
// machine disturbs far less).

#include <QElapsedTimer>
#include <QFile>
#include <QList>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

struct Figures {
    double median = -1;
    double worst = -1;
};

// A negative value marks a run that failed; any such run spoils the figures.
inline Figures figures(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    if (values.empty() || values.front() < 0)
        return {};
    return {values[values.size() / 2], values.back()};
}

inline double threadMicros()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

struct Samples {
    std::vector<double> wall;  // µs
    std::vector<double> cpu;   // µs
};

template <class Work>
void measure(Samples& samples, Work&& work)
{
    QElapsedTimer timer;
    const double cpuStart = threadMicros();
    timer.start();
    std::forward<Work>(work)();
    samples.wall.push_back(double(timer.nsecsElapsed()) / 1e3);
    samples.cpu.push_back(threadMicros() - cpuStart);
}

inline void report(const char* what, const Samples& samples)
{
    std::printf("%s, %zu runs:\n", what, samples.wall.size());
    for (const auto& [name, micros] : {std::pair{"wall", &samples.wall}, std::pair{"cpu", &samples.cpu}}) {
        if (micros->empty())
            continue;
        const Figures f = figures(*micros);
        std::printf("  %-5s median %9.1f µs, worst %9.1f µs\n", name, f.median, f.worst);
    }
}

// The resident memory of a process (0: this one) in MB, or -1.
inline double residentMb(qint64 pid = 0)
{
    QFile status(pid ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}
