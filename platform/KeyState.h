#pragma once

namespace velmora {

enum class LockKey { CapsLock, NumLock, ScrollLock };

// Whether a lock key's indicator is on. On X11 the keyboard's indicator state is asked; where
// the platform tells nothing (offscreen, no X display) every indicator is off. Held-down keys
// are not seen: only the lock state counts.
class KeyState {
public:
    static bool isOn(LockKey key);
};

} // namespace velmora
