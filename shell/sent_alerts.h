// The alerts already sent, so that each occurrence is alerted of once, also across a restart
// of the watcher or of the session: one key a line (see reminders/alerts.h) in the private
// file $XDG_STATE_HOME/kestal/sent-alerts, never in the database. Keys of days before the
// alert window are dropped as new ones are added; the file is replaced whole under a lock
// beside it, so two watchers at once lose nothing of each other's.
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

namespace kestal {

class SentAlerts {
public:
    // The state in `folder`, the program's state folder but for tests.
    explicit SentAlerts(std::string folder);

    std::string path() const { return m_folder + "/sent-alerts"; }

    // The keys in the file; none when it is missing or cannot be read.
    std::set<std::string> read() const;

    // Adds the keys, drops those of days before `oldest`, and writes the file when that
    // changes it; the folder is made private first. Fails, saying why, when the folder cannot
    // be used or the file cannot be replaced.
    WriteResult add(const std::vector<std::string>& keys, const Date& oldest);

private:
    std::string m_folder;
};

}  // namespace kestal
