// The sent-alerts state; see sent_alerts.h.
#include "shell/sent_alerts.h"

#include "core/private_files.h"

namespace kestal {
namespace {

// Keeps the set of sent alerts as a text file of newline-separated keys, which is read whole,
// merged in memory and written back whole. A watcher can take the lock with hold, call read, and
// pass lockHeld to add; otherwise add locks for itself. Using a set drops duplicates and keeps the
// file sorted.
std::set<std::string> keysOf(const std::string& text) {
    std::set<std::string> keys;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > from) {
            keys.emplace(text, from, end - from);
        }
        from = end + 1;
    }
    return keys;
}

}  // namespace

SentAlerts::SentAlerts(std::string folder) : m_folder(std::move(folder)) {}

std::set<std::string> SentAlerts::read() const {
    std::string text;
    readPrivateFile(path(), text);
    return keysOf(text);
}

FileLock SentAlerts::hold() const {
    if (!preparePrivateFolder(m_folder).empty()) {
        return {};
    }
    return FileLock::onLockFile(m_folder + "/.sent-alerts.lock", kWaitForever);
}

WriteResult SentAlerts::add(const std::vector<std::string>& keys, const Date& oldest, bool lockHeld) {
    if (const std::string problem = preparePrivateFolder(m_folder); !problem.empty()) {
        return {false, m_folder + ": " + problem};
    }
    // With lockHeld an empty lock stands in and the caller's own must outlast this call. Otherwise
    // the lock lasts until the return, so that reading, merging and writing are one step.
    const FileLock lock = lockHeld ? FileLock() : hold();
    if (!lockHeld && !lock.held()) {
        return {false, lock.error()};
    }
    const std::set<std::string> before = read();
    std::set<std::string> after = before;
    after.insert(keys.begin(), keys.end());
    // Every key starts with its date as ISO 8601 writes it, so text order is date order.
    const std::string first = isoDateText(oldest);
    // Only the date part is compared: with 2026-12-24 as the oldest day, a key of 2026-12-23 goes
    // and one of 2026-12-24 stays.
    std::erase_if(after, [&](const std::string& key) { return key.compare(0, first.size(), first) < 0; });
    if (after == before) {
        return {true, {}};
    }
    std::string text;
    for (const std::string& key : after) {
        text += key;
        text += '\n';
    }
    const WriteResult written = writePrivateFile(path(), {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    if (!written) {
        return {false, path() + ": " + written.error};
    }
    return written;
}

}  // namespace kestal
