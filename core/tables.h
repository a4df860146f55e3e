// The fixed tables that hold a database in memory: 500 event slots, 30 program slots and the
// database's owner and description. Slots at and after a table's count have no meaning, and
// nothing is ever written past a table's last slot.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/records.h"

namespace kestal {

constexpr int kMaxEvents = 500;
constexpr int kMaxPrograms = 30;
constexpr int kOwnerWidth = 35;        // padded
constexpr int kInfoDescriptionWidth = 60;  // padded
constexpr int kEditorDescriptionLimit = 68;  // the editor accepts one character less than the field holds

struct EventTable {
    std::array<EventRecord, kMaxEvents> slots{};
    int16_t eventCount = 0;

    bool full() const { return eventCount >= kMaxEvents; }
};

struct ProgramTable {
    std::array<ProgramBlock, kMaxPrograms> slots{};
    int16_t programCount = 0;

    bool full() const { return programCount >= kMaxPrograms; }
};

// The owner and description of the whole database, both padded text.
struct DatabaseInfo {
    std::array<char, kOwnerWidth> owner{};
    std::array<char, kInfoDescriptionWidth> description{};
};

// "Kestal Event Database" and "< UNKNOWN >": a new database, or a first start without one.
void setNewDatabaseInfo(DatabaseInfo& info);

// "<Undefinined>" and "<Unknown>": before a load, kept when a file has no such section.
void setUnloadedDatabaseInfo(DatabaseInfo& info);

// Everything an event file holds.
struct EventDatabase {
    EventTable events;
    ProgramTable programs;
    DatabaseInfo info;
};

}  // namespace kestal
