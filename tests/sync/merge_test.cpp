// The three-way merge run on a real folder: a database and a folder synced once, then changed
// on either side (a table of cases), synced again, and looked at record by record and file by
// file. Every case ends with a third sync that must find nothing to do, so nothing is carried
// back and forth and nothing doubles.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/date_format.h"
#include "core/text_field.h"
#include "sync/calendar_folder.h"
#include "sync/folder_changes.h"
#include "sync/icalendar_mapping.h"
#include "sync/merge.h"
#include "sync/sync_identity.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using test::onceOff;
using test::RecordingSink;
using test::yearly;

// Fixed, so that what counts as over does not depend on the day of the run: the phone item's 10
// March 2027 is still to come, 10 January 2026 is past.
constexpr Date kToday{1, 3, 2027};
constexpr int64_t kStamp = 1803859200;  // 2027-03-01 00:00 UTC

// A database (in memory), a folder (on disk) and the state between them.
struct World {
    // Declared before the folder name, whose initializer calls it.
    test::TempDir dir;
    std::string folder = dir.file("calendar");
    std::unique_ptr<EventTable> table = std::make_unique<EventTable>();
    SyncState state;
    RecordingSink removed;
    // Counts on through all syncs of one world, so no key is handed out twice: key-1, key-2 and so
    // on.
    int keys = 0;

    World() { std::filesystem::create_directory(folder); }

    // One whole sync as a program would run it: list the folder, merge, carry out the folder's
    // changes, keep the new state. The merge works on the table in place, while its changes to the
    // folder come back in the outcome.
    SyncOutcome sync(bool forceDelete = false) {
        const FolderListing listing = listCalendarFolder(folder);
        ICalendarMapping mapping(kToday, kStamp);
        UndeleteBuffer undelete;
        int16_t listChanged = 0;
        const ItemReader read = [&](const std::string& href, std::string& error) {
            return readFolderItem(folder, href, error);
        };
        const DateFormat format;
        // Set on each sync, because some cases replace the whole state with an empty one.
        state.folder = folder;
        SyncInput input{*table,     undelete, listChanged, removed, listing.entries,
                        read,       state,    mapping,     format,  [this] { return "key-" + std::to_string(++keys); },
                        forceDelete};
        SyncOutcome outcome = mergeSync(input);
        // Must come before the state is kept, since it also edits the outcome's state: a written
        // file's new stamp goes in, or the entry to retry with when a write fails.
        EXPECT_TRUE(applyFolderChanges(folder, outcome).empty());
        // After a refusal the old state stays, so a forced sync can still tell a deleted item from
        // one never seen.
        if (!outcome.refused) {
            state = outcome.state;
        }
        return outcome;
    }

    // Copies the whole record, including a key it may carry; the cases with a duplicated and a
    // restored event depend on that.
    void add(const EventRecord& e) { table->slots[size_t(table->eventCount++)] = e; }
    EventRecord& record(int i) { return table->slots[size_t(i)]; }
    // Gives the slot of the first event with exactly this description, or -1.
    int find(std::string_view description) const {
        for (int i = 0; i < table->eventCount; ++i) {
            if (readField(table->slots[size_t(i)].description) == description) {
                return i;
            }
        }
        return -1;
    }
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> out;
        for (const FolderEntry& e : listCalendarFolder(folder).entries) {
            std::string error;
            // An item that cannot be read appears with empty text, so its name still counts in the
            // size of the map.
            out[e.href] = readFolderItem(folder, e.href, error).value_or("");
        }
        return out;
    }
    std::string fileOf(std::string_view description) const {
        for (const auto& [href, bytes] : files()) {
            // The line end is part of the search, so "Project meeting" does not find "Project
            // meeting moved". The description must be one that iCalendar neither folds nor
            // escapes.
            if (bytes.find("SUMMARY:" + std::string(description) + "\r\n") != std::string::npos) {
                return href;
            }
        }
        return {};
    }
    // Replaces one text in an item the way a calendar program saves it: a new file in its place.
    void editFile(const std::string& href, std::string_view from, std::string_view to) {
        std::string bytes = files().at(href);
        const size_t at = bytes.find(from);
        // A failure here ends this helper before it writes; the case itself runs on.
        ASSERT_NE(at, std::string::npos) << from;
        bytes.replace(at, from.size(), to);
        writeFile(href, bytes);
    }
    void writeFile(const std::string& href, std::string_view bytes) {
        ASSERT_TRUE(writeFolderItem(folder, href, bytes).ok);
    }
    void removeFile(const std::string& href) { std::filesystem::remove(folder + "/" + href); }
};

void describe(EventRecord& e, std::string_view text) {
    // Clears the field first, so that no tail of a longer old text stays behind the terminator, as
    // when "Project review" replaces "Project meeting".
    e.description.fill(0);
    storeTerminated(e.description, text);
}

// An item as a phone would PUT it.
std::string phoneItem(std::string_view uid, std::string_view summary, std::string_view rule = "") {
    // The start and end carry no zone, so the hour is taken as it stands: the cases expect 9:00 to
    // 9:30 on 10 March 2027.
    std::string text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:" + std::string(uid) +
        "\r\nDTSTAMP:20270301T080000Z\r\nDTSTART:20270310T090000\r\n" +
        "DTEND:20270310T093000\r\nSUMMARY:" + std::string(summary) + "\r\n";
    if (!rule.empty()) {
        text += "RRULE:" + std::string(rule) + "\r\n";
    }
    return text + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The change is made to a world already synced once, and the check gets the outcome of the sync
// that follows it.
struct Case {
    std::string_view name;
    std::function<void(World&)> change;
    std::function<void(World&, const SyncOutcome&)> check;
};

TEST(SyncMerge, CarriesEachSidesChangesAndThenFindsNothingToDo) {
    // In each case record 0 is Anna's birthday and record 1 the project meeting, both already with
    // a key and a file.
    const std::vector<Case> cases = {
        {"nothing changed: nothing written", [](World&) {},
         [](World& w, const SyncOutcome& o) {
             EXPECT_FALSE(o.databaseChanged);
             EXPECT_TRUE(o.changes.empty());
             EXPECT_EQ(w.files().size(), 2u);
         }},
        {"new here: written to the folder as UID.ics",
         [](World& w) { w.add(onceOff(EventTypeCode::Normal, 20, 4, 2027).text("Tax return")); },
         [](World& w, const SyncOutcome& o) {
             EXPECT_TRUE(o.databaseChanged);  // the new event's key
             const int i = w.find("Tax return");
             ASSERT_GE(i, 0);
             const std::string key = *syncKeyOf(w.record(i));
             ICalendarMapping mapping(kToday, kStamp);
             // The mapping is built with the same day and stamp as the one in sync(), so the texts
             // can be compared byte for byte.
             EXPECT_EQ(w.files().at(key + ".ics"), *mapping.itemText(w.record(i), key));
         }},
        {"new in the folder: added here with its UID as key",
         [](World& w) { w.writeFile("phone-1.ics", phoneItem("phone-1@example.org", "Dentist")); },
         [](World& w, const SyncOutcome&) {
             const int i = w.find("Dentist");
             ASSERT_GE(i, 0);
             EXPECT_EQ(*syncKeyOf(w.record(i)), "phone-1@example.org");
             EXPECT_EQ(w.record(i).period, 'O');
             EXPECT_EQ(w.record(i).startHour, 9);
             EXPECT_EQ(w.record(i).endMinute, 30);
             // The phone's file keeps its own bytes; taking an item in does not rewrite it in the
             // program's form.
             EXPECT_EQ(w.files().at("phone-1.ics"), phoneItem("phone-1@example.org", "Dentist"));
         }},
        {"a key that is no file name, with no file and no state: written under a name of its own",
         [](World& w) {
             // The slash in the UID rules it out as a file name. The first sync takes the event in
             // from odd.ics; then the file and the state go, and the key in the record is all that
             // is left.
             w.writeFile("odd.ics", phoneItem("a/b@example.org", "Odd one"));
             w.sync();
             w.removeFile("odd.ics");
             w.state = SyncState{};
             describe(w.record(w.find("Odd one")), "Odd one moved");
         },
         [](World& w, const SyncOutcome&) {
             const std::string href = w.fileOf("Odd one moved");
             EXPECT_TRUE(href.starts_with("kestal-")) << href;
             // Only the file name is made up; the UID inside is still the record's key.
             EXPECT_EQ(itemUid(w.files().at(href)), "a/b@example.org");
         }},
        {"changed here: its file rewritten", [](World& w) { describe(w.record(0), "Anna's 67th birthday"); },
         [](World& w, const SyncOutcome& o) {
             // The record got its key in the first sync, so a change made here touches the folder
             // alone.
             EXPECT_FALSE(o.databaseChanged);
             ASSERT_EQ(o.changes.size(), 1u);
             EXPECT_NE(w.fileOf("Anna's 67th birthday"), "");
             EXPECT_EQ(w.fileOf("Anna's birthday"), "");
         }},
        {"changed in the folder: the record takes the change and keeps its key",
         [](World& w) { w.editFile(w.fileOf("Project meeting"), "SUMMARY:Project meeting", "SUMMARY:Project review"); },
         [](World& w, const SyncOutcome& o) {
             // The change came from the folder, so there is nothing to write back.
             EXPECT_TRUE(o.changes.empty());
             const int i = w.find("Project review");
             ASSERT_GE(i, 0);
             EXPECT_EQ(w.find("Project meeting"), -1);
             // The first sync named the file after the key, so a match here shows that the
             // record's key did not change.
             EXPECT_EQ(w.fileOf("Project review"), *syncKeyOf(w.record(i)) + ".ics");
         }},
        {"deleted here: its file removed",
         [](World& w) {
             UndeleteBuffer u;
             int16_t changed = 0;
             // This removal is the user's and goes to a sink that records nothing, which leaves
             // w.removed for removals made by the sync.
             NoRemovedEventSink none;
             removeEvent(*w.table, 0, u, changed, none);
         },
         [](World& w, const SyncOutcome&) {
             EXPECT_EQ(w.files().size(), 1u);
             EXPECT_EQ(w.fileOf("Anna's birthday"), "");
         }},
        {"deleted in the folder: deleted here, through the saved-events file's sink",
         [](World& w) { w.removeFile(w.fileOf("Project meeting")); },
         [](World& w, const SyncOutcome&) {
             EXPECT_EQ(w.table->eventCount, 1);
             EXPECT_EQ(w.removed.removed, std::vector<std::string>{"Project meeting"});
         }},
        {"changed on both sides: the database keeps its version, the folder's is kept beside it",
         [](World& w) {
             describe(w.record(1), "Project meeting in room 4");
             w.editFile(w.fileOf("Project meeting"), "SUMMARY:Project meeting", "SUMMARY:Project meeting in room 9");
         },
         [](World& w, const SyncOutcome& o) {
             EXPECT_EQ(o.conflicts, 1);
             // The two synced events and the folder's version, added as an event of its own, each
             // with a file.
             EXPECT_EQ(w.table->eventCount, 3);
             EXPECT_GE(w.find("Project meeting in room 4"), 0);
             EXPECT_GE(w.find("Project meeting in room 9"), 0);
             EXPECT_EQ(w.files().size(), 3u);
             EXPECT_NE(w.fileOf("Project meeting in room 4"), "");
             EXPECT_NE(w.fileOf("Project meeting in room 9"), "");
         }},
        {"changed on both sides alike: no conflict",
         [](World& w) {
             describe(w.record(1), "Project review");
             w.editFile(w.fileOf("Project meeting"), "SUMMARY:Project meeting", "SUMMARY:Project review");
         },
         [](World& w, const SyncOutcome& o) {
             // Both sides arrived at the same content, so there is nothing to choose between and
             // nothing to write.
             EXPECT_EQ(o.conflicts, 0);
             EXPECT_TRUE(o.changes.empty());
             EXPECT_EQ(w.table->eventCount, 2);
         }},
        {"a rule the periods cannot hold: reported, left in the folder, nothing else changed",
         [](World& w) { w.writeFile("yoga.ics", phoneItem("yoga@example.org", "Yoga", "FREQ=WEEKLY;BYDAY=MO,WE")); },
         [](World& w, const SyncOutcome& o) {
             ASSERT_EQ(o.problems.size(), 1u);
             // The problem has to name the file, as no record exists that could point to it.
             EXPECT_NE(o.problems[0].find("yoga.ics"), std::string::npos);
             EXPECT_EQ(w.find("Yoga"), -1);
             EXPECT_EQ(w.files().at("yoga.ics"), phoneItem("yoga@example.org", "Yoga", "FREQ=WEEKLY;BYDAY=MO,WE"));
         }},
        {"deleted in the folder but changed here: written back",
         [](World& w) {
             w.removeFile(w.fileOf("Project meeting"));
             describe(w.record(1), "Project meeting moved");
         },
         [](World& w, const SyncOutcome&) {
             // A change outweighs a deletion on the other side, so the event stays and gets a file
             // again. The next case but one in this direction is the mirror image, with the change
             // in the folder.
             EXPECT_EQ(w.table->eventCount, 2);
             EXPECT_NE(w.fileOf("Project meeting moved"), "");
         }},
        {"deleted here but changed in the folder: added back",
         [](World& w) {
             w.editFile(w.fileOf("Project meeting"), "SUMMARY:Project meeting", "SUMMARY:Project meeting moved");
             UndeleteBuffer u;
             int16_t changed = 0;
             NoRemovedEventSink none;
             // Slot 1 is the project meeting, the event whose file was just edited.
             removeEvent(*w.table, 1, u, changed, none);
         },
         [](World& w, const SyncOutcome&) {
             EXPECT_GE(w.find("Project meeting moved"), 0);
             EXPECT_EQ(w.files().size(), 2u);
         }},
        {"a duplicated event: the copy gets a key and a file of its own",
         [](World& w) {
             // The copy brings the key along, so two records now claim the same file.
             w.add(w.record(0));
             describe(w.record(2), "Anna's party");
         },
         [](World& w, const SyncOutcome&) {
             EXPECT_NE(*syncKeyOf(w.record(0)), *syncKeyOf(w.record(2)));
             EXPECT_NE(w.fileOf("Anna's party"), "");
             EXPECT_NE(w.fileOf("Anna's birthday"), "");
         }},
        {"sorted: nothing to carry", [](World& w) { std::swap(w.record(0), w.record(1)); },
         [](World&, const SyncOutcome& o) {
             // Records are matched by key and not by slot, so a new order is no change.
             EXPECT_FALSE(o.databaseChanged);
             EXPECT_TRUE(o.changes.empty());
         }},
        {"the state lost: matched by UID and content, nothing doubled", [](World& w) { w.state = SyncState{}; },
         [](World& w, const SyncOutcome& o) {
             // The keys in the records still match the UIDs in the files, so no new keys are given
             // out and the state is built up again.
             EXPECT_FALSE(o.databaseChanged);
             EXPECT_TRUE(o.changes.empty());
             EXPECT_EQ(w.table->eventCount, 2);
             EXPECT_EQ(w.files().size(), 2u);
         }},
        {"the state lost and the keys too (a copy of the file from before): matched by content",
         [](World& w) {
             w.state = SyncState{};
             // The key is kept in this field, so clearing it leaves record 0 with its content as
             // the one link to its file.
             w.record(0).reservedText.fill(0);
         },
         [](World& w, const SyncOutcome& o) {
             EXPECT_TRUE(o.changes.empty());
             EXPECT_EQ(w.table->eventCount, 2);
             // The record has taken over the UID of the matching file instead of getting a fresh
             // key, which would have made a second file.
             EXPECT_EQ(w.fileOf("Anna's birthday"), *syncKeyOf(w.record(0)) + ".ics");
         }},
        {"a restored database with a deleted event's key: written to the folder again",
         [](World& w) {
             // A copy and not a reference, because slot 0 is overwritten below.
             const EventRecord old = w.record(0);
             w.removeFile(w.fileOf("Anna's birthday"));
             w.table->eventCount = 1;
             w.record(0) = w.record(1);
             w.sync();  // the deletion reaches the database
             w.add(old);
         },
         [](World& w, const SyncOutcome&) {
             // The returning key must not be taken for the deletion already carried out, which
             // would remove the event a second time.
             EXPECT_EQ(w.table->eventCount, 2);
             EXPECT_NE(w.fileOf("Anna's birthday"), "");
         }},
        {"a once-off event in the folder that is over: left there, not taken, not reported",
         [](World& w) {
             std::string past = phoneItem("past@example.org", "Old dentist");
             // The two equal calls change different lines: the first moves DTSTART, after which
             // the first match left is DTEND. The searched text is 11 characters long, as is its
             // replacement.
             past.replace(past.find("20270310T09"), 11, "20260110T09");
             past.replace(past.find("20270310T09"), 11, "20260110T09");
             w.writeFile("past.ics", past);
         },
         [](World& w, const SyncOutcome& o) {
             EXPECT_TRUE(o.problems.empty());
             EXPECT_EQ(w.find("Old dentist"), -1);
             // The two synced files and the past one, which stays.
             EXPECT_EQ(w.files().size(), 3u);
         }},
        {"an item that is not iCalendar: reported and left",
         [](World& w) { w.writeFile("junk.ics", "not a calendar\r\n"); },
         [](World& w, const SyncOutcome& o) {
             EXPECT_EQ(o.problems.size(), 1u);
             EXPECT_EQ(w.files().at("junk.ics"), "not a calendar\r\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.add(yearly(EventTypeCode::Birthday, 14, 7, 1960).text("Anna's birthday").warning(5));
        w.add(
            onceOff(EventTypeCode::Meeting, 10, 5, 2027).starts(10, 0, 'a').ends(11, 30, 'a').text("Project meeting"));
        w.sync();
        // An assertion, because the changes below rely on both events having a file.
        ASSERT_EQ(w.files().size(), 2u);
        c.change(w);
        const SyncOutcome outcome = w.sync();
        EXPECT_FALSE(outcome.refused);
        c.check(w, outcome);
        // Taken with the contents, so the comparison after the third sync also catches a file
        // rewritten under the same name.
        const std::map<std::string, std::string> before = w.files();
        const SyncOutcome again = w.sync();
        EXPECT_FALSE(again.databaseChanged);
        EXPECT_TRUE(again.changes.empty());
        EXPECT_EQ(again.conflicts, 0);
        EXPECT_EQ(w.files(), before);
        const FolderListing listing = listCalendarFolder(w.folder);
        // The state goes through its text form here, so this also checks that what is written can
        // be read back.
        const std::string text = syncStateText(w.state);
        std::string folder;
        std::vector<SyncEntryView> entries;
        ASSERT_EQ(scanSyncState(text, folder, entries), StateRead::Read);
        // The quick check has to agree with the merge. An item that was reported, such as
        // yoga.ics, still counts as something to sync; an event left out because it is over does
        // not.
        EXPECT_EQ(nothingToSync(*w.table, listing.entries, entries), outcome.problems.empty());
    }
}

TEST(SyncMerge, AUidTooLongForTheRecordStaysTheFilesUid) {
    World w;
    const std::string uid(80, 'u');
    w.writeFile("long.ics", phoneItem(uid, "Long one"));
    w.sync();
    const int i = w.find("Long one");
    ASSERT_GE(i, 0);
    // The record holds a key derived from the UID in place of the 80 characters themselves.
    EXPECT_EQ(*syncKeyOf(w.record(i)), syncKeyOfUid(uid));
    // Changing the event here forces its file to be written, which is when the full UID could be
    // lost to the derived key.
    describe(w.record(i), "Long one later");
    const SyncOutcome outcome = w.sync();
    ASSERT_EQ(outcome.changes.size(), 1u);
    EXPECT_EQ(w.fileOf("Long one later"), "long.ics");
    EXPECT_EQ(itemUid(w.files().at("long.ics")), uid);  // folded over two lines, read as one
    EXPECT_TRUE(w.sync().changes.empty());
}

// With a single event, removing its file empties the folder, and the merge would have to delete
// all that the database holds.
TEST(SyncMerge, RefusesToDeleteEverythingWhenOneSideIsEmptied) {
    World w;
    w.add(yearly(EventTypeCode::Birthday, 14, 7, 1960).text("Anna's birthday"));
    w.sync();
    w.removeFile(w.fileOf("Anna's birthday"));
    const SyncOutcome refused = w.sync();
    EXPECT_TRUE(refused.refused);
    // Refusing leaves the table as it was, and sync() keeps the old state, so the forced sync
    // below meets the same deletion and carries it out.
    EXPECT_EQ(w.table->eventCount, 1);
    const SyncOutcome forced = w.sync(true);
    EXPECT_FALSE(forced.refused);
    EXPECT_EQ(w.table->eventCount, 0);
}

TEST(SyncMerge, AFullDatabaseTakesNoMoreAndSaysSo) {
    World w;
    for (int i = 0; i < kMaxEvents; ++i) {
        // The remainders keep each date valid, with days 1 to 28 and months 1 to 12: number 30
        // falls on 3 July. The number in the text keeps the descriptions distinct.
        w.add(yearly(EventTypeCode::Birthday, 1 + i % 28, 1 + i % 12, 1960).text("Birthday " + std::to_string(i)));
    }
    w.sync();
    w.writeFile("phone-1.ics", phoneItem("phone-1@example.org", "Dentist"));
    const SyncOutcome outcome = w.sync();
    EXPECT_EQ(w.table->eventCount, kMaxEvents);
    ASSERT_EQ(outcome.problems.size(), 1u);
    EXPECT_NE(outcome.problems[0].find("no room"), std::string::npos);
    // The item that found no room stays in the folder beside the files of the full table.
    EXPECT_EQ(w.files().size(), size_t(kMaxEvents) + 1);
}

// A write that fails (a full disk) leaves the entry with which the next sync writes again.
TEST(SyncMerge, AChangeThatCannotBeMadeKeepsTheEntryThatRetriesIt) {
    test::TempDir dir;
    SyncOutcome outcome;
    // The entry the state must fall back to if the write fails; its values differ from those put
    // into the state below, so the exchange can be seen.
    const SyncEntry retry{"k", "k.ics", false, 0, 99, {1, 2, 3, 4}};
    // The write fails because the subfolder does not exist.
    outcome.changes.push_back({"no-such-folder/k.ics", std::string("x"), "k", retry});
    outcome.state.entries.push_back({"k", "no-such-folder/k.ics", false, 5, 6, {}});
    // This change carries no fallback entry, and its write succeeds, so one failure does not hold
    // up the changes after it.
    outcome.changes.push_back({"new.ics", std::string("y"), "n", std::nullopt});
    outcome.state.entries.push_back({"n", "new.ics", false, 7, 8, {}});
    const std::vector<std::string> failures = applyFolderChanges(dir.path(), outcome);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("no-such-folder/k.ics"), std::string::npos);
    ASSERT_EQ(outcome.state.entries.size(), 2u);
    // The failed item's entry is replaced as a whole, including the file name, and keeps its place
    // in the list.
    EXPECT_EQ(outcome.state.entries[0], retry);
    EXPECT_NE(outcome.state.entries[1].stamp, FileStamp{});  // the written item's stamp
}

}  // namespace
}  // namespace kestal
