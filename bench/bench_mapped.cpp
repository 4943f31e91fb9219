// Time from starting a program to its window being mapped on the X server, for two programs in
// turn (A B A B ...), each run a new process: what the author waits for, including the loading
// of the libraries. The first top-level window mapped after the start counts; with no window
// manager that is the program's own window. Each program is ended (SIGTERM) once it is mapped.
//
//   bench_mapped RUNS PROGRAM_A [ARG]... -- PROGRAM_B [ARG]...
//
// Prints each program's median and the median of the ratios A/B taken run by run, so that a
// drift of the machine's speed between runs cancels out. bench/mapped_startup.sh runs it on a
// virtual X server against the plain window of bench_startup --plain-window.

#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Starts the program and waits for the first top-level window mapped after it; the seconds
// taken, or a negative number when none came within the time allowed.
double timeToMap(Display *display, char **program) {
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True); // drops what came before this start
    const double started = monotonicSeconds();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(program[0], program);
        std::perror(program[0]);
        _exit(127);
    }
    if (pid < 0)
        return -1;
    double mapped = -1;
    const double giveUp = started + 20;
    while (mapped < 0 && monotonicSeconds() < giveUp) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == root &&
                !event.xmap.override_redirect) {
                mapped = monotonicSeconds() - started;
                break;
            }
        }
        if (mapped >= 0)
            break;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 100);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "bench_mapped: %s ended before it mapped a window\n", program[0]);
            return -1;
        }
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return mapped;
}

} // namespace

int main(int argc, char **argv) {
    int split = 0;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            split = i;
    }
    const int runs = argc > 1 ? std::atoi(argv[1]) : 0;
    if (runs < 1 || split < 3 || split == argc - 1) {
        std::fprintf(stderr, "usage: bench_mapped RUNS PROGRAM_A [ARG]... -- PROGRAM_B [ARG]...\n");
        return 2;
    }
    argv[split] = nullptr;
    char **programA = argv + 2;
    char **programB = argv + split + 1;
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_mapped: cannot open the display\n");
        return 2;
    }
    std::vector<double> a, b, ratios;
    // One start of each first, not counted: the files come into the page cache.
    timeToMap(display, programA);
    timeToMap(display, programB);
    for (int i = 0; i < runs; ++i) {
        const double timeA = timeToMap(display, programA);
        const double timeB = timeToMap(display, programB);
        if (timeA < 0 || timeB < 0) {
            XCloseDisplay(display);
            return 1;
        }
        a.push_back(timeA);
        b.push_back(timeB);
        ratios.push_back(timeA / timeB);
    }
    XCloseDisplay(display);
    std::printf("window mapped, median of %d starts each\n", runs);
    std::printf("  A %8.1f ms  %s\n", median(a) * 1e3, programA[0]);
    std::printf("  B %8.1f ms  %s\n", median(b) * 1e3, programB[0]);
    std::printf("  ratio A/B: %.2f x (median of the runs' ratios; min %.2f, max %.2f)\n",
                median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    return 0;
}
