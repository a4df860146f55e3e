// The reminder work over a full table: finding the waiting events of a day (with warning
// windows and for the day only), wording every entry found, and marking a month of the
// calendar. Arguments: the number of events and their warning days, so that the growth with
// either shows; the counters give the cost per event and per event-day (one event and one day
// of its window) and the number of entries found.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/reminder_events.h"
#include "reminders/calendar_marks.h"
#include "reminders/occurrence_engine.h"
#include "reminders/reminder_text.h"

namespace kestal {
namespace {

constexpr Date kAsked{14, 7, 1997};

std::unique_ptr<EventTable> eventsFor(const benchmark::State& state) {
    auto table = std::make_unique<EventTable>();
    bench::makeReminderEvents(*table, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), kAsked);
    return table;
}

void setCounters(benchmark::State& state, int entries) {
    const double events = static_cast<double>(state.range(0));
    const double eventDays = events * static_cast<double>(state.range(1) + 1);
    using benchmark::Counter;
    state.counters["entries"] = entries;
    state.counters["per_event"] = Counter(events, Counter::kIsIterationInvariantRate | Counter::kInvert);
    state.counters["per_event_day"] = Counter(eventDays, Counter::kIsIterationInvariantRate | Counter::kInvert);
}

void BM_FindWaitingEvents(benchmark::State& state) {
    const auto events = eventsFor(state);
    auto list = std::make_unique<WaitingList>();
    SilentReporter reporter;
    int16_t count = 0;
    for (auto _ : state) {
        count = findWaitingEvents(0, kAsked, *events, *list, reporter);
        benchmark::DoNotOptimize(list->entries.data());
    }
    setCounters(state, count);
}
BENCHMARK(BM_FindWaitingEvents)->ArgsProduct({{50, 500}, {0, 7, 30, 99}})->Unit(benchmark::kMicrosecond);

void BM_FindWaitingEventsDayOnly(benchmark::State& state) {
    const auto events = eventsFor(state);
    auto list = std::make_unique<WaitingList>();
    SilentReporter reporter;
    int16_t count = 0;
    for (auto _ : state) {
        count = findWaitingEvents(1, kAsked, *events, *list, reporter);
        benchmark::DoNotOptimize(list->entries.data());
    }
    setCounters(state, count);
}
BENCHMARK(BM_FindWaitingEventsDayOnly)->Args({500, 99})->Unit(benchmark::kMicrosecond);

// Finding and then wording every entry, as the agenda does before it prints.
void BM_FindAndComposeAll(benchmark::State& state) {
    const auto events = eventsFor(state);
    auto list = std::make_unique<WaitingList>();
    SilentReporter reporter;
    ReminderText text;
    const DateFormat format{0, '-'};
    int16_t count = 0;
    for (auto _ : state) {
        count = findWaitingEvents(0, kAsked, *events, *list, reporter);
        for (int k = 0; k < count; ++k) {
            composeReminder(k, list->entries[static_cast<size_t>(k)].eventIndex, *list, *events, format, text);
            benchmark::DoNotOptimize(text.headingLine.data());
        }
    }
    setCounters(state, count);
}
BENCHMARK(BM_FindAndComposeAll)->Args({500, 99})->Unit(benchmark::kMicrosecond);

void BM_MarkDays(benchmark::State& state) {
    const auto events = eventsFor(state);
    CalendarGrid grid;
    SilentReporter reporter;
    for (auto _ : state) {
        markDays(kAsked.month, kAsked.year, kAsked, *events, grid, reporter);
        benchmark::DoNotOptimize(grid.cells.data());
    }
    // A month of 31 days examined for every event: the event-day here is one event and one cell.
    const double eventDays = static_cast<double>(state.range(0)) * 31;
    using benchmark::Counter;
    state.counters["per_event"] =
        Counter(static_cast<double>(state.range(0)), Counter::kIsIterationInvariantRate | Counter::kInvert);
    state.counters["per_event_day"] = Counter(eventDays, Counter::kIsIterationInvariantRate | Counter::kInvert);
}
BENCHMARK(BM_MarkDays)->Args({50, 99})->Args({500, 99})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestal

BENCHMARK_MAIN();
