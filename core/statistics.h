// The database statistics: how many events there are of each period and of each type, and
// the sizes of both tables. A code outside the known lists is counted in no row, so the
// period rows and the type rows need not add up to the number of events.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/records.h"
#include "core/tables.h"

namespace kestal {

constexpr std::array kStatisticsPeriods{
    PeriodCode::OnceOff,        PeriodCode::Weekly, PeriodCode::Monthly,
    PeriodCode::SpecialMonthly, PeriodCode::Yearly, PeriodCode::Recurring,
};

constexpr std::array kStatisticsTypes{
    EventTypeCode::Normal,        EventTypeCode::Meeting,
    EventTypeCode::Appointment,   EventTypeCode::Travel,
    EventTypeCode::Holiday,       EventTypeCode::ClassLecture,
    EventTypeCode::ExamTest,      EventTypeCode::SocialEvent,
    EventTypeCode::Birthday,      EventTypeCode::WeddingAnniversary,
    EventTypeCode::DeathMemorial, EventTypeCode::Custom,
};

struct DatabaseStatistics {
    int16_t eventCount = 0;
    int16_t programCount = 0;
    std::array<int16_t, kStatisticsPeriods.size()> periods{};  // in the order of kStatisticsPeriods
    std::array<int16_t, kStatisticsTypes.size()> types{};      // in the order of kStatisticsTypes
};

// Counts every event of the table once by its period and once by its type.
DatabaseStatistics countStatistics(const EventTable& events, const ProgramTable& programs);

// One row of the statistics dialog: its label as the dialog shows it and the count.
struct StatisticsRow {
    std::string_view label;
    int16_t count;
};

constexpr int kStatisticsRowCount = 2 + static_cast<int>(kStatisticsPeriods.size() + kStatisticsTypes.size());

// The twenty rows in the dialog's order: "Event Reminder Records:", "Program Scheduler
// Records:", the six periods from "Once off:" to "Reoccuring:", the twelve types from
// "Normal:" to "Custom:".
std::array<StatisticsRow, kStatisticsRowCount> statisticsRows(const DatabaseStatistics& statistics);

}  // namespace kestal
