// checkLastBoot: first boot, the same day, a new day, a LastBoot in the future or not a date,
// and a profile that cannot be written.
#include "shell/last_boot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "reminders/last_boot.h"
#include "shell/settings.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using test::RecordingReporter;
using test::TempDir;

// Answers every box with Ok at once and keeps only its text, so a test can tell whether the
// first-boot box was shown and how often.
class RecordingDisplay final : public MessageDisplay {
public:
    Answer showBox(const BoxDescription& box) override {
        texts.push_back(box.text);
        return Answer::Ok;
    }
    std::vector<std::string> texts;
};

// Taken from the program's own description of the box, so a change of wording does not disturb
// these tests. The wording itself is checked in messages_test.cpp.
const std::string kFirstBootText = describeFixedBox(FixedBox::NoBootData).text;
const std::string kLastBootWriteError = "Error Writing to OS2.INI";

// Each case writes a profile, runs the check once, and compares the return value, the boxes shown
// and the entry left behind. A result of 1 means that the day's check is due, 0 that it is not.
TEST(CheckLastBoot, OnceADay) {
    struct Case {
        std::string_view name;
        // No value means that the profile has no LastBoot line at all, and only that counts as a
        // first boot. An empty string writes the line with nothing after the equals sign, which
        // gives 1 but shows no box.
        std::optional<std::string> stored;
        Date today;
        int16_t result;
        bool firstBoot;
        // The entry after the call. It is rewritten only when the result is 1: a date in the
        // future stays as it is, and so does "9/7/1997" without its zeros.
        std::optional<std::string> after;
    };
    const Date today{22, 12, 2026};
    // The dates are chosen so that a wrong reading changes the result. "08/07/1997" is 8 July, the
    // day before 9 July, giving 1; read month first it would be 7 August, in the future, giving 0.
    // Likewise "31/02/2030" and "01/13/2030" would count as future dates if they were accepted.
    const Case cases[] = {
        {"first boot", std::nullopt, today, 1, true, "22/12/2026"},
        {"same day", "22/12/2026", today, 0, false, "22/12/2026"},
        {"day before", "21/12/2026", today, 1, false, "22/12/2026"},
        {"later day of an earlier year", "23/12/2025", today, 1, false, "22/12/2026"},
        {"earlier day of a later month", "01/12/2026", today, 1, false, "22/12/2026"},
        {"tomorrow: the clock was set back", "23/12/2026", today, 0, false, "23/12/2026"},
        {"years ahead", "01/01/2030", today, 0, false, "01/01/2030"},
        {"always day first", "08/07/1997", {9, 7, 1997}, 1, false, "09/07/1997"},
        {"day first, not month first", "10/07/1997", {9, 8, 1997}, 1, false, "09/08/1997"},
        {"no leading zeros", "9/7/1997", {9, 7, 1997}, 0, false, "9/7/1997"},
        {"not a date", "garbage", today, 1, false, "22/12/2026"},
        {"empty", "", today, 1, false, "22/12/2026"},
        {"no such day", "31/02/2030", today, 1, false, "22/12/2026"},
        {"month 13", "01/13/2030", today, 1, false, "22/12/2026"},
        {"first day of the year", std::nullopt, {1, 1, 2000}, 1, true, "01/01/2000"},
    };
    const TempDir dir;
    Profile profile(dir.file("kestal.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One Profile object serves all the cases while the file beneath it is replaced, so the
        // results hold only if it reads the file's present contents.
        std::filesystem::remove(profile.path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the check reads it. The Save File entry is there to show that a rewrite
        // keeps its neighbours.
        std::ofstream(profile.path()) << "[Kestal]\nSave File=keep\n"
                                      << (c.stored ? "LastBoot=" + *c.stored + "\n" : std::string());
        const FixedClock clock(c.today);
        RecordingDisplay informer;
        RecordingReporter reporter;
        EXPECT_EQ(checkLastBoot(profile, clock, informer, reporter), c.result);
        EXPECT_EQ(informer.texts, c.firstBoot ? std::vector<std::string>{kFirstBootText} : std::vector<std::string>{});
        EXPECT_TRUE(reporter.messages.empty());
        EXPECT_EQ(profile.queryString(kProfileApplication, kLastBootKey), c.after);
        EXPECT_EQ(profile.queryString(kProfileApplication, kSaveFileKey), "keep");
    }
}

// The calls share one profile, so each 0 depends on the date stored by the call before it.
TEST(CheckLastBoot, SecondStartOfTheDayRunsNoCheck) {
    const TempDir dir;
    // The folders do not exist yet. The first call has to create them, or its write would fail and
    // the reporter would hold a message.
    Profile profile(dir.file("config/kestal/kestal.ini"));
    FixedClock clock({31, 12, 1999});
    RecordingDisplay informer;
    RecordingReporter reporter;
    EXPECT_EQ(checkLastBoot(profile, clock, informer, reporter), 1);
    EXPECT_EQ(checkLastBoot(profile, clock, informer, reporter), 0);
    // Crosses a year's end, where both the day and the month become smaller although the date is
    // later.
    clock.set({1, 1, 2000});
    EXPECT_EQ(checkLastBoot(profile, clock, informer, reporter), 1);
    EXPECT_EQ(checkLastBoot(profile, clock, informer, reporter), 0);
    // Four starts but one box: it belongs to the missing entry, not to each new day.
    EXPECT_EQ(informer.texts.size(), 1u);
    EXPECT_TRUE(reporter.messages.empty());
}

// A failed write must not hold back the day's check: the result is the same as if the date had
// been stored, with an error reported besides.
TEST(CheckLastBoot, FailedWriteIsReportedAndTheCheckStillRuns) {
    struct Case {
        std::string_view name;
        std::optional<std::string> stored;
        int16_t result;
        bool reported;
    };
    const Case cases[] = {
        {"first boot", std::nullopt, 1, true},
        {"new day", "01/01/2000", 1, true},
        {"same day writes nothing", "22/12/2026", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, because the directory that blocks the lock would otherwise
        // still be there.
        const TempDir dir;
        Profile profile(dir.file("kestal.ini"));
        std::ofstream(profile.path()) << "[Kestal]\n" << (c.stored ? "LastBoot=" + *c.stored + "\n" : std::string());
        // The writer's lock cannot be taken, so every write fails while the profile reads well.
        std::filesystem::create_directory(profile.path() + ".lock");
        const FixedClock clock({22, 12, 2026});
        RecordingDisplay informer;
        RecordingReporter reporter;
        EXPECT_EQ(checkLastBoot(profile, clock, informer, reporter), c.result);
        // Has to come before the second call below, which uses the same reporter.
        EXPECT_EQ(reporter.messages,
                  c.reported ? std::vector<std::string>{kLastBootWriteError} : std::vector<std::string>{});
        // Nothing was stored, so the old entry, or its absence, is what the next call finds.
        EXPECT_EQ(profile.queryString(kProfileApplication, kLastBootKey), c.stored);
        // The next start of the day runs the check again.
        EXPECT_EQ(checkLastBoot(profile, clock, informer, reporter), c.result);
    }
}

TEST(LastBootRule, StoredFormRoundTrips) {
    // Includes the leap day of 2000, a century year that has one because it divides by 400, and
    // years at both ends of a wide range.
    for (const Date date : {Date{9, 7, 1997}, Date{1, 1, 1900}, Date{29, 2, 2000}, Date{31, 12, 9999}}) {
        SCOPED_TRACE(formatLastBoot(date));
        EXPECT_EQ(parseLastBoot(formatLastBoot(date)), date);
    }
    EXPECT_EQ(formatLastBoot({9, 7, 1997}), "09/07/1997");
    EXPECT_EQ(parseLastBoot("29/02/2001"), std::nullopt);
    // Text after a complete date is ignored and does not make the entry invalid.
    EXPECT_EQ(parseLastBoot("09/07/1997 and more"), (Date{9, 7, 1997}));
}

}  // namespace
}  // namespace kestal
