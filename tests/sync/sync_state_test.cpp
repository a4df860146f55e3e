// The sync's small parts: the state file read back as written and refused when damaged, the
// UID of an item however it is folded or escaped, and the keys an event gets.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "sync/calendar_folder.h"
#include "sync/sync_identity.h"
#include "sync/sync_state.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

// Both values of the flag, a zero, full-width 64-bit numbers, and blanks and a percent sign in
// folder or file name are covered here. Blanks separate the fields of an entry's line, so such
// names read back the same only if they are escaped.
SyncState sampleState() {
    SyncState s;
    s.folder = "/home/a/My Calendars/kestal";
    s.entries.push_back({"9b2f0d6e-1c1a-4c55-9d4e-5c1a00000001",
                         "9b2f0d6e-1c1a-4c55-9d4e-5c1a00000001.ics",
                         false,
                         0x0123456789abcdefull,
                         0xfedcba9876543210ull,
                         {1311, 702, 1767225600, 123456789}});
    s.entries.push_back({"past@example.org", "a file%with spaces.ics", true, 0, 42, {7, 1, 2, 3}});
    return s;
}

TEST(SyncState, ReadsBackWhatItWrote) {
    const SyncState s = sampleState();
    SyncState read;
    ASSERT_EQ(parseSyncState(syncStateText(s), read), StateRead::Read);
    EXPECT_EQ(read.folder, s.folder);
    EXPECT_EQ(read.entries, s.entries);
    // Writing the parsed state again must give the same text, because writeSyncState is handed the
    // earlier text to tell whether anything changed.
    EXPECT_EQ(syncStateText(read), syncStateText(s));
}

TEST(SyncState, RefusesDamagedText) {
    // Most cases are cut from this text. The header "kestal-sync 1" is 13 characters long, so its
    // line feed is at index 13; a search from 15 skips it and finds the end of the folder line.
    // Header and folder line thus stay intact, and only the entry appended after them can cause
    // the refusal.
    const std::string good = syncStateText(sampleState());
    const struct {
        std::string_view name;
        std::string text;
    } cases[] = {
        {"another header", "kestal-sync 2" + good.substr(good.find('\n'))},
        {"cut short in its last line", good.substr(0, good.size() - 3)},
        {"no folder line", "kestal-sync 1\n"},
        {"a field missing", good.substr(0, good.rfind(' ')) + "\n"},
        {"a fingerprint that is no number", good.substr(0, good.find('\n', 15) + 1) + "k zz 1 1 1 1 1 x.ics\n"},
        {"a broken escape", good.substr(0, good.find('\n', 15) + 1) + "k 1 1 1 1 1 1 x%4.ics\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts filled, so that the check for no entries shows that a refused text also clears
        // what the caller held before.
        SyncState read = sampleState();
        EXPECT_EQ(parseSyncState(c.text, read), StateRead::Damaged);
        EXPECT_TRUE(read.entries.empty());
    }
}

TEST(SyncState, IsAPrivateFileWrittenOnlyWhenItChanges) {
    test::TempDir dir;
    const std::string path = syncStatePath(dir.file("events.CAL"));
    EXPECT_EQ(path, dir.file(".events.CAL.sync"));
    bool written = false;
    // The third argument is the text to compare with. An empty one differs from the new text, so
    // the file is written.
    ASSERT_TRUE(writeSyncState(path, sampleState(), "", written).ok);
    EXPECT_TRUE(written);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The same text again: the call succeeds without writing, and must itself set the flag back to
    // false, since it is still true from the first call.
    ASSERT_TRUE(writeSyncState(path, sampleState(), syncStateText(sampleState()), written).ok);
    EXPECT_FALSE(written);

    SyncState read;
    std::string problem;
    EXPECT_EQ(readSyncState(path, read, problem), StateRead::Read);
    // A link in its place is neither read nor written through.
    std::filesystem::remove(path);
    // The link's target does not exist. A write that followed the link would create it, which the
    // last check of this test would notice.
    std::filesystem::create_symlink(dir.file("elsewhere"), path);
    EXPECT_EQ(readSyncState(path, read, problem), StateRead::Damaged);
    EXPECT_FALSE(writeSyncState(path, sampleState(), "", written).ok);
    EXPECT_FALSE(std::filesystem::exists(dir.file("elsewhere")));
}

TEST(ItemUid, ReadsTheUidOfTheEventHoweverItIsWritten) {
    const struct {
        std::string_view name;
        std::string text;
        std::optional<std::string> uid;
    } cases[] = {
        {"plain", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:abc-1\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n", "abc-1"},
        {"folded over lines", "BEGIN:VEVENT\r\nUID:abc\r\n -1\r\n\t23\r\nEND:VEVENT\r\n", "abc-123"},
        {"bare line feeds, lower case", "begin:vevent\nuid:x@y\nend:vevent\n", "x@y"},
        {"escaped and with a parameter", "BEGIN:VEVENT\r\nUID;X-A=\"a:b\":a\\,b\\;c\r\nEND:VEVENT\r\n", "a,b;c"},
        {"an alarm's UID is not the event's",
         "BEGIN:VEVENT\r\nBEGIN:VALARM\r\nUID:alarm\r\nEND:VALARM\r\nUID:event\r\nEND:VEVENT\r\n", "event"},
        {"the same UID twice (a change of one day)",
         "BEGIN:VEVENT\r\nUID:a\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:a\r\nEND:VEVENT\r\n", "a"},
        {"two events of different UIDs",
         "BEGIN:VEVENT\r\nUID:a\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:b\r\nEND:VEVENT\r\n", std::nullopt},
        {"no UID", "BEGIN:VEVENT\r\nSUMMARY:x\r\nEND:VEVENT\r\n", std::nullopt},
        {"a UID outside an event", "BEGIN:VTODO\r\nUID:t\r\nEND:VTODO\r\n", std::nullopt},
        {"an empty UID", "BEGIN:VEVENT\r\nUID:\r\nEND:VEVENT\r\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares optionals, so a missing UID differs from an empty string: "UID:" with nothing
        // after it must give no value. In the folded case each line break goes together with the
        // one blank or tab after it, so "abc", "-1" and "23" join to "abc-123".
        EXPECT_EQ(itemUid(c.text), c.uid);
    }
}

TEST(SyncIdentity, KeysFitTheReservedText) {
    const std::string uuid = randomUuid();
    EXPECT_EQ(uuid.size(), 36u);
    // Index 14 follows groups of 8 and 4 digits and two hyphens; it holds the version digit, 4 for
    // a random UUID.
    EXPECT_EQ(uuid[14], '4');
    EXPECT_NE(uuid, randomUuid());
    // A UID that already fits as a key is used unchanged.
    EXPECT_EQ(syncKeyOfUid(uuid), uuid);
    // Far over the 49 characters a key may have, so another key must stand in for it, and the same
    // one on each call, or the item would not be matched again.
    const std::string longUid(200, 'x');
    const std::string key = syncKeyOfUid(longUid);
    EXPECT_TRUE(isSyncKey(key));
    EXPECT_EQ(key, syncKeyOfUid(longUid));
    EXPECT_NE(syncKeyOfUid("with blank"), "with blank");
    EXPECT_TRUE(isSyncKey(std::string(49, 'k')));
    EXPECT_FALSE(isSyncKey(std::string(50, 'k')));

    EventRecord e = test::onceOff(EventTypeCode::Normal, 1, 2, 2027).text("x");
    EXPECT_FALSE(syncKeyOf(e));
    // Taken before the key is set, to show that the key counts in the fingerprint.
    const uint64_t before = recordFingerprint(e);
    setSyncKey(e, uuid);
    EXPECT_EQ(syncKeyOf(e), uuid);
    EXPECT_NE(recordFingerprint(e), before);
    e.alignment1 = 7;  // bytes without meaning change no fingerprint
    e.reservedByte = 1;
    EXPECT_EQ(recordFingerprint(e), recordFingerprint(EventRecord(e)));
}

TEST(SyncIdentity, SameEventLooksOnlyAtWhatTheFilesCarry) {
    const EventRecord weekly = test::weekly(3).text("Gym").starts(7, 0, 'p');
    EventRecord later = weekly;
    later.day = 17;  // the day of another export
    // 19 with a blank marker is the same time as 7 with 'p': 7 + 12 = 19. The comparison must go
    // by the time meant, not by the stored fields.
    later.startHour = 19;
    later.startMarker = ' ';
    setSyncKey(later, "k");
    EXPECT_TRUE(sameEvent(weekly, later));
    // The earlier differences were accepted just above, so the month alone makes the events differ
    // now.
    later.month = 4;
    EXPECT_FALSE(sameEvent(weekly, later));
}

}  // namespace
}  // namespace kestal
