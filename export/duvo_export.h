// The export for the older DOS product: the event table and the database's owner and
// description as a version-8 event file (86-byte records; no scheduled programs, end times,
// intervals or custom type names). An export is not a save: the current file name and the
// unsaved-changes state stay as they were, and the tables in memory are not touched.
#pragma once

#include <string>

#include "core/atomic_file.h"
#include "core/tables.h"

namespace kestal {

constexpr std::string_view kDefaultDuvoFileName = "DUVO.CAL";

// Writes the file whole, replacing any file of that name, also the current event file itself.
WriteResult exportDuvoFile(const std::string& path, const EventDatabase& database);

}  // namespace kestal
