// The fixed tables that hold a database in memory: 500 event slots, 30 program slots and the
// database's owner and description. Slots at and after a table's count have no meaning, and
// nothing is ever written past a table's last slot.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>

#include "core/records.h"

namespace kestal {

constexpr int kMaxEvents = 500;
constexpr int kMaxPrograms = 30;
constexpr int kOwnerWidth = 35;              // padded
constexpr int kInfoDescriptionWidth = 60;    // padded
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

// A table on the heap for a short command, all zero, as its members' defaults are (the table test
// holds that against a constructed one). calloc does not clear again the freshly mapped pages a
// big block gets, which the kernel hands out zeroed; make_unique wrote every byte of a database's
// 150 KB before the load filled it. The table is an aggregate of plain data, so the zeroed block
// is the table.
struct FreeTable {
    void operator()(void* table) const { std::free(table); }
};
template <typename Table>
using ZeroedTable = std::unique_ptr<Table, FreeTable>;

template <typename Table>
ZeroedTable<Table> newZeroedTable() {
    static_assert(std::is_aggregate_v<Table> && std::is_trivially_copyable_v<Table> &&
                  std::is_trivially_destructible_v<Table>);
    void* block = std::calloc(1, sizeof(Table));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return ZeroedTable<Table>(static_cast<Table*>(block));
}

}  // namespace kestal
