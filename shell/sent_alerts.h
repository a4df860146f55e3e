// The alerts already sent, so that each occurrence is alerted of once, also across a restart
// of the watcher or of the session: one key a line (see reminders/alerts.h) in the private
// file $XDG_STATE_HOME/kestal/sent-alerts, never in the database. Keys of days before the
// alert window are dropped as new ones are added; the file is replaced whole under a lock
// beside it, so two watchers at once lose nothing of each other's and send nothing twice.
//
//   SentAlerts sent(stateFolder());  // shell/profile.h
//   sent.read();                                   // {"2026-12-25 09:00 Team stand-up"}
//   sent.add({"2026-12-25 14:00 Review"}, {24, 12, 2026});
#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/atomic_file.h"
#include "core/dates.h"
#include "core/file_lock.h"

namespace kestal {

class SentAlerts {
public:
    // The state in `folder`, the program's state folder but for tests.
    explicit SentAlerts(std::string folder);

    std::string path() const { return m_folder + "/sent-alerts"; }

    // The keys in the file; none when it is missing or cannot be read.
    std::set<std::string> read() const;

    // The state's lock (".sent-alerts.lock" in the folder, made private first), for a watcher
    // to hold from reading the keys to adding those it sent, so that two watchers at once
    // never send the same alert. Failed when the folder cannot be used.
    FileLock hold() const;

    // Adds the keys, drops those of days before `oldest`, and writes the file when that
    // changes it; the folder is made private first. Fails, saying why, when the folder cannot
    // be used or the file cannot be replaced. Takes the lock unless the caller holds it.
    WriteResult add(const std::vector<std::string>& keys, const Date& oldest, bool lockHeld = false);

private:
    std::string m_folder;
};

}  // namespace kestal
