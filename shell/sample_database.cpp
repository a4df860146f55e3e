// The demonstration database; see sample_database.h.
#include "shell/sample_database.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "core/text_field.h"
#include "scheduler/program_record.h"

namespace kestal {
namespace {

// Builds a demonstration database by cycling through a fixed table of sample rows.
// makeSampleDatabase splits each event's index into a row and a round, and makeEvent combines
// these with the given day into a finished record, so that repeats carry a number in their name
// and usually fall on other days. Programs come from makeProgram by index alone and are encoded
// into their slots, where events are assigned directly. No clock or random source is read, so the
// content depends on the arguments alone.
struct SampleEvent {
    PeriodCode period;
    EventTypeCode type;
    std::string_view description;
    int daysFromToday;  // where the first occurrence lies; weekly and special monthly use their own fields
    int warningDays;
    int startHour, startMinute;
    char startMarker;
    int endHour, endMinute;
    char endMarker;
    int duration;
    int yearsAgo;                      // yearly events: the first year; -1 for none
    int fixedDay = 0, fixedMonth = 0;  // a day of the year that does not move with today
};

// Rows are taken in order, so a database of fewer than twenty events holds just the first ones,
// and moving a row changes what small databases contain. The last two fields are left off unless
// the day is fixed, as New Year's Day is with 1, 1.
constexpr std::array<SampleEvent, 20> kSamples{{
    {PeriodCode::Yearly, EventTypeCode::Birthday, "Anna's birthday", 3, 7, 0, 0, ' ', 0, 0, ' ', 1, 30},
    {PeriodCode::Yearly, EventTypeCode::WeddingAnniversary, "Tom and Eva's wedding", 10, 14, 0, 0, ' ', 0, 0, ' ', 1,
     10},
    {PeriodCode::Yearly, EventTypeCode::DeathMemorial, "Grandfather", 40, 5, 0, 0, ' ', 0, 0, ' ', 1, 20},
    {PeriodCode::OnceOff, EventTypeCode::Meeting, "Project meeting", 1, 2, 10, 0, 'a', 11, 30, 'a', 1, -1},
    {PeriodCode::OnceOff, EventTypeCode::Appointment, "Dentist", 5, 3, 9, 15, 'a', 0, 0, ' ', 1, -1},
    {PeriodCode::OnceOff, EventTypeCode::Travel, "Train to Lyon", 20, 7, 7, 45, 'a', 0, 0, ' ', 3, -1},
    {PeriodCode::Weekly, EventTypeCode::ClassLecture, "Evening class", 1, 1, 7, 0, 'p', 9, 0, 'p', 1, -1},
    {PeriodCode::Monthly, EventTypeCode::Normal, "Pay the rent", 0, 3, 0, 0, ' ', 0, 0, ' ', 1, -1},
    {PeriodCode::SpecialMonthly, EventTypeCode::SocialEvent, "Book club", 0, 2, 8, 0, 'p', 0, 0, ' ', 1, -1},
    {PeriodCode::OnceOff, EventTypeCode::Holiday, "Summer holiday", 60, 10, 0, 0, ' ', 0, 0, ' ', 14, -1},
    {PeriodCode::Recurring, EventTypeCode::ExamTest, "Practice test", -3, 1, 0, 0, ' ', 0, 0, ' ', 1, -1},
    {PeriodCode::Yearly, EventTypeCode::Custom, "Name day", 25, 3, 0, 0, ' ', 0, 0, ' ', 1, -1},
    {PeriodCode::OnceOff, EventTypeCode::SocialEvent, "Neighbours' party", 2, 1, 6, 30, 'p', 0, 0, ' ', 1, -1},
    {PeriodCode::Yearly, EventTypeCode::Holiday, "New Year's Day", 0, 5, 0, 0, ' ', 0, 0, ' ', 1, -1, 1, 1},
    {PeriodCode::OnceOff, EventTypeCode::Normal, "Renew passport", 90, 30, 0, 0, ' ', 0, 0, ' ', 1, -1},
    {PeriodCode::Weekly, EventTypeCode::Meeting, "Team stand-up", 0, 0, 9, 0, 'a', 9, 15, 'a', 1, -1},
    {PeriodCode::Monthly, EventTypeCode::Appointment, "Haircut", 0, 2, 4, 0, 'p', 0, 0, ' ', 1, -1},
    {PeriodCode::Recurring, EventTypeCode::Normal, "Water the plants", 0, 0, 0, 0, ' ', 0, 0, ' ', 1, -1},
    {PeriodCode::Yearly, EventTypeCode::Normal, "Car insurance renewal", 50, 14, 0, 0, ' ', 0, 0, ' ', 1, -1},
    {PeriodCode::SpecialMonthly, EventTypeCode::Holiday, "Farmers' market", 0, 1, 0, 0, ' ', 0, 0, ' ', 2, -1},
}};

EventRecord makeEvent(const SampleEvent& s, int round, const Date& around) {
    EventRecord r;
    // Each round moves the date on by a week: the dentist lies 5 days ahead in round 0 and 19 in
    // round 2. Adding to a day number lets the sum cross month and year ends.
    const int32_t base = dayNumber(around) + s.daysFromToday + round * 7;
    const Date when = dateFromDayNumber(base);
    r.day = when.day;
    r.month = when.month;
    r.year = when.year;
    // Every record is one the event editor takes back unchanged: a weekly, monthly or special
    // monthly event has no year, and a yearly one is of a type that yearly events have.
    switch (s.period) {
        case PeriodCode::Weekly:
            r.year = 0;
            r.day = 0;
            // The month field holds the weekday here, 1 to 7. Whole weeks leave the weekday of
            // when unchanged, so adding round is what spreads the repeats: a dayOfWeek of 5 gives
            // 6 in round 0 and 1 in round 2.
            r.month = static_cast<int16_t>((dayOfWeek(when) + round) % 7 + 1);
            break;
        case PeriodCode::SpecialMonthly:
            r.year = 0;
            // Round 0 gives day 2 and weekday 3. The cycles of 4 and 7 have no common factor, so a
            // pair comes back only after 28 rounds.
            r.day = static_cast<int16_t>(round % 4 + 2);          // the 2nd .. 5th
            r.month = static_cast<int16_t>((round + 2) % 7 + 1);  // weekday, 1 = Sunday
            break;
        case PeriodCode::Monthly:
            r.year = 0;
            // The result stays within 1 to 28, a day that every month has: day 27 in round 0 gives
            // 28, and day 31 gives 4.
            r.day = static_cast<int16_t>((when.day + round) % 28 + 1);
            break;
        case PeriodCode::Recurring:
            // The row is picked out by its description, so renaming it in the table would move it
            // to the other branch, which gives 3 to 7 days.
            r.recurDays = static_cast<int16_t>(s.description == "Practice test" ? 14 : 3 + round % 5);
            break;
        case PeriodCode::Yearly:
            if (s.fixedDay != 0) {
                r.day = static_cast<int16_t>(s.fixedDay);
                r.month = static_cast<int16_t>(s.fixedMonth);
            }
            // The first year counts back from around, not from when, and each round goes one year
            // further: 30 years ago seen from 2026 is 1996, then 1995 in round 1.
            r.year = s.yearsAgo < 0 ? 0 : static_cast<int16_t>(around.year - s.yearsAgo - round);
            break;
        // Once-off events come here and keep the full date worked out above.
        default:
            break;
    }
    r.warningDays = static_cast<int16_t>(s.warningDays);
    r.startHour = static_cast<int16_t>(s.startHour);
    r.startMinute = static_cast<int16_t>(s.startMinute);
    r.startMarker = s.startMarker;
    r.endHour = static_cast<int16_t>(s.endHour);
    r.endMinute = static_cast<int16_t>(s.endMinute);
    r.endMarker = s.endMarker;
    r.duration = static_cast<int16_t>(s.duration);
    r.period = code(s.period);
    r.eventType = code(s.type);
    // The custom type's name is fixed here and not read from the row, so a second Custom row would
    // get the same one.
    if (s.type == EventTypeCode::Custom) {
        storeTerminated(r.customType, "Name day");
    }
    std::string description(s.description);
    if (round > 0) {
        description += " #" + std::to_string(round + 1);
    }
    storeTerminated(r.description, description);
    return r;
}

ProgramRecord makeProgram(int index) {
    ProgramRecord p;
    const std::array<std::string_view, 3> descriptions{"Weekly backup (demo)", "Tidy downloads (demo)",
                                                       "Check mail (demo)"};
    storeTerminated(p.fileName, "/bin/true");
    storeTerminated(p.parameters, "--demo \"scheduled program\"");
    storeTerminated(p.description, std::string(descriptions[static_cast<size_t>(index) % 3]) +
                                       (index >= 3 ? " " + std::to_string(index + 1) : ""));
    // The remaining fields vary with the index so that a few programs cover different settings.
    // Index 0 gives postpone 1, cycle 7 and run mode 0; index 1 gives 0, 2 and 1. The cycle of 7
    // falls on each third index, the ones described as the weekly backup.
    p.postponeOption = static_cast<int16_t>(index % 2 == 0 ? 1 : 0);
    p.cyclePeriod = static_cast<int16_t>(index % 3 == 0 ? 7 : 1 + index % 5);
    p.checkCount = 1;
    p.runMode = static_cast<int16_t>(index % 5);
    return p;
}

}  // namespace

void makeSampleDatabase(EventDatabase& database, int eventCount, const Date& around, int programCount) {
    const int events = std::clamp(eventCount, 0, kMaxEvents);
    for (int i = 0; i < events; ++i) {
        // Index 45 takes row 5 in round 2, whose description ends in "#3".
        database.events.slots[static_cast<size_t>(i)] = makeEvent(kSamples[static_cast<size_t>(i) % kSamples.size()],
                                                                  i / static_cast<int>(kSamples.size()), around);
    }
    // The count is the clamped one, matching the slots just filled; slots beyond it are left as
    // they were.
    database.events.eventCount = static_cast<int16_t>(events);
    const int programs = std::clamp(programCount, 0, kMaxPrograms);
    for (int i = 0; i < programs; ++i) {
        encodeProgramRecord(makeProgram(i), database.programs.slots[static_cast<size_t>(i)]);
    }
    database.programs.programCount = static_cast<int16_t>(programs);
    storePadded(database.info.description, "Kestal demonstration database");
    storePadded(database.info.owner, "Demo User");
}

}  // namespace kestal
