// The recovery file; see recovery.h.
#include "shell/recovery.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <cinttypes>
#include <vector>

#include "core/event_file.h"
#include "core/private_files.h"
#include "core/fingerprint.h"
#include "shell/profile.h"

namespace kestal {
namespace {

// A short, stable name for a full path.
std::string pathHash(const std::string& text) { return fingerprintHex(fingerprint(text)); }

// Cuts by length without looking at the ending, so the path must end in ".recovery":
// "events.CAL.9c3e5a0b1d2f4e6a.recovery" gives "events.CAL.9c3e5a0b1d2f4e6a.origin".
std::string originPath(const std::string& recoveryPath) {
    return recoveryPath.substr(0, recoveryPath.size() - std::string_view(".recovery").size()) + ".origin";
}

// One line of six numbers, in the order in which readOrigin scans them; change both together.
std::string originText(const FileIdentity& id) {
    // The longest line is one digit, five numbers of 20 characters, five spaces, the newline and
    // the closing zero: 108 bytes.
    char text[160];
    std::snprintf(text, sizeof text, "%d %" PRIu64 " %" PRIu64 " %" PRId64 " %" PRId64 " %" PRId64 "\n",
                  id.exists ? 1 : 0, static_cast<uint64_t>(id.device), static_cast<uint64_t>(id.inode), id.size,
                  id.modifiedSeconds, id.modifiedNanoseconds);
    return text;
}

// The identity kept beside the recovery file; one that is missing or unreadable is no file.
FileIdentity readOrigin(const std::string& recoveryPath) {
    std::string text;
    FileIdentity id;
    if (!readWholeFile(originPath(recoveryPath), text)) {
        return id;
    }
    int exists = 0;
    uint64_t device = 0, inode = 0;
    if (std::sscanf(text.c_str(), "%d %" SCNu64 " %" SCNu64 " %" SCNd64 " %" SCNd64 " %" SCNd64, &exists, &device,
                    &inode, &id.size, &id.modifiedSeconds, &id.modifiedNanoseconds) != 6) {
        // A scan that stops early may have filled some fields of id already, so a fresh identity
        // is returned instead of a half-read one.
        return {};
    }
    id.exists = exists == 1;
    id.device = static_cast<dev_t>(device);
    id.inode = static_cast<ino_t>(inode);
    return id;
}

// The folders a recovery file may be in, in their order.
std::vector<std::string> recoveryFolders() {
    // The order matters to both sides: writeRecoveryFile stops at the first folder that takes the
    // files, and findRecoveryFile at the first that holds one.
    std::vector<std::string> folders{recoveryFolder()};
    if (std::string fallback = fallbackRecoveryFolder(); !fallback.empty()) {
        folders.push_back(std::move(fallback));
    }
    return folders;
}

// The recovery file of the database in the first private folder that holds one; empty for none.
std::string findRecoveryFile(const std::string& databasePath) {
    for (const std::string& folder : recoveryFolders()) {
        // A folder that fails the check is passed over before anything in it is looked at.
        if (!privateFolderProblem(folder).empty()) {
            continue;
        }
        const std::string path = recoveryFilePath(databasePath, folder);
        struct stat info {};
        // lstat() does not follow links, so a link under the recovery file's name is not taken for
        // one.
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            return path;
        }
    }
    return {};
}

// Errors are dropped: a missing identity file is normal here, and a recovery file that could not
// be removed is simply found and offered again at the next start.
void removeRecoveryFile(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::filesystem::remove(originPath(path), ignored);
}

}  // namespace

std::string fallbackRecoveryFolder() {
    // A relative value is treated like an unset one, since it would name a different folder for
    // each current folder.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
        return std::string(runtime) + "/kestal";
    }
    return {};
}

std::string recoveryFolder() {
    return stateFolder();
}

std::string recoveryFilePath(const std::string& databasePath, const std::string& folder) {
    std::error_code ignored;
    // Made absolute and normalized before hashing, so "./events.CAL" and "events.CAL" from one
    // folder share a recovery file. The step works on the text alone: a database reached through a
    // link hashes by the link's path.
    const std::filesystem::path full = std::filesystem::absolute(databasePath, ignored).lexically_normal();
    return folder + "/" + full.filename().string() + "." + pathHash(full.string()) + ".recovery";
}

std::string recoveryFilePath(const std::string& databasePath) {
    return recoveryFilePath(databasePath, recoveryFolder());
}

// Encodes the table once and tries each folder in turn, gathering one reason for each that fails.
// The state is only read, so the changes still count as unsaved afterwards.
WriteResult writeRecoveryFile(const AppState& state) {
    const std::vector<uint8_t> bytes = encodeEventFile(state.database, kCurrentFileVersion);
    const std::string origin = originText(state.fileOnDisk);
    std::string why;
    for (const std::string& folder : recoveryFolders()) {
        if (std::string problem = preparePrivateFolder(folder); !problem.empty()) {
            why += (why.empty() ? "" : "; ") + problem;
            continue;
        }
        const std::string path = recoveryFilePath(state.settings.dataLocation, folder);
        // The identity is written before the recovery file, because only the latter makes
        // findRecoveryFile report anything. A failure between the two leaves no new recovery file
        // without its identity.
        WriteResult written = writePrivateFile(
            originPath(path), std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(origin.data()), origin.size()));
        if (written) {
            written = writePrivateFile(path, bytes);
        }
        if (written) {
            return written;
        }
        why += (why.empty() ? "" : "; ") + ("\"" + path + "\" cannot be written: " + written.error);
    }
    return {false, why};
}

BoxDescription describeRecoveryOffer(const std::string& databasePath, const std::string& recoveryPath,
                                     bool databaseChanged) {
    const std::string kept =
        "Kestal was ended while \"" + databasePath + "\" had unsaved changes; they were kept in a recovery file.\n\n";
    return {databaseChanged
                ? kept +
                      "Another program has changed the event file since then. Open the recovered events as unsaved "
                      "changes (Yes): the event file keeps that program's change until you save, and the first "
                      "save asks before it replaces it. Or discard the recovered events (No)?"
                : kept +
                      "Open the recovered events (Yes), or discard them (No)? The event file itself has not been "
                      "changed.",
            std::string(kFixedBoxCaption),
            {MessageIcon::Question, MessageButtons::YesNo, 1, false, 0},
            0,
            recoveryPath};
}

// Finds the file, asks, loads it into a table of its own and only then replaces the one in state.
// It relies on loadedFrom and fileOnDisk being set by the start-up before this call.
bool offerRecovery(AppState& state, MessageDisplay& user) {
    const std::string path = findRecoveryFile(state.settings.dataLocation);
    if (path.empty()) {
        return false;
    }
    const FileIdentity origin = readOrigin(path);
    // Without a readable identity file, origin is "no file", which differs from any database the
    // start-up did find; the offer then gives the more careful wording.
    const bool changed = origin != state.loadedFrom;
    // Every answer other than Yes discards the recovered events for good.
    if (user.showBox(describeRecoveryOffer(state.settings.dataLocation, path, changed)) != Answer::Yes) {
        removeRecoveryFile(path);
        return false;
    }
    // Loading into a separate table leaves state.database untouched when the recovery file turns
    // out to be unreadable.
    auto recovered = newZeroedTable<EventDatabase>();
    SilentReporter quiet;
    if (loadEventFileDetailed(path, *recovered, quiet, OpenMode::ReadOnly).result < 0) {
        // The file stays in place, so the next start on this database offers it again.
        user.showBox(describeError("The recovery file \"" + path + "\" does not load; it is left where it is."));
        return false;
    }
    state.database = *recovered;
    // The recovered table differs from what the database file holds, so it has to count as
    // unsaved.
    state.unsavedChanges = true;
    // An unchanged database keeps the identity already in state; only a changed one gets the older
    // identity back.
    if (changed) {
        state.fileOnDisk = origin;
    }
    removeRecoveryFile(path);
    return true;
}

}  // namespace kestal
