#pragma once
// The single-instance rule: every running copy of the player holds a shared
// lock on byte 0 of one lock file per user; the copy whose main window exists
// also holds byte 1; byte 2 is a short exclusive guard around test-and-take,
// so that two copies starting at once cannot both find themselves alone.
// The kernel drops the locks of a process that dies, so nothing stale is
// left behind, and the holder of byte 1 is found by its process id.
//
// The file is $XDG_RUNTIME_DIR/tactics-player-instance.lock, else
// /tmp/tactics-player-<uid>.lock; GAME_INSTANCE_LOCK names another file
// (tests). The locks are per process: two objects of one process never see
// each other. One descriptor is kept open for the whole run:
// closing any descriptor of the file would drop the process's locks.

#include <cstdint>
#include <string>

namespace platform {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the instance lock. otherRunning tells whether another copy held
    // it already (the lock is taken either way, as a named mutex is opened).
    // False when the lock file cannot be opened or locked.
    bool Create(bool& otherRunning);
    // The process id of the copy whose main window exists (not this one), 0
    // when there is none.
    int32_t WindowOwner() const;
    // Ends that copy (SIGKILL through a pidfd) and waits for it at most
    // timeoutMs. True when it ended, or was gone already, or no longer holds
    // the window (then its id may belong to another process by now, and
    // nothing is signalled); false when it may not be signalled.
    bool TerminateWindowOwner(int32_t pid, int32_t timeoutMs);
    // Byte 1, from the main window's creation to its destruction.
    void MarkWindowCreated();
    void MarkWindowDestroyed();
    void Release();

    static std::string DefaultPath();

private:
    int m_fd = -1;
};

}  // namespace platform
