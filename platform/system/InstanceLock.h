// Single-instance lock: one lock file per name in the user's runtime folder,
// held with flock. The kernel frees it when the process dies, so a crashed
// program never blocks the next start.
#pragma once

#include <string>

class cInstanceLock {
public:
    cInstanceLock() = default;
    ~cInstanceLock();
    cInstanceLock(const cInstanceLock&) = delete;
    cInstanceLock& operator=(const cInstanceLock&) = delete;

    // nameUtf8 is the lock's name ("エディター", "ゲーム"). False when another
    // process holds it or the lock file cannot be made.
    bool Acquire(const std::string& nameUtf8);
    void Release();
    bool IsHeld() const { return m_nFd >= 0; }

    // The folder lock files live in ($XDG_RUNTIME_DIR, else /tmp/zembrintokal-<uid>).
    static std::string RuntimeFolder();

private:
    int m_nFd = -1;
};
