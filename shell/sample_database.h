// A demonstration database: events of every period and type dated around a given day, and a
// few harmless scheduled programs. `kestal-cli sample` writes it; benchmarks and tests use it.
#pragma once

#include "core/dates.h"
#include "core/tables.h"

namespace kestal {

// Fills the database with eventCount events (clamped to 0..500) and three scheduled programs.
// The same arguments always give the same database.
void makeSampleDatabase(EventDatabase& database, int eventCount, const Date& around, int programCount = 3);

}  // namespace kestal
