// The fixed tables that hold a database in memory: 500 event slots, 30 program slots and the
// database's owner and description. Slots at and after a table's count have no meaning, and
// nothing is ever written past a table's last slot.
#pragma once

#include <sys/mman.h>

#include <array>
#include <cstdint>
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

// A table for a short command, all zero, as its members' defaults are (the table test holds that
// against a constructed one). The block is mapped fresh from the kernel, whose pages come zeroed
// and are only given to the process when first written: a load touches the pages of the slots
// it fills and no others, where calloc cleared the whole 95 KB of a database from the heap
// (below malloc's mapping threshold) before the load wrote it again. The table is an aggregate
// of plain data, so the zeroed block is the table.
template <typename Table>
struct UnmapTable {
    void operator()(Table* table) const { ::munmap(static_cast<void*>(table), sizeof(Table)); }
};
template <typename Table>
using ZeroedTable = std::unique_ptr<Table, UnmapTable<Table>>;

template <typename Table>
ZeroedTable<Table> newZeroedTable() {
    static_assert(std::is_aggregate_v<Table> && std::is_trivially_copyable_v<Table> &&
                  std::is_trivially_destructible_v<Table>);
    void* block = ::mmap(nullptr, sizeof(Table), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return ZeroedTable<Table>(static_cast<Table*>(block));
}

}  // namespace kestal
