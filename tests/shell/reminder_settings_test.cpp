// How and when the boot check reminds, as the profile gives it.
#include "shell/reminder_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

// Feeds time texts and whole profile files to the reminder settings code and compares what comes
// out. Times are compared as formatted text, so one check covers both a parsed time, padded to two
// digits, and a refused one, which stays nullopt. The first test calls the parser alone; the
// second goes from a written profile through readReminderSettings to dailyCheckTime.
TEST(ReminderSettings, DailyCheckTimeIsATimeOfDayOrNothing) {
    struct Case {
        std::string_view text;
        std::optional<std::string> time;  // formatted
    };
    const Case cases[] = {
        {"08:00", "08:00"},      {"8:05", "08:05"},        {" 23:59 ", "23:59"}, {"0:0", "00:00"},
        {"24:00", std::nullopt}, {"12:60", std::nullopt},  {"12", std::nullopt}, {"12:5x", std::nullopt},
        {"-1:30", std::nullopt}, {"123:00", std::nullopt}, {"", std::nullopt},   {"12:", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<TimeOfDay> time = parseTimeOfDay(c.text);
        EXPECT_EQ(time ? std::optional<std::string>(formatTimeOfDay(*time)) : std::nullopt, c.time);
    }
}

TEST(ReminderSettings, ComeFromTheProfileWithTheirDefaults) {
    struct Case {
        std::string_view name;
        std::string lines;
        RemindWith with;
        int snooze;
        std::optional<std::string> time;
    };
    // Bad values are not all treated alike: a snooze of 0 falls back to 60, 5000 is cut to 24 * 60
    // = 1440, and 25:00 gives no time at all instead of the default 08:00.
    const Case cases[] = {
        {"none stored", "", RemindWith::Dialog, 60, "08:00"},
        {"all stored", "Remind With=Notification\nSnooze Minutes=15\nDaily Check Time=7:30\n", RemindWith::Notification,
         15, "07:30"},
        {"any case", "Remind With=notification\n", RemindWith::Notification, 60, "08:00"},
        {"an unknown way", "Remind With=Pigeon\n", RemindWith::Dialog, 60, "08:00"},
        {"a snooze of none", "Snooze Minutes=0\n", RemindWith::Dialog, 60, "08:00"},
        {"a snooze past a day", "Snooze Minutes=5000\n", RemindWith::Dialog, 24 * 60, "08:00"},
        {"a time that is none", "Daily Check Time=25:00\n", RemindWith::Dialog, 60, std::nullopt},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The unnamed stream truncates the file and closes at the end of this statement, so the
        // text is on disk before Profile reads it.
        std::ofstream(dir.file("kestal.ini")) << "[Kestal]\n" << c.lines;
        const ReminderSettings settings = readReminderSettings(Profile(dir.file("kestal.ini")));
        EXPECT_EQ(settings.remindWith, c.with);
        EXPECT_EQ(settings.snoozeMinutes, c.snooze);
        const std::optional<TimeOfDay> time = dailyCheckTime(settings);
        EXPECT_EQ(time ? std::optional<std::string>(formatTimeOfDay(*time)) : std::nullopt, c.time);
    }
}

}  // namespace
}  // namespace kestal
