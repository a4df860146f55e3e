// Advisory locks between Kestal processes. Every process that loads, changes and saves an event
// file holds its lock from the load to the end of the save, so that two of them never both
// read the same file and each save over the other's change. The lock is flock() on a lock file
// beside the file (".NAME.lock" in the folder of the file the name leads to, through symbolic
// links): the kernel drops it when the process ends, however it ends, so a killed process never
// leaves a stale lock. The lock file itself stays: removing it would let a third process lock a
// new file while a second one still holds the old.
//
// A lock path that is there but is no lock file of the user's own (a folder, a FIFO, a symbolic
// link, another user's file, a file the user cannot open) cannot lock anything: the lock is then
// refused, which its callers treat as busy, never as a lock to go on without.
//
//   FileLock lock = FileLock::forDatabase("/home/a/events.CAL", kDatabaseLockWait);
//   if (lock.busy()) { ...another process holds it, or it cannot be held: change nothing... }
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace kestal {

// How long a process waits for another one's load-change-save to end before it gives up.
constexpr std::chrono::milliseconds kDatabaseLockWait{5000};
// Waiting without a limit, for locks that are only ever held for a moment.
constexpr std::chrono::milliseconds kWaitForever{-1};

class FileLock {
public:
    enum class State { None, Held, Busy, Refused, Failed };

    FileLock() = default;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // The exclusive lock of the lock file at lockPath (created when missing), waiting at most
    // `wait` for another process to release it.
    static FileLock onLockFile(const std::string& lockPath, std::chrono::milliseconds wait);
    // The lock of the event file at path (see above).
    static FileLock forDatabase(const std::string& path, std::chrono::milliseconds wait);

    bool held() const { return m_state == State::Held; }
    // Another process held the lock for the whole wait, or the lock path is no lock file of the
    // user's own (error() then says which path and why): either way nothing may change.
    bool busy() const { return m_state == State::Busy || m_state == State::Refused; }
    // The lock file is missing and could not be made (a read-only folder, for one): error() says
    // why. A save into that folder cannot happen either, and says so itself.
    bool failed() const { return m_state == State::Failed; }
    // What to tell the user of a busy lock of the event file at path.
    std::string busyText(const std::string& path) const;
    const std::string& error() const { return m_error; }

    // Lets the lock go now rather than at the end of the object's life.
    void release();

private:
    int m_fd = -1;
    State m_state = State::None;
    std::string m_error;
};

// ".NAME" and the suffix beside the file the path leads to: the files that belong to one
// database ("/home/a/.events.CAL.lock" for /home/a/events.CAL).
std::string besideDatabase(const std::string& path, std::string_view suffix);

// ".NAME.lock" beside the file the path leads to.
std::string databaseLockPath(const std::string& path);

// The state of the database's last sync with a calendar folder (sync/sync_state.h) is
// ".NAME.sync"; the main window forgets it when it saves over a file another program changed.
constexpr std::string_view kSyncStateSuffix = ".sync";

// The text that says another process holds the file.
std::string fileBusyText(const std::string& path);

}  // namespace kestal
