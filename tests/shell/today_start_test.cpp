// The start of an alert's Show: today's events only, in the dialog, what the dialog deleted
// saved, and no day's check.
#include "shell/today_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/event_file.h"
#include "core/text_field.h"
#include "shell/settings.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using namespace test;
using enum EventTypeCode;

// Shows nothing: logs what it was given and, when told to, deletes the first event shown.
class DialogUser final : public BootStartUser {
public:
    // Boxes and shown events go into one log, told apart by their first word, so a case can
    // compare the whole run as one ordered list.
    Answer showBox(const BoxDescription& box) override {
        log.push_back("box " + box.text);
        return Answer::Ok;
    }
    void showWaitingEvents(AppState& state) override {
        for (int k = 0; k < state.waiting.count; ++k) {
            // A waiting entry holds the slot number of its event, so the description is read
            // through the database's table.
            const EventRecord& e =
                state.database.events.slots[static_cast<size_t>(state.waiting.entries[k].eventIndex)];
            log.push_back("shows " + readField(e.description));
        }
        if (deletes) {
            EventTable& events = state.database.events;
            const int first = state.waiting.entries[0].eventIndex;
            // Closes the gap by moving the later events down one slot. With two events and the
            // first deleted, slot 1 is copied to slot 0 and the count goes from 2 to 1. This needs
            // at least one waiting event, as entries[0] is read without looking at the count.
            std::copy(events.slots.begin() + first + 1, events.slots.begin() + events.eventCount,
                      events.slots.begin() + first);
            --events.eventCount;
            // The table was edited directly, so the flag has to be set by hand; the test then
            // expects the shorter table in the file.
            state.unsavedChanges = true;
        }
    }
    bool confirmProgram(AppState&, int, const ProgramRecord&, const ConfirmedStart&) override { return false; }
    void reportFailedStart(AppState&, int, const ProgramRecord&, StartVariant) override {}
    bool deletes = false;
    std::vector<std::string> log;
};

TEST(TodayStart, ShowsTodaysEventsAndSavesOnlyWhatTheDialogChanged) {
    struct Case {
        std::string_view name;
        Date today;
        bool deletes;
        std::vector<std::string> log;
        int16_t savedCount;
    };
    // Anna's birthday on 27 December has five days of warning, so it is being warned of on both
    // dates used here, three and two days ahead. No log may name it.
    const std::vector<Case> cases = {
        {"today's events, not those only warned of", {25, 12, 2026}, false, {"shows Stand-up"}, 2},
        {"a delete in the dialog is saved", {25, 12, 2026}, true, {"shows Stand-up"}, 1},
        {"no event today, one only warned of", {24, 12, 2026}, false, {"box No events waiting"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.file("events.CAL");
        std::filesystem::create_directories(dir.file("config"));
        Profile profile(dir.file("config/kestal.ini"));
        // The state passed to the run starts empty, so the events have to come from the file this
        // setting names.
        std::ofstream(profile.path()) << "[Kestal]\nData Location=" << file << "\n";
        auto database = std::make_unique<EventDatabase>();
        setNewDatabaseInfo(database->info);
        database->events = *tableOf({onceOff(Meeting, 25, 12, 2026).starts(9, 0, 'a').text("Stand-up"),
                                     yearly(Birthday, 27, 12, 1960).warning(5).text("Anna")});
        ASSERT_TRUE(saveDatabase(file, *database, kCurrentFileVersion));

        auto state = std::make_unique<AppState>();
        const FixedClock clock(c.today);
        TextOutput lost;
        const StartupServices services = makeStartupServices(profile, NationalSettings{1, "."}, lost);
        DialogUser user;
        user.deletes = c.deletes;
        RecordingReporter reporter;
        const TodayStartResult result = runTodayStart(*state, std::nullopt, clock, services, user, reporter);

        EXPECT_EQ(user.log, c.log);
        // A run in which the dialog changed nothing must not report a save.
        EXPECT_EQ(result.saved, c.deletes);
        EXPECT_TRUE(reporter.messages.empty());
        auto saved = std::make_unique<EventDatabase>();
        // The load returns the number of events, which shows what really reached the disk: 2 as
        // written above, or 1 after the delete.
        EXPECT_EQ(loadEventFile(file, *saved, reporter), c.savedCount);
        // The profile was written with the data location alone, so a last boot key found here
        // would have come from the run.
        EXPECT_FALSE(profile.queryString(kProfileApplication, kLastBootKey));
    }
}

}  // namespace
}  // namespace kestal
