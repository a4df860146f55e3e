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
    kLoadCannotOpen = -1,     // the file cannot be opened for reading and updating
    kLoadOldVersion = -2,     // version 7 or lower; a version-7 file is still read
    kLoadMissingMarker = -3,  // a section marker, a count or a record is missing or damaged
    kLoadNewerVersion = -4,   // a version above 10; nothing is read
};

constexpr std::string_view kLoadErrorMessage = "Error Loading Records(CAL)!";

constexpr int kCurrentFileVersion = 10;
constexpr int kDosFileVersion = 8;
constexpr int kProgramBlockSize = 7440;  // the 248-byte record and 7192 filler bytes

// The largest file the format holds: a full table of version-9 records (the largest) and a
// full program table. A load reads no more than one byte beyond it.
constexpr size_t kMaxEventFileSize = 2 + 4 + kMaxEvents * kVersion9EventRecordSize + 1 + kOwnerWidth +
                                     kInfoDescriptionWidth + 1 + 3 + kMaxPrograms * kProgramBlockSize + 1;

// How a load opens the file. The program opens its database for reading and writing, as it
// always has (a read-only file does not load); commands that only read may open it read-only.
enum class OpenMode { ReadWrite, ReadOnly };

// A load's result and what the user is told about it.
struct LoadDetails {
    int16_t result = 0;
    // Why the load failed, or what it found that it did not read; empty when the load was whole.
    // "it is cut short at byte 2000", "Permission denied", "it is not a Kestal event file".
    std::string problem;
    int64_t trailingBytes = 0;  // bytes after the file's final marker, which were not read
    FileIdentity identity;      // the file as it was read
    int version = 0;            // the file's version byte, when it has one (10 is the current format)

    // The tables hold the file as it is: saving them back loses nothing.
    bool whole() const { return result >= 0 && trailingBytes == 0; }
};

// Reads the file into the database: events, programs, owner and description. Whatever was
// read before a failure stays in the tables. On a negative result the load error message,
// with the file's name and the problem as its detail, goes to the reporter; bytes after the
// final marker are reported too. A count above a table's size reads the table full and gives -3.
LoadDetails loadEventFileDetailed(const std::string& path, EventDatabase& database, Reporter& reporter,
                                  OpenMode mode = OpenMode::ReadWrite);

// The same, giving the load result only.
int16_t loadEventFile(const std::string& path, EventDatabase& database, Reporter& reporter);

// The file's name and the problem, as the detail of a load's report: "x.CAL: it is empty".
std::string loadProblemText(std::string_view path, const LoadDetails& details);

// The same from bytes already in memory, without the report.
int16_t decodeEventFile(std::span<const uint8_t> bytes, EventDatabase& database);

// The bytes of the database as a file of the version (10, or 8 for any other value).
std::vector<uint8_t> encodeEventFile(const EventDatabase& database, int version);

// What a version-8 file cannot hold of the database: counts of what an encoding for version 8
// leaves out.
struct DosVersionLoss {
    int programs = 0;        // the scheduled programs
    int endTimes = 0;        // events with an end time
    int recurIntervals = 0;  // recurring events' N of "every N days"
    int customTypes = 0;     // custom events' type names

    bool any() const { return programs + endTimes + recurIntervals + customTypes > 0; }
};
DosVersionLoss dosVersionLoss(const EventDatabase& database);

// Writes the database to the file, whole or not at all.
WriteResult saveDatabase(const std::string& path, const EventDatabase& database, int version);

}  // namespace kestal
