#pragma once

// A disk that is full part of the way, for the tests of failed writes: while a FileSizeLimit
// lives, no file of this process may grow past the limit, and a write past it fails with "File
// too large" instead of stopping the process. A size limit stops root too, whom access rights
// do not. The limit and the signal's handling before it are put back when it goes, also when a
// test ends early on a failed check.

#include <csignal>
#include <sys/resource.h>

namespace velmora::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : m_oldHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        if (::getrlimit(RLIMIT_FSIZE, &m_old) != 0)
            return;
        rlimit small = m_old;
        small.rlim_cur = bytes;
        m_active = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        if (m_active)
            ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // Whether the limit holds.
    bool active() const { return m_active; }

private:
    void (*m_oldHandler)(int);
    rlimit m_old{};
    bool m_active = false;
};

} // namespace velmora::testing
