// Preloaded into the program by the command-line tests (LD_PRELOAD) to stop a run at a chosen
// point of putting its files in place, as a kill or a second run would meet it:
//   VELMORA_TEST_KILL_AT_SYNC=1      killed at the wait for the disk: every file staged, none
//                                    in place, the journal not yet marked "placing"
//   VELMORA_TEST_KILL_AT_RENAME=N    killed after N of its temporary files were put in place
//   VELMORA_TEST_PAUSE_AT_RENAME=1   stopped (SIGSTOP) before the first one, until continued
// Only the renames of the program's own temporary files (".velmora-" in the name) count.
#include <dlfcn.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

int renamesDone = 0;
bool paused = false;

long setting(const char *name) {
    const char *value = std::getenv(name);
    return value ? std::strtol(value, nullptr, 10) : -1;
}

} // namespace

extern "C" int rename(const char *from, const char *to) {
    using Rename = int (*)(const char *, const char *);
    static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    if (std::strstr(from, ".velmora-")) {
        if (!paused && setting("VELMORA_TEST_PAUSE_AT_RENAME") == 1) {
            paused = true;
            std::raise(SIGSTOP);
        }
        const long killAt = setting("VELMORA_TEST_KILL_AT_RENAME");
        if (killAt >= 0 && renamesDone >= killAt)
            std::raise(SIGKILL);
        ++renamesDone;
    }
    return real(from, to);
}

extern "C" int syncfs(int fd) {
    using SyncFs = int (*)(int);
    static const auto real = reinterpret_cast<SyncFs>(dlsym(RTLD_NEXT, "syncfs"));
    if (setting("VELMORA_TEST_KILL_AT_SYNC") == 1)
        std::raise(SIGKILL);
    return real(fd);
}
