// The calendar folder: one iCalendar file per event ("UID.ics"), as vdirsyncer's filesystem
// storage reads and writes it. Only regular files ending in ".ics" whose names do not start
// with a dot are items; links and anything else are left alone. Files are replaced whole
// (core/atomic_file.h), so a reader such as vdirsyncer never sees half of one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/atomic_file.h"
#include "sync/sync_state.h"

namespace kestal {

// The largest item file that is read; a larger one is reported and left alone.
constexpr size_t kMaxFolderItemBytes = 1024 * 1024;

struct FolderEntry {
    std::string href;  // the file's name in the folder
    FileStamp stamp;
};

struct FolderListing {
    bool exists = false;
    std::string error;                 // why the folder could not be listed, when it exists
    std::vector<FolderEntry> entries;  // in the order of their names
};

FolderListing listCalendarFolder(const std::string& folder);

// The bytes of one item, not through a link and at most kMaxFolderItemBytes; std::nullopt,
// with `error` set, when it cannot be read.
std::optional<std::string> readFolderItem(const std::string& folder, const std::string& href, std::string& error);

// A regular file read whole, not through a link, at most maxBytes, and with ownOnly only a file
// of the user's own; std::nullopt, with `error` set, otherwise.
std::optional<std::string> readRegularFile(const std::string& path, size_t maxBytes, bool ownOnly, std::string& error);

WriteResult writeFolderItem(const std::string& folder, const std::string& href, std::string_view bytes);

// Removes the item; an item already gone counts as removed.
bool removeFolderItem(const std::string& folder, const std::string& href, std::string& error);

// The UID of the item's VEVENT: the value of its UID property, unfolded and unescaped.
// std::nullopt when the text has no VEVENT with a UID, or VEVENTs of different UIDs (which is
// no item of a calendar folder).
std::optional<std::string> itemUid(std::string_view text);

}  // namespace kestal
