// The statistics counting; see statistics.h.
#include "core/statistics.h"

#include <algorithm>

namespace kestal {
namespace {

// Walks the used event slots once, matches each stored period and type code against the lists in
// statistics.h and raises the counter at the matching index. The rows later pair those counters
// with these labels by index alone, so labels, code lists and counters must share one order. A
// surplus label does not compile, but a missing one leaves an empty label.
constexpr std::array<std::string_view, kStatisticsPeriods.size()> kPeriodLabels{
    "Once off:", "Weekly:", "Monthly:", "Special Monthly:", "Yearly:", "Reoccuring:",
};

constexpr std::array<std::string_view, kStatisticsTypes.size()> kTypeLabels{
    "Normal:",    "Meeting:",      "Appointment:", "Travel:",  "Holiday:", "Class/Lecture:",
    "Exam/Test:", "Social Event:", "Birthday:",    "Wedding:", "Death:",   "Custom:",
};

// A match at index 3 of codes raises counters[3]; the shared N makes both arrays the same length.
template <typename Code, size_t N>
void countCode(char stored, const std::array<Code, N>& codes, std::array<int16_t, N>& counters) {
    const auto found = std::find_if(codes.begin(), codes.end(), [&](Code c) { return code(c) == stored; });
    if (found != codes.end()) {
        ++counters[static_cast<size_t>(found - codes.begin())];
    }
}

}  // namespace

DatabaseStatistics countStatistics(const EventTable& events, const ProgramTable& programs) {
    DatabaseStatistics statistics;
    statistics.eventCount = events.eventCount;
    statistics.programCount = programs.programCount;
    // The second bound keeps the index inside slots when the count is above kMaxEvents.
    for (int i = 0; i < events.eventCount && i < kMaxEvents; ++i) {
        const EventRecord& event = events.slots[static_cast<size_t>(i)];
        countCode(event.period, kStatisticsPeriods, statistics.periods);
        countCode(event.eventType, kStatisticsTypes, statistics.types);
    }
    return statistics;
}

std::array<StatisticsRow, kStatisticsRowCount> statisticsRows(const DatabaseStatistics& statistics) {
    std::array<StatisticsRow, kStatisticsRowCount> rows{};
    // n ends at 2 + 6 + 12 = 20, so another row here needs a larger kStatisticsRowCount.
    size_t n = 0;
    rows[n++] = {"Event Reminder Records:", statistics.eventCount};
    rows[n++] = {"Program Scheduler Records:", statistics.programCount};
    for (size_t i = 0; i < kPeriodLabels.size(); ++i) {
        rows[n++] = {kPeriodLabels[i], statistics.periods[i]};
    }
    for (size_t i = 0; i < kTypeLabels.size(); ++i) {
        rows[n++] = {kTypeLabels[i], statistics.types[i]};
    }
    return rows;
}

}  // namespace kestal
