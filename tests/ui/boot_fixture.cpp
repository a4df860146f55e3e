// The database of the boot start's end-to-end test, and its scheduled programs' counts read back.
//
//   kestal_boot_fixture write FILE PROGRAM   three events waiting today (today, in 2 and in 4
//                                            days), a postponable program PROGRAM that is due and
//                                            a weekly one that is not
//   kestal_boot_fixture programs FILE PROGRAM  the same programs and no event
//   kestal_boot_fixture counts FILE          the programs' check counts, one line: "1 2"
#include <iostream>
#include <memory>
#include <string>

#include "core/dates.h"
#include "core/event_file.h"
#include "core/text_field.h"
#include "scheduler/program_record.h"
#include "scheduler/program_table.h"

using namespace kestal;

namespace {

Date later(const Date& d, int days) {
    return dateFromDayNumber(dayNumber(d) + days);
}

void addEvent(EventTable& table, Date date, int warning, const char* text) {
    EventRecord& e = table.slots[size_t(table.eventCount++)];
    e.day = date.day;
    e.month = date.month;
    e.year = date.year;
    e.period = 'O';
    e.eventType = 'N';
    e.duration = 1;
    e.warningDays = int16_t(warning);
    storeTerminated(e.description, text);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 2 ? argv[1] : "";
    if ((command == "write" || command == "programs") && argc == 4) {
        auto database = std::make_unique<EventDatabase>();
        setNewDatabaseInfo(database->info);
        const Date today = SystemClock().today();
        if (command == "write") {
            addEvent(database->events, today, 0, "Dentist at nine");
            addEvent(database->events, later(today, 2), 5, "Anna's party");
            addEvent(database->events, later(today, 4), 7, "Car to the garage");
        }
        storeProgram(database->programs, -1, ProgramEntry{"Nightly backup", argv[3], "", 1, true, 2});
        storeProgram(database->programs, -1, ProgramEntry{"Weekly report", "/bin/true", "", 7, false, 2});
        return saveDatabase(argv[2], *database, kCurrentFileVersion) ? 0 : 1;
    }
    if (command == "counts" && argc == 3) {
        auto database = std::make_unique<EventDatabase>();
        SilentReporter reporter;
        if (loadEventFile(argv[2], *database, reporter) < 0) {
            return 1;
        }
        for (int slot = 0; slot < database->programs.programCount; ++slot) {
            std::cout << (slot ? " " : "") << decodeProgramRecord(database->programs.slots[size_t(slot)]).checkCount;
        }
        std::cout << '\n';
        return 0;
    }
    std::cerr << "usage: kestal_boot_fixture write|programs FILE PROGRAM | counts FILE\n";
    return 2;
}
