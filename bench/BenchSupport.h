#pragma once

// Small tools the benchmarks share: a timer, the median of runs, the process's peak memory,
// a file's sync to disk and running a step in a child process so that its peak memory is its own.

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace velmora::bench {

// Peak resident memory of this process in KiB (VmHWM), or -1 where the system does not say.
inline long peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Writes what the file buffers to the disk, as a safe save does before it renames its file.
inline bool syncToDisk(QFile &file) {
    if (!file.flush())
        return false;
#if defined(Q_OS_LINUX)
    return ::fdatasync(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

inline double seconds(const std::function<void()> &step) {
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e9;
}

inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Runs work in a forked child; what it writes into the pipe comes back as the result.
template <class Result> Result inChild(const std::function<Result()> &work) {
    int fds[2];
    if (pipe(fds) != 0)
        return Result{};
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const Result result = work();
        const ssize_t written = write(fds[1], &result, sizeof result);
        (void)written;
        std::fflush(stdout);
        _exit(0);
    }
    close(fds[1]);
    Result result{};
    const ssize_t got = read(fds[0], &result, sizeof result);
    (void)got;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return result;
}

// Runs work in a forked child and waits for it; the child prints its own figures.
inline void inChild(const std::function<void()> &work) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        work();
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

} // namespace velmora::bench
