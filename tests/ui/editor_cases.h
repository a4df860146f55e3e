// The table of entries and what "~Ok" makes of them, shared by the editor's tests through its
// controls and through the real dialog: every check in its order, the focus it names, and
// what is stored when all pass. Today is 15 May 2024 for every case.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dates.h"
#include "core/records.h"
#include "resources/event_editor_template.h"

namespace kestal::test::editor_cases {

using namespace res::editor;

// Stand-ins for the fields whose identifiers follow the date order.
constexpr int kDay = -10;
// Which control holds the month depends on the date order, so a test must turn kDay and kMonth
// into real field identifiers before it types a case or compares the focus.
constexpr int kMonth = -11;
// Means whichever of day and month comes first in the date order in use: the day's field when the
// day leads, the month's when the month leads. It appears only as an expected focus, in the case
// where both are wrong.
constexpr int kFirstDatePart = -12;

// Decides the year given to a once-off event typed without one. A month before May gets 2025, May
// or later gets 2024.
inline const Date kToday{15, 5, 2024};

// One entry typed into one control. Controls that a case does not list are not the same as emptied
// ones: cases without a duration store 1, but a duration typed as "" is refused.
struct Typed {
    int id;
    // Kept as raw text because the reading of it is under test: " 7x" counts as 7, ".5" is refused
    // as a day, and three blanks pass as a custom name.
    std::string text;
};

// What a case expects stored, field by field.
struct Stored {
    // Values are stored as typed when the period does not restrict them, so they need not form a
    // real date: a weekly event keeps day 45 and a monthly one keeps month 0. Year 0 means that
    // none was given.
    int16_t day, month, year;
    // The period letters in the table are O once off, W weekly, M monthly, S special monthly, Y
    // yearly and R recurring. The types are N normal, B birthday, H holiday, E exam or test and *
    // custom.
    char period, eventType;
    // Not always what was typed: a birthday with 5 and a recurring event with 4 are both stored
    // with 1, while an exam keeps its 3.
    int16_t duration;
    // The default lets cases without an interval leave it out, and 0 is still compared, so a stray
    // interval would be noticed.
    int16_t recurDays = 0;
};

// Uses EXPECT throughout, so one run shows each field that differs and not just the first. The
// description and the custom name are not compared.
inline void expectStored(const EventRecord& r, const Stored& expected) {
    EXPECT_EQ(r.day, expected.day);
    EXPECT_EQ(r.month, expected.month);
    EXPECT_EQ(r.year, expected.year);
    EXPECT_EQ(r.period, expected.period);
    EXPECT_EQ(r.eventType, expected.eventType);
    EXPECT_EQ(r.duration, expected.duration);
    EXPECT_EQ(r.recurDays, expected.recurDays);
}

// One attempt at Ok: what is typed, what is clicked, and then either the control that gets the
// focus or the record that is stored.
struct OkCase {
    std::string_view name;
    std::vector<Typed> typed;
    // The order matters and must be kept when a case is played: a birthday clicked after Yearly is
    // accepted, but one clicked before Once Off is refused. Typing can make a choice too: an
    // interval selects recurring and a custom name selects the custom type, so those cases click
    // one button fewer.
    std::vector<int> clicks;
    // Can also be a button: kOnceOff when no period is chosen, kNormal when the type is missing or
    // does not fit the period.
    int focus;                     // the field to correct; 0 when the entries are stored
    // Must be filled in exactly when focus is 0, and left empty for a refusal. A new case has to
    // keep the two in step.
    std::optional<Stored> stored;  // when focus is 0
};

// Some cases hold two mistakes at once to fix the order of the checks, since only the first one
// found is named. 31 June without a type names the day, a year on a monthly event without a type
// names the year, and an empty duration with an empty description names the duration. When adding
// a case for a single rule, make the other entries valid, or an earlier check may answer instead.
inline const std::vector<OkCase>& okCases() {
    // Built once, on the first call. The cases about missing years depend on today's date: 1 March
    // becomes 2025, 1 May stays in 2024 although the 15th has passed, and 29 February is refused
    // because it would fall in 2025, a common year, even though 2024 is a leap year. A recurring
    // event with an empty interval also turns into once off, but keeps year 0 and is not given
    // 2025.
    static const std::vector<OkCase> cases{
        {"a birthday is stored with duration 1",
         {{kDay, "25"}, {kMonth, "12"}, {kYearField, "1960"}, {kDurationField, "5"}, {kDescriptionField, "Anna"}},
         {kYearly, kBirthday},
         0,
         Stored{25, 12, 1960, 'Y', 'B', 1}},
        {"day 0 is refused", {{kDay, "0"}, {kMonth, "5"}, {kDescriptionField, "x"}}, {kOnceOff, kNormal}, kDay, {}},
        {"day 32 is refused", {{kDay, "32"}, {kMonth, "5"}, {kDescriptionField, "x"}}, {kOnceOff, kNormal}, kDay, {}},
        {"a day short of 1 by a fraction is refused",
         {{kDay, ".5"}, {kMonth, "5"}, {kDescriptionField, "x"}},
         {kOnceOff, kNormal},
         kDay,
         {}},
        {"an empty day is refused", {{kMonth, "5"}, {kDescriptionField, "x"}}, {kOnceOff, kNormal}, kDay, {}},
        {"a weekly event takes any day",
         {{kDay, "45"}, {kMonth, "5"}, {kDescriptionField, "x"}},
         {kWeekly, kNormal},
         0,
         Stored{45, 5, 0, 'W', 'N', 1}},
        {"a weekly event still needs a month",
         {{kDay, "0"}, {kMonth, "13"}, {kDescriptionField, "x"}},
         {kWeekly, kNormal},
         kMonth,
         {}},
        {"a monthly event takes any month",
         {{kDay, "5"}, {kMonth, "0"}, {kDescriptionField, "x"}},
         {kMonthly, kNormal},
         0,
         Stored{5, 0, 0, 'M', 'N', 1}},
        {"with day and month both wrong the first field of the national order is named",
         {{kDay, "0"}, {kMonth, "13"}, {kDescriptionField, "x"}},
         {kOnceOff, kNormal},
         kFirstDatePart,
         {}},
        {"leading digits are read and the rest ignored",
         {{kDay, " 7x"}, {kMonth, "3"}, {kYearField, "2030"}, {kDescriptionField, "x"}},
         {kOnceOff, kNormal},
         0,
         Stored{7, 3, 2030, 'O', 'N', 1}},
        {"a year with a weekly event is refused",
         {{kDay, "1"}, {kMonth, "5"}, {kYearField, "1997"}, {kDescriptionField, "x"}},
         {kWeekly, kNormal},
         kYearField,
         {}},
        {"a year with a yearly normal event is refused",
         {{kDay, "1"}, {kMonth, "5"}, {kYearField, "1997"}, {kDescriptionField, "x"}},
         {kYearly, kNormal},
         kYearField,
         {}},
        {"a year with a yearly birthday is kept",
         {{kDay, "1"}, {kMonth, "5"}, {kYearField, "1997"}, {kDescriptionField, "x"}},
         {kYearly, kBirthday},
         0,
         Stored{1, 5, 1997, 'Y', 'B', 1}},
        {"the date is checked before the year",
         {{kDay, "0"}, {kMonth, "5"}, {kYearField, "1997"}, {kDescriptionField, "x"}},
         {kWeekly, kNormal},
         kYearField,
         {}},
        {"the year is checked before the type",
         {{kDay, "1"}, {kMonth, "5"}, {kYearField, "1997"}, {kDescriptionField, "x"}},
         {kMonthly},
         kYearField,
         {}},
        {"30 February is refused",
         {{kDay, "30"}, {kMonth, "2"}, {kYearField, "2027"}, {kDescriptionField, "x"}},
         {kOnceOff, kNormal},
         kDay,
         {}},
        {"31 June is refused",
         {{kDay, "31"}, {kMonth, "6"}, {kYearField, "2030"}, {kDescriptionField, "x"}},
         {kOnceOff, kNormal},
         kDay,
         {}},
        {"29 February of a common year is refused",
         {{kDay, "29"}, {kMonth, "2"}, {kYearField, "2027"}, {kDescriptionField, "x"}},
         {kOnceOff, kNormal},
         kDay,
         {}},
        {"29 February of a leap year is stored",
         {{kDay, "29"}, {kMonth, "2"}, {kYearField, "2028"}, {kDescriptionField, "x"}},
         {kOnceOff, kNormal},
         0,
         Stored{29, 2, 2028, 'O', 'N', 1}},
        {"29 February without a year is checked in the year it gets, 2025",
         {{kDay, "29"}, {kMonth, "2"}, {kDescriptionField, "x"}},
         {kOnceOff, kNormal},
         kDay,
         {}},
        {"a recurring event's first day is checked in its year",
         {{kDay, "31"}, {kMonth, "4"}, {kYearField, "2027"}, {kRecurDaysField, "14"}, {kDescriptionField, "x"}},
         {kNormal},
         kDay,
         {}},
        {"a birthday on 29 February is stored",
         {{kDay, "29"}, {kMonth, "2"}, {kYearField, "1981"}, {kDescriptionField, "x"}},
         {kYearly, kBirthday},
         0,
         Stored{29, 2, 1981, 'Y', 'B', 1}},
        {"a yearly 30 February is refused",
         {{kDay, "30"}, {kMonth, "2"}, {kDescriptionField, "x"}},
         {kYearly, kHoliday},
         kDay,
         {}},
        {"a yearly 31 April is refused",
         {{kDay, "31"}, {kMonth, "4"}, {kDescriptionField, "x"}},
         {kYearly, kNormal},
         kDay,
         {}},
        {"a monthly event takes the 31st whatever the month",
         {{kDay, "31"}, {kMonth, "2"}, {kDescriptionField, "x"}},
         {kMonthly, kNormal},
         0,
         Stored{31, 2, 0, 'M', 'N', 1}},
        {"a special monthly event keeps its fields' rules",
         {{kDay, "31"}, {kMonth, "2"}, {kDescriptionField, "x"}},
         {kSpecialMonthly, kNormal},
         0,
         Stored{31, 2, 0, 'S', 'N', 1}},
        {"a day the month lacks is named before the type",
         {{kDay, "31"}, {kMonth, "6"}, {kYearField, "2030"}, {kDescriptionField, "x"}},
         {kOnceOff},
         kDay,
         {}},
        {"a once-off event in a month already past gets next year",
         {{kDay, "1"}, {kMonth, "3"}, {kDescriptionField, "x"}},
         {kOnceOff, kNormal},
         0,
         Stored{1, 3, 2025, 'O', 'N', 1}},
        {"a once-off event in this month gets this year, whatever its day",
         {{kDay, "1"}, {kMonth, "5"}, {kDescriptionField, "x"}},
         {kOnceOff, kNormal},
         0,
         Stored{1, 5, 2024, 'O', 'N', 1}},
        {"a once-off event in a later month gets this year",
         {{kDay, "1"}, {kMonth, "11"}, {kDescriptionField, "x"}},
         {kOnceOff, kNormal},
         0,
         Stored{1, 11, 2024, 'O', 'N', 1}},
        {"recurring with an empty interval becomes once off with year 0",
         {{kDay, "1"}, {kMonth, "3"}, {kDescriptionField, "x"}},
         {kRecurring, kNormal},
         0,
         Stored{1, 3, 0, 'O', 'N', 1}},
        {"typing an interval chooses recurring, stored with duration 1",
         {{kDay, "1"}, {kMonth, "3"}, {kRecurDaysField, "10"}, {kDurationField, "4"}, {kDescriptionField, "x"}},
         {kNormal},
         0,
         Stored{1, 3, 0, 'R', 'N', 1, 10}},
        {"without a period Once Off is named",
         {{kDay, "1"}, {kMonth, "3"}, {kDescriptionField, "x"}},
         {kNormal},
         kOnceOff,
         {}},
        {"without a type Normal is named",
         {{kDay, "1"}, {kMonth, "3"}, {kDescriptionField, "x"}},
         {kOnceOff},
         kNormal,
         {}},
        {"a meeting checked before Yearly was clicked is refused",
         {{kDay, "1"}, {kMonth, "3"}, {kDescriptionField, "x"}},
         {kMeeting, kYearly},
         kNormal,
         {}},
        {"a birthday checked before Once Off was clicked is refused",
         {{kDay, "1"}, {kMonth, "3"}, {kDescriptionField, "x"}},
         {kBirthday, kOnceOff},
         kNormal,
         {}},
        {"a yearly holiday is accepted",
         {{kDay, "1"}, {kMonth, "3"}, {kDescriptionField, "x"}},
         {kYearly, kHoliday},
         0,
         Stored{1, 3, 0, 'Y', 'H', 1}},
        {"a special monthly exam is accepted with its duration",
         {{kDay, "1"}, {kMonth, "3"}, {kDurationField, "3"}, {kDescriptionField, "x"}},
         {kSpecialMonthly, kExamTest},
         0,
         Stored{1, 3, 0, 'S', 'E', 3}},
        {"duration 0 is refused",
         {{kDay, "1"}, {kMonth, "3"}, {kDurationField, "0"}, {kDescriptionField, "x"}},
         {kOnceOff, kNormal},
         kDurationField,
         {}},
        {"custom without its name is refused",
         {{kDay, "1"}, {kMonth, "3"}, {kDescriptionField, "x"}},
         {kOnceOff, kCustom},
         kCustomTypeField,
         {}},
        {"a custom name of blanks passes",
         {{kDay, "1"}, {kMonth, "3"}, {kCustomTypeField, "   "}, {kDescriptionField, "x"}},
         {kOnceOff},
         0,
         Stored{1, 3, 2025, 'O', '*', 1}},
        {"an empty description is refused", {{kDay, "1"}, {kMonth, "3"}}, {kOnceOff, kNormal}, kDescriptionField, {}},
        {"the duration is checked before the description",
         {{kDay, "1"}, {kMonth, "3"}, {kDurationField, ""}},
         {kOnceOff, kNormal},
         kDurationField,
         {}},
    };
    // The table lives until the program ends, so callers may keep references to its cases, and the
    // names, being views of string literals, stay valid as well.
    return cases;
}

}  // namespace kestal::test::editor_cases
