// The event file: the whole database on disk. Versions 7 to 10 are read; version 10 (the
// current format) and version 8 (the older DOS product's format) are written.
//
// Version 10, in file order: 'U', the byte 10, the event count as "%d|", the 174-byte
// records, 'U', the 35-byte owner, the 60-byte description, 'U', the program count as "%d|",
// one 7440-byte block per program (the 248-byte record and filler), 'U'. Version 8 has
// 86-byte records and ends after the description with 'U'. Version 9 is version 10 with
// 232-byte records; version 7 is 'U', 7, the count, DOS records and 'U'.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/atomic_file.h"
#include "core/report.h"
#include "core/tables.h"

namespace kestal {

// The negative load results. A successful load returns the number of events loaded.
enum LoadResult : int16_t {
    kLoadCannotOpen = -1,      // the file cannot be opened for reading and updating
    kLoadOldVersion = -2,      // version 7 or lower; a version-7 file is still read
    kLoadMissingMarker = -3,   // a section marker, a count or a record is missing or damaged
    kLoadNewerVersion = -4,    // a version above 10; nothing is read
};

constexpr std::string_view kLoadErrorMessage = "Error Loading Records(CAL)!";

constexpr int kCurrentFileVersion = 10;
constexpr int kDosFileVersion = 8;
constexpr int kProgramBlockSize = 7440;  // the 248-byte record and 7192 filler bytes

// Reads the file into the database: events, programs, owner and description. Whatever was
// read before a failure stays in the tables. On a negative result the load error message
// goes to the reporter. A count above a table's size reads the table full and gives -3.
int16_t loadEventFile(const std::string& path, EventDatabase& database, Reporter& reporter);

// The same from bytes already in memory, without the report.
int16_t decodeEventFile(std::span<const uint8_t> bytes, EventDatabase& database);

// The bytes of the database as a file of the version (10, or 8 for any other value).
std::vector<uint8_t> encodeEventFile(const EventDatabase& database, int version);

// Writes the database to the file, whole or not at all.
WriteResult saveDatabase(const std::string& path, const EventDatabase& database, int version);

}  // namespace kestal
