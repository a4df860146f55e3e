// The iCalendar import of 500 VEVENTs (the sample database of 500 events as the export writes
// it) against libical parsing the same text alone: the ratio is the import's own work over
// the library's. From a file, too, against reading it and parsing it with libical.
#include <benchmark/benchmark.h>
#include <libical/ical.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "export/icalendar_export.h"
#include "import/icalendar_import.h"
#include "shell/sample_database.h"

namespace kestal {
namespace {

constexpr Date kToday{22, 12, 2026};

const std::string& calendarText() {
    static const std::string text = [] {
        auto db = std::make_unique<EventDatabase>();
        makeSampleDatabase(*db, kMaxEvents, kToday);
        return icalendarText(db->events, kToday, 1798000000).text;
    }();
    return text;
}

const std::string& calendarFile() {
    static const std::string path = [] {
        const std::string p = "/tmp/kestal-import-bench.ics";
        std::ofstream(p, std::ios::binary) << calendarText();
        return p;
    }();
    return path;
}

void BM_LibicalParse(benchmark::State& state) {
    icalerror_set_errors_are_fatal(0);
    for (auto _ : state) {
        icalcomponent* c = icalparser_parse_string(calendarText().c_str());
        benchmark::DoNotOptimize(c);
        icalcomponent_free(c);
    }
}
BENCHMARK(BM_LibicalParse)->Unit(benchmark::kMicrosecond);

// The bounds the text must keep before libical sees it (one pass, no parse): its share of an
// import is this over BM_ReadICalendar.
void BM_CheckBounds(benchmark::State& state) {
    for (auto _ : state) {
        std::string refusal = checkICalendarBounds(calendarText());
        if (!refusal.empty()) {
            state.SkipWithError("the sample calendar was refused");
        }
        benchmark::DoNotOptimize(refusal);
    }
}
BENCHMARK(BM_CheckBounds)->Unit(benchmark::kMicrosecond);

void BM_ReadICalendar(benchmark::State& state) {
    for (auto _ : state) {
        ICalendarImport calendar = readICalendar(calendarText(), ImportOptions{kToday});
        if (calendar.events.size() != size_t(kMaxEvents)) {
            state.SkipWithError("not every event came over");
        }
        benchmark::DoNotOptimize(calendar);
    }
}
BENCHMARK(BM_ReadICalendar)->Unit(benchmark::kMicrosecond);

void BM_LibicalParseFile(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(calendarFile(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        icalcomponent* c = icalparser_parse_string(text.str().c_str());
        benchmark::DoNotOptimize(c);
        icalcomponent_free(c);
    }
}
BENCHMARK(BM_LibicalParseFile)->Unit(benchmark::kMicrosecond);

void BM_ImportFileIntoTable(benchmark::State& state) {
    auto table = std::make_unique<EventTable>();
    for (auto _ : state) {
        ICalendarImport calendar = readICalendarFile(calendarFile(), ImportOptions{kToday});
        table->eventCount = 0;
        appendImported(calendar, *table);
        benchmark::DoNotOptimize(table->eventCount);
    }
}
BENCHMARK(BM_ImportFileIntoTable)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestal

BENCHMARK_MAIN();
