/*
 * Keeps start-up marks in one static clock shared by the functions here; start() must come first,
 * since mark() drops whatever arrives before it.
 */
#include "app/StartupPhases.h"

#include <QElapsedTimer>

namespace velmora::StartupPhases {

namespace {

struct Clock {
    bool timing = false;
    QElapsedTimer timer;
    std::vector<Phase> phases;
};

Clock &clock() {
    static Clock clock;
    return clock;
}

} // namespace

void start() {
    Clock &c = clock();
    c.phases.clear();
    // Room for 32 marks up front, so that growing the list does not disturb the times measured.
    c.phases.reserve(32);
    c.timing = true;
    c.timer.start();
}

bool isTiming() {
    return clock().timing;
}

void mark(const char *name) {
    Clock &c = clock();
    if (c.timing)
        c.phases.push_back({name, c.timer.nsecsElapsed()});
}

const std::vector<Phase> &phases() {
    return clock().phases;
}

} // namespace velmora::StartupPhases
