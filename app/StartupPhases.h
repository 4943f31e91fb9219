#pragma once

#include <QtGlobal>

#include <vector>

namespace velmora {

// The moments of start-up, marked where each step ends, so that the start-up benchmark can say
// where the time before the first frame goes. Nothing is kept unless timing was started: a
// mark costs one test of a flag in an ordinary run.
namespace StartupPhases {

struct Phase {
    const char *name; // a string literal: the step that has just ended
    qint64 nsecs;     // since start()
};

// Starts the clock and forgets earlier marks.
void start();
bool isTiming();
// The step named has just ended.
void mark(const char *name);
const std::vector<Phase> &phases();

} // namespace StartupPhases

} // namespace velmora
