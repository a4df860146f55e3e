// Writes the same events for Kestal and for the programs it is compared with: an event file, a
// reminder script for remind and an appointments file for calcurse, all from the reminder
// benchmarks' table dated around today (or --date). Used by compare_agenda.sh.
//
//   agenda_inputs DIR [--events N] [--warning-days W] [--date YYYY-MM-DD]
//   // DIR/events.CAL, DIR/reminders.rem, DIR/calcurse/apts
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "bench/reminder_events.h"
#include "core/event_file.h"

namespace kestal {
namespace {

constexpr std::array<const char*, 13> kMonths{"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 7> kWeekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string text(const EventRecord& e) {
    return readField(e.description);
}

// remind: one REM line an event, its warning days as the advance warning (+N).
std::string remindLine(const EventRecord& e) {
    char line[160];
    const std::string msg = text(e);
    const int w = e.warningDays;
    switch (e.period) {
        case 'Y':
            std::snprintf(line, sizeof line, "REM %d %s +%d MSG %s\n", e.day, kMonths[e.month], w, msg.c_str());
            break;
        case 'O':
            std::snprintf(line, sizeof line, "REM %d %s %d +%d AT %02d:%02d MSG %s\n", e.day, kMonths[e.month], e.year,
                          w, e.startHour % 12 + (e.startMarker == 'p' ? 12 : 0), e.startMinute, msg.c_str());
            break;
        case 'M':
            std::snprintf(line, sizeof line, "REM %d +%d MSG %s\n", e.day, w, msg.c_str());
            break;
        case 'W':
            std::snprintf(line, sizeof line, "REM %s +%d MSG %s\n", kWeekdays[(e.month - 1) % 7], w, msg.c_str());
            break;
        case 'S':  // the n-th weekday: the first such weekday on or after day 7(n-1)+1
            std::snprintf(line, sizeof line, "REM %s %d +%d MSG %s\n", kWeekdays[e.month - 1], 1 + 7 * (e.day - 1), w,
                          msg.c_str());
            break;
        default:  // 'R'
            std::snprintf(line, sizeof line, "REM %d %s %d *%d +%d MSG %s\n", e.day, kMonths[e.month], e.year,
                          e.recurDays, w, msg.c_str());
            break;
    }
    return line;
}

// calcurse: an event (all-day) or appointment with its recurrence. calcurse has no advance
// warnings; its day range (-r) is what shows the days ahead.
std::string calcurseLine(const EventRecord& e, const Date& around) {
    char line[200];
    const std::string msg = text(e);
    Date start{e.day, e.month, e.year};
    std::string repeat;
    switch (e.period) {
        case 'Y':
            start.year = static_cast<int16_t>(around.year - 1);
            repeat = "{1Y} ";
            break;
        case 'M':
            start = Date{e.day, around.month, static_cast<int16_t>(around.year - 1)};
            repeat = "{1M} ";
            break;
        case 'W':  // a day of that weekday in the past
            start = dateFromDayNumber(dayNumber(around) - 28 - (dayOfWeek(around) - (e.month - 1) % 7 + 7) % 7);
            repeat = "{1W} ";
            break;
        case 'S':  // no n-th weekday rule: once a month from this month's occurrence
            start =
                Date{static_cast<int16_t>(1 + 7 * (e.day - 1)), around.month, static_cast<int16_t>(around.year - 1)};
            repeat = "{1M} ";
            break;
        case 'R':
            repeat = "{" + std::to_string(e.recurDays) + "D} ";
            break;
        default:
            break;
    }
    if (e.period == 'O') {
        const int hour = e.startHour % 12 + (e.startMarker == 'p' ? 12 : 0);
        std::snprintf(line, sizeof line, "%02d/%02d/%04d @ %02d:%02d -> %02d/%02d/%04d @ %02d:%02d |%s\n", start.month,
                      start.day, start.year, hour, e.startMinute, start.month, start.day, start.year, hour,
                      e.startMinute, msg.c_str());
    } else {
        std::snprintf(line, sizeof line, "%02d/%02d/%04d [1] %s|%s\n", start.month, start.day, start.year,
                      repeat.c_str(), msg.c_str());
    }
    return line;
}

int run(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: agenda_inputs DIR [--events N] [--warning-days W] [--date YYYY-MM-DD]\n";
        return 2;
    }
    const std::string dir = argv[1];
    int events = kMaxEvents;
    int warningDays = 99;
    Date around = SystemClock().today();
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        if (name == "--events") {
            events = std::atoi(argv[i + 1]);
        } else if (name == "--warning-days") {
            warningDays = std::atoi(argv[i + 1]);
        } else if (name == "--date") {
            int y = 0, m = 0, d = 0;
            std::sscanf(argv[i + 1], "%d-%d-%d", &y, &m, &d);
            around = Date{static_cast<int16_t>(d), static_cast<int16_t>(m), static_cast<int16_t>(y)};
        }
    }
    auto database = std::make_unique<EventDatabase>();
    setNewDatabaseInfo(database->info);
    bench::makeReminderEvents(database->events, events, warningDays, around);
    if (!saveDatabase(dir + "/events.CAL", *database, kCurrentFileVersion).ok) {
        std::cerr << "agenda_inputs: cannot write " << dir << "/events.CAL\n";
        return 1;
    }
    std::ofstream rem(dir + "/reminders.rem");
    ::mkdir((dir + "/calcurse").c_str(), 0700);
    std::ofstream apts(dir + "/calcurse/apts");
    for (int i = 0; i < database->events.eventCount; ++i) {
        const EventRecord& e = database->events.slots[static_cast<size_t>(i)];
        rem << remindLine(e);
        apts << calcurseLine(e, around);
    }
    return rem && apts ? 0 : 1;
}

}  // namespace
}  // namespace kestal

int main(int argc, char** argv) {
    return kestal::run(argc, argv);
}
