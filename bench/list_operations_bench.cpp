// The list operations and exports on a full table of 500 events, each against the raw work it
// cannot beat: sorting (two bubble passes, worst case: the table in reverse date order) against
// copying the table it works on, and the comma-delimited and iCalendar texts against copying as
// many bytes as they produce. The ratios of the pairs are the figures that count.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/date_format.h"
#include "core/list_operations.h"
#include "export/comma_export.h"
#include "export/icalendar_export.h"
#include "shell/sample_database.h"

namespace kestal {
namespace {

const EventDatabase& fullDatabase() {
    static const auto database = [] {
        auto db = std::make_unique<EventDatabase>();
        makeSampleDatabase(*db, kMaxEvents, Date{22, 12, 2026});
        return db;
    }();
    return *database;
}

// The worst case for the date pass: every event keyed below the one before it.
const EventTable& reversedTable() {
    static const auto table = [] {
        auto t = std::make_unique<EventTable>();
        for (int i = 0; i < kMaxEvents; ++i) {
            EventRecord& e = t->slots[static_cast<size_t>(i)];
            e.period = 'O';
            e.day = static_cast<int16_t>(28 - i % 28);
            e.month = static_cast<int16_t>(12 - i / 42);
            e.year = 2026;
        }
        t->eventCount = kMaxEvents;
        return t;
    }();
    return *table;
}

void BM_CopyTable(benchmark::State& state) {
    auto table = std::make_unique<EventTable>();
    for (auto _ : state) {
        *table = reversedTable();
        benchmark::DoNotOptimize(table->slots.data());
    }
}
BENCHMARK(BM_CopyTable);

void BM_SortReversedTable(benchmark::State& state) {
    auto table = std::make_unique<EventTable>();
    for (auto _ : state) {
        *table = reversedTable();
        sortEvents(*table);
        benchmark::DoNotOptimize(table->slots.data());
    }
}
BENCHMARK(BM_SortReversedTable);

void copyBytes(benchmark::State& state, size_t size) {
    const std::vector<char> source(size, 'x');
    std::vector<char> target(size);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), size);
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_CopyCommaFileBytes(benchmark::State& state) {
    copyBytes(state, commaFileText(fullDatabase().events, DateFormat{}).size());
}
BENCHMARK(BM_CopyCommaFileBytes);

void BM_CommaFileText(benchmark::State& state) {
    size_t size = 0;
    for (auto _ : state) {
        const std::string text = commaFileText(fullDatabase().events, DateFormat{});
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_CommaFileText);

void BM_CopyICalendarBytes(benchmark::State& state) {
    copyBytes(state, icalendarText(fullDatabase().events, Date{22, 12, 2026}, 0).text.size());
}
BENCHMARK(BM_CopyICalendarBytes);

void BM_ICalendarText(benchmark::State& state) {
    size_t size = 0;
    for (auto _ : state) {
        const ICalendarText calendar = icalendarText(fullDatabase().events, Date{22, 12, 2026}, 0);
        size = calendar.text.size();
        benchmark::DoNotOptimize(calendar.text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ICalendarText);

}  // namespace
}  // namespace kestal

BENCHMARK_MAIN();
