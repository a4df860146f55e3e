// Find Event, the statistics, the product information, the date calculator and the options
// through their controls.
#include "ui/utility_dialogs.h"

#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <vector>

#include "resources/utility_templates.h"
#include "shell/settings.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/fake_list.h"
#include "tests/ui/fake_user.h"
#include "tests/ui/template_form.h"
#include "ui/find_dialog.h"

namespace kestal {
namespace {

using test::EventBuilder;
using test::TemplateForm;

// The state, list and user live across calls of search, while the form and the dialog are new each
// time. What one search leaves in the state is therefore what the next one opens with. The events
// sit at indexes 0 "Staff party", 1 "Dentist" and 2 "Garden PARTY", and the tests check the list's
// selection against these.
struct Finding {
    Finding() : form(res::find::kTemplate), list(state) {
        state.database.events = *test::tableOf(
            {EventBuilder().text("Staff party"), EventBuilder().text("Dentist"), EventBuilder().text("Garden PARTY")});
    }
    // Opens the dialog, types the text (unless null) and presses "~Search".
    bool search(const char* typed) {
        // A fresh form drops the typed text, the focus, the alarm count and the dismissals of the
        // search before, so checks on the form see the last search alone. The counts in user add
        // up over searches.
        form = TemplateForm(res::find::kTemplate);
        FindDialog dialog(state, form, list, user);
        dialog.fill();
        // Taken between fill and the typing, so it holds the text the dialog itself put into the
        // field.
        shown = form.text(res::find::kTextField);
        if (typed) {
            form.setText(res::find::kTextField, typed);
        }
        return dialog.onSearch();
    }
    AppState state;
    TemplateForm form;
    test::FakeList list;
    test::FakeUser user;
    std::string shown;
};

// "party" finds event 0. The reopened dialog offers PARTY, and searching with it untouched passes
// over "Dentist" to event 2. Typing "party" again goes back to event 0, although event 2 was the
// last one found.
TEST(FindDialog, TheHeldUpperCaseTextGoesOnWhileATypedTextStartsOver) {
    Finding f;
    EXPECT_TRUE(f.search("party"));
    EXPECT_EQ(f.shown, "");
    EXPECT_EQ(f.list.selected, std::set<int>{0});
    EXPECT_EQ(f.form.dismissed, std::vector<int>{1});
    // This alarm is counted by the user fake, apart from the form's own count, and is expected
    // once for a successful search.
    EXPECT_EQ(f.user.alarms, 1);

    EXPECT_TRUE(f.search(nullptr));  // reopened with PARTY, searched at once
    EXPECT_EQ(f.shown, "PARTY");
    EXPECT_EQ(f.list.selected, std::set<int>{2});

    EXPECT_TRUE(f.search("party"));  // typed anew: from the first event again
    EXPECT_EQ(f.list.selected, std::set<int>{0});
}

TEST(FindDialog, NoMatchReportsAndStaysOpenWithTheFieldEmptyNextTime) {
    Finding f;
    // A line is selected beforehand so that a failed search which cleared or moved the selection
    // would show up below.
    f.list.selected = {1};
    EXPECT_FALSE(f.search("holiday"));
    EXPECT_EQ(f.user.nothingFound, 1);
    EXPECT_TRUE(f.form.dismissed.empty());
    EXPECT_EQ(f.state.search.lastFound, -1);
    EXPECT_EQ(f.list.selected, std::set<int>{1});
    // The result does not matter here: the call reopens the dialog on the same state, and only the
    // text it opened with is checked.
    f.search("x");
    EXPECT_EQ(f.shown, "");
}

TEST(FindDialog, EmptyTextIsRefusedWithTheAlarm) {
    // Blanks alone count as no text. Each text gets its own Finding, so the counts start from
    // zero.
    for (const char* typed : {"", "   "}) {
        SCOPED_TRACE(typed);
        Finding f;
        EXPECT_FALSE(f.search(typed));
        EXPECT_EQ(f.form.alarms, 1);
        EXPECT_EQ(f.form.focus, res::find::kTextField);
        // Tells a refusal from a search that ran and matched nothing, which would also return
        // false.
        EXPECT_EQ(f.user.nothingFound, 0);
        EXPECT_TRUE(f.list.selected.empty());
    }
}

TEST(StatisticsDialog, ShowsTheCountsOfBothTables) {
    AppState state;
    state.database.events = *test::tableOf({
        EventBuilder().period('Y').type('B'), EventBuilder().period('Y').type('W'),
        EventBuilder().period('O').type('*'), EventBuilder().period('R').type('N'),
        EventBuilder().period(0).type(0),  // stored without period and type: counted nowhere
    });
    // Only the count is set and no slot is filled, so the 3 expected below has to come from
    // programCount.
    state.database.programs.programCount = 3;
    TemplateForm form(res::statistics::kTemplate);
    StatisticsDialog dialog(state, form);
    dialog.fill();
    EXPECT_EQ(form.text(res::statistics::kEventCount), "5");
    EXPECT_EQ(form.text(res::statistics::kProgramCount), "3");
    // The nine counts add up to 8: four events, each counted once by its period and once by its
    // type. The 2 belongs to the two events of period 'Y'. The fifth event still counts in the
    // total of 5 above.
    const std::vector<std::pair<int, std::string>> expected{{3172, "1"}, {3173, "0"}, {3176, "2"},
                                                            {3197, "1"}, {3178, "1"}, {3192, "1"},
                                                            {3193, "1"}, {3199, "1"}, {3194, "0"}};
    for (const auto& [id, text] : expected) {
        EXPECT_EQ(form.text(id), text) << id;
    }
    dialog.onButton(res::statistics::kOkButton);
    EXPECT_EQ(form.dismissed, std::vector<int>{1});
}

// Each half is cut to a whole number before the subtraction. The window goes to x = 512 - 151 =
// 361 and y = 384 - 65 = 319, and the bitmap to x = 151 - 80 = 71. Halving the difference instead
// would give 318 for y and 70 for the bitmap.
TEST(ProductInfoDialog, CentresItselfOnTheScreenAndTheBitmapInItself) {
    TemplateForm form(res::product::kTemplate);
    // The size has to be set before fill, which places the bitmap by its width.
    form.resize(res::product::kBitmap, 161, 64);
    ProductInfoDialog dialog(form);
    dialog.fill();
    const WindowRect self = form.geometry(DialogForm::kSelf);
    EXPECT_EQ(self.x, 1024 / 2 - 302 / 2);
    EXPECT_EQ(self.y, 768 / 2 - 131 / 2);
    EXPECT_EQ(form.geometry(res::product::kBitmap).x, 302 / 2 - 161 / 2);
    dialog.onButton(res::product::kCloseButton);
    EXPECT_EQ(form.dismissed, std::vector<int>{1});
}

TEST(DateCalculatorDialog, ShowsDayNumbersDifferenceAndBreakdownInBothOrders) {
    struct Case {
        Date start, finish;
        std::string startDay, finishDay, difference, days, months, years;
    };
    // Day 1 is 1 January 1900, and the difference is the finish number less the start number. The
    // breakdown takes whole months first: 20 October to 20 January is 3 months, and on to 15
    // February is 26 days. From 20 March 1990, 11 months lead to 20 February 1991, and 23 days
    // more to 15 March, as that February has 28 days.
    const Case cases[] = {
        {{1, 1, 1900}, {2, 1, 1900}, "1", "2", "1", "1", "0", "0"},
        {{31, 12, 1999}, {1, 1, 2000}, "36524", "36525", "1", "1", "0", "0"},
        {{20, 10, 1990}, {15, 2, 1991}, "33165", "33283", "118", "26", "3", "0"},
        {{20, 3, 1990}, {15, 3, 1991}, "32951", "33311", "360", "23", "11", "0"},
        {{15, 10, 1990}, {20, 2, 1991}, "33160", "33288", "128", "5", "4", "0"},
    };
    // Order 0 puts the day before the month, order 1 the month before the day. The results must be
    // the same in both.
    for (int16_t order : {int16_t{0}, int16_t{1}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.start.day) + "." + std::to_string(c.start.month) + "." +
                         std::to_string(c.start.year) + (order == 0 ? " day first" : " month first"));
            AppState state;
            state.dateFormat.dateOrder = order;
            TemplateForm form(res::calculator::kTemplate);
            DateCalculatorDialog dialog(state, form);
            dialog.fill();
            using namespace res::calculator;
            const bool dayFirst = order == 0;
            // The form has separate day and month fields for each order, and fill decides which of
            // them show. One start field and one finish field stand for the rest here.
            EXPECT_EQ(form.visible(kStartMonthFirst), !dayFirst);
            EXPECT_EQ(form.visible(kFinishDayFirst), dayFirst);
            // Only the fields of the current order are filled. With the month first, 20 March goes
            // as 20 into kStartDaySecond and 3 into kStartMonthFirst. The year has a single field
            // for both orders.
            form.setText(dayFirst ? kStartDayFirst : kStartDaySecond, std::to_string(c.start.day));
            form.setText(dayFirst ? kStartMonthSecond : kStartMonthFirst, std::to_string(c.start.month));
            form.setText(kStartYear, std::to_string(c.start.year));
            form.setText(dayFirst ? kFinishDayFirst : kFinishDaySecond, std::to_string(c.finish.day));
            form.setText(dayFirst ? kFinishMonthSecond : kFinishMonthFirst, std::to_string(c.finish.month));
            form.setText(kFinishYear, std::to_string(c.finish.year));
            dialog.onButton(kCalculateButton);
            EXPECT_EQ(form.alarms, 0);
            EXPECT_EQ(form.text(kStartDayNumber), c.startDay);
            EXPECT_EQ(form.text(kFinishDayNumber), c.finishDay);
            EXPECT_EQ(form.text(kDifference), c.difference);
            EXPECT_EQ(form.text(kBreakdownDays), c.days);
            EXPECT_EQ(form.text(kBreakdownMonths), c.months);
            EXPECT_EQ(form.text(kBreakdownYears), c.years);
        }
    }
}

// The calculation goes in stages, the start before the finish, and stops at the first part it
// cannot take. What the earlier stage showed stays on the form.
TEST(DateCalculatorDialog, AMissingPartSoundsTheAlarmAndStops) {
    using namespace res::calculator;
    AppState state;
    state.dateFormat.dateOrder = 0;
    TemplateForm form(kTemplate);
    DateCalculatorDialog dialog(state, form);
    dialog.fill();
    form.setText(kStartDayFirst, "1");
    form.setText(kStartMonthSecond, "1");
    EXPECT_FALSE(dialog.onCalculate());  // no start year
    // The finish is empty as well, yet the alarm sounds once, because the start has already ended
    // the calculation.
    EXPECT_EQ(form.alarms, 1);
    EXPECT_EQ(form.text(kStartDayNumber), "");

    form.setText(kStartYear, "1900");
    form.setText(kFinishDayFirst, "x");
    form.setText(kFinishMonthSecond, "2");
    form.setText(kFinishYear, "1900");
    EXPECT_FALSE(dialog.onCalculate());  // a finish day that reads as 0
    // The form is the same one as before, so its count goes on from 1.
    EXPECT_EQ(form.alarms, 2);
    // The start was complete this time, so its number is shown although the finish is then refused
    // and no difference appears.
    EXPECT_EQ(form.text(kStartDayNumber), "1");
    EXPECT_EQ(form.text(kFinishDayNumber), "");
    EXPECT_EQ(form.text(kDifference), "");

    dialog.onButton(kOkButton);
    EXPECT_EQ(form.dismissed, std::vector<int>{1});
}

TEST(DateCalculatorDialog, ADateTheCalendarLacksIsRefusedAtItsField) {
    using namespace res::calculator;
    // The values index fieldOf below, so the two must keep the same order. kNone picks entry 0,
    // the focus value the test sets before it calculates.
    enum Part { kNone, kStartDay, kStartMonth, kFinishDay, kFinishMonth };
    struct Case {
        std::string_view name;
        Date start, finish;
        Part focus;            // kNone: the dates are taken
        std::string startDay;  // the start's day number afterwards
        std::string difference;
    };
    // A day its month lacks puts the focus on the day field, a month outside 1 to 12 on the month
    // field. A bad start leaves its number empty, while a bad finish comes after 46081, the number
    // of 1 March 2026, is shown. In the last case 1 March 2028 would be 731 days on, so 29
    // February is 730.
    const Case cases[] = {
        {"30 February as the start", {30, 2, 2026}, {1, 3, 2026}, kStartDay, "", ""},
        {"30 February as the finish", {1, 3, 2026}, {30, 2, 2026}, kFinishDay, "46081", ""},
        {"29 February of a common year", {29, 2, 2027}, {1, 3, 2027}, kStartDay, "", ""},
        {"31 June", {1, 3, 2026}, {31, 6, 2026}, kFinishDay, "46081", ""},
        {"a negative day", {-1, 3, 2026}, {1, 3, 2026}, kStartDay, "", ""},
        {"month 13", {1, 13, 2026}, {1, 3, 2026}, kStartMonth, "", ""},
        {"a negative month", {1, 3, 2026}, {1, -2, 2026}, kFinishMonth, "46081", ""},
        {"29 February of a leap year", {1, 3, 2026}, {29, 2, 2028}, kNone, "46081", "730"},
    };
    for (int16_t order : {int16_t{0}, int16_t{1}}) {
        const bool dayFirst = order == 0;
        const int fieldOf[] = {
            0, dayFirst ? kStartDayFirst : kStartDaySecond, dayFirst ? kStartMonthSecond : kStartMonthFirst,
            dayFirst ? kFinishDayFirst : kFinishDaySecond, dayFirst ? kFinishMonthSecond : kFinishMonthFirst};
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dayFirst ? ", day first" : ", month first"));
            AppState state;
            state.dateFormat.dateOrder = order;
            TemplateForm form(kTemplate);
            DateCalculatorDialog dialog(state, form);
            dialog.fill();
            // Clears any focus that fill has set, so a value other than 0 afterwards comes from
            // the calculation.
            form.focus = 0;
            form.setText(fieldOf[kStartDay], std::to_string(c.start.day));
            form.setText(fieldOf[kStartMonth], std::to_string(c.start.month));
            form.setText(kStartYear, std::to_string(c.start.year));
            form.setText(fieldOf[kFinishDay], std::to_string(c.finish.day));
            form.setText(fieldOf[kFinishMonth], std::to_string(c.finish.month));
            form.setText(kFinishYear, std::to_string(c.finish.year));
            EXPECT_EQ(dialog.onCalculate(), c.focus == kNone);
            EXPECT_EQ(form.alarms, c.focus == kNone ? 0 : 1);
            EXPECT_EQ(form.focus, fieldOf[c.focus]);
            EXPECT_EQ(form.text(kStartDayNumber), c.startDay);
            EXPECT_EQ(form.text(kDifference), c.difference);
        }
    }
}

// Ok trims both texts and writes the settings and the profile together, or refuses and writes
// neither. An empty file name is refused only while the box is checked.
TEST(OptionsDialog, ChecksTheFileNameAndWritesTheProfileAtOnce) {
    struct Case {
        std::string_view name;
        bool checkSave;
        std::string fileTyped, viewerTyped;
        bool accepted;
        std::string saveFlag, saveFile, viewer;  // the profile's keys afterwards
    };
    const Case cases[] = {
        {"blanks around the file name are dropped", true, "  OLDEVTS.TXT  ", " e.exe ", true, "1", "OLDEVTS.TXT",
         "e.exe"},
        {"saving clear takes an empty file name", false, "", "", true, "0", "", ""},
        {"saving clear still stores the file name", false, "kept.txt", "less", true, "0", "kept.txt", "less"},
        {"saving checked refuses an empty file name", true, "", "less", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        // Each case has a folder of its own, so no key is in the profile before Ok.
        Profile profile(dir.file("kestal.ini"));
        AppState state;
        state.settings.saveFile = "before.txt";
        state.settings.textViewer = "viewer";
        TemplateForm form(res::options::kTemplate);
        OptionsDialog dialog(state, form, profile);
        dialog.fill();
        using namespace res::options;
        EXPECT_FALSE(form.checked(kSaveRemovedBox));
        EXPECT_FALSE(form.enabled(kSaveFileField));
        EXPECT_EQ(form.text(kSaveFileField), "before.txt");
        EXPECT_EQ(form.text(kViewerField), "viewer");
        form.setChecked(kSaveRemovedBox, c.checkSave);
        // Checking the box on this form only changes its state. The dialog learns of the click
        // through onButton, and then enables or disables the file field to match.
        dialog.onButton(kSaveRemovedBox);
        EXPECT_EQ(form.enabled(kSaveFileField), c.checkSave);
        form.setText(kSaveFileField, c.fileTyped);
        form.setText(kViewerField, c.viewerTyped);
        dialog.onButton(kOkButton);
        const auto key = [&](std::string_view k) {
            return profile.queryString(kProfileApplication, k).value_or("(missing)");
        };
        if (!c.accepted) {
            EXPECT_EQ(form.alarms, 1);
            EXPECT_EQ(form.focus, kSaveFileField);
            EXPECT_TRUE(form.dismissed.empty());
            // A refusal must leave the settings and the profile as they were, not half written.
            EXPECT_EQ(state.settings.saveFile, "before.txt");
            EXPECT_EQ(key(kSaveRemovedDataKey), "(missing)");
            // Unchecking the box then lets Ok store the flag 0.
            form.setChecked(kSaveRemovedBox, false);
            dialog.onButton(kSaveRemovedBox);
            EXPECT_TRUE(dialog.onOk());
            EXPECT_EQ(key(kSaveRemovedDataKey), "0");
            continue;
        }
        EXPECT_EQ(form.dismissed, std::vector<int>{1});
        EXPECT_EQ(state.settings.saveRemovedData, c.checkSave ? 1 : 0);
        EXPECT_EQ(state.settings.saveFile, c.saveFile);
        EXPECT_EQ(key(kSaveRemovedDataKey), c.saveFlag);
        EXPECT_EQ(key(kSaveFileKey), c.saveFile);
        EXPECT_EQ(key(kTextViewerKey), c.viewer);

        // Reopened, it shows what was last confirmed.
        TemplateForm again(kTemplate);
        // A new form and dialog over the same state and profile, so what it shows can only have
        // come through those two.
        OptionsDialog reopened(state, again, profile);
        reopened.fill();
        EXPECT_EQ(again.checked(kSaveRemovedBox), c.checkSave);
        EXPECT_EQ(again.text(kSaveFileField), c.saveFile);
    }
}

// The Options dialog over a profile of its own that holds the lines under [Kestal], filled as
// it opens.
struct OptionsOnProfile {
    // Members are initialised in the order they are declared: dir, then written, then profile. The
    // lines are thus in the file before the Profile is made over it, and fill runs once the form
    // and dialog exist.
    explicit OptionsOnProfile(const std::string& lines) : written(writeLines(dir, lines)) { dialog.fill(); }
    static bool writeLines(const test::TempDir& folder, const std::string& lines) {
        return bool(std::ofstream(folder.file("kestal.ini")) << "[Kestal]\n" << lines);
    }
    test::TempDir dir;
    bool written;
    Profile profile{dir.file("kestal.ini")};
    AppState state;
    TemplateForm form{res::options::kTemplate};
    OptionsDialog dialog{state, form, profile};
};

TEST(OptionsDialog, RemindWithIsTheProfilesAndOkStoresAChangeOnly) {
    struct Case {
        std::string_view name;
        std::string stored;  // the profile's lines
        bool dialogShown;    // the Dialog button checked when it opens
        bool chooseNotification;
        std::optional<std::string> after;
    };
    // With nothing stored the Dialog button is checked, and Ok on that unchanged choice leaves the
    // key absent instead of writing the default. Choosing the other button stores its name.
    const Case cases[] = {
        {"nothing stored, kept", "", true, false, std::nullopt},
        {"nothing stored, Notification chosen", "", true, true, "Notification"},
        {"Notification stored, kept", "Remind With=Notification\n", false, true, "Notification"},
        {"Notification stored, Dialog chosen", "Remind With=Notification\n", false, false, "Dialog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsOnProfile options(c.stored);
        TemplateForm& form = options.form;
        OptionsDialog& dialog = options.dialog;
        Profile& profile = options.profile;
        using namespace res::options;
        EXPECT_EQ(form.checked(kRemindWithDialog), c.dialogShown);
        EXPECT_EQ(form.checked(kRemindWithNotification), !c.dialogShown);
        // Both buttons are set explicitly, so exactly one ends up checked whether or not the
        // template puts them in one group.
        form.setChecked(kRemindWithDialog, !c.chooseNotification);
        form.setChecked(kRemindWithNotification, c.chooseNotification);
        EXPECT_TRUE(dialog.onOk());
        // Compares optionals, so an absent key and an empty stored value are told apart.
        EXPECT_EQ(profile.queryString(kProfileApplication, kRemindWithKey), c.after);
    }
}

TEST(OptionsDialog, AlertMinutesIsTheProfilesAndOkStoresAWholeNumberOfADayAtMost) {
    struct Case {
        std::string_view name;
        std::string stored;  // the profile's lines
        std::string shown;   // the field when it opens
        std::string typed;
        bool accepted;
        std::optional<std::string> after;
    };
    // A day is 24 * 60 = 1440 minutes: 0 and 1440 are taken, -1 and 1441 refused. A blank field is
    // refused too, not read as 0. A stored 5000 shows as 1440, and Ok with that 1440 untouched
    // keeps 5000 in the profile.
    const Case cases[] = {
        {"nothing stored, kept", "", "10", "10", true, std::nullopt},
        {"nothing stored, 5 typed", "", "10", "5", true, "5"},
        {"off", "Alert Minutes=0\n", "0", "0", true, "0"},
        {"switched off", "Alert Minutes=15\n", "15", "0", true, "0"},
        {"a day", "", "10", "1440", true, "1440"},
        {"over a day", "", "10", "1441", false, std::nullopt},
        {"below 0", "", "10", "-1", false, std::nullopt},
        {"empty", "Alert Minutes=15\n", "15", " ", false, "15"},
        {"more than a day stored shows a day, kept", "Alert Minutes=5000\n", "1440", "1440", true, "5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsOnProfile options(c.stored);
        TemplateForm& form = options.form;
        OptionsDialog& dialog = options.dialog;
        Profile& profile = options.profile;
        using namespace res::options;
        EXPECT_EQ(form.text(kAlertMinutesField), c.shown);
        form.setText(kAlertMinutesField, c.typed);
        EXPECT_EQ(dialog.onOk(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(form.focus, kAlertMinutesField);
            EXPECT_GT(form.alarms, 0);
        }
        // Checked for refused cases as well: the key must still be what it was before, or still
        // absent.
        EXPECT_EQ(profile.queryString(kProfileApplication, kAlertMinutesKey), c.after);
    }
}

TEST(OptionsDialog, CancelChangesNothing) {
    test::TempDir dir;
    Profile profile(dir.file("kestal.ini"));
    AppState state;
    state.settings.saveFile = "before.txt";
    TemplateForm form(res::options::kTemplate);
    OptionsDialog dialog(state, form, profile);
    dialog.fill();
    form.setText(res::options::kSaveFileField, "other.txt");
    dialog.onButton(res::options::kCancelButton);
    // Cancel closes with 0, where Ok closes with 1.
    EXPECT_EQ(form.dismissed, std::vector<int>{0});
    EXPECT_EQ(state.settings.saveFile, "before.txt");
    EXPECT_FALSE(profile.queryString(kProfileApplication, kSaveFileKey).has_value());
}

TEST(OptionsDialog, ShowsTheFullPathOfTheSavedEventsFile) {
    test::TempDir dir;
    Profile profile(dir.file("kestal.ini"));
    AppState state;
    state.settings.dataLocation = "/home/a/events.CAL";
    state.settings.saveFile = "OLDEVTS.TXT";
    TemplateForm form(res::options::kTemplate);
    OptionsDialog dialog(state, form, profile);
    dialog.fill();
    // A bare file name is placed in the folder of the data file: "/home/a/events.CAL" gives
    // "/home/a/", followed by "OLDEVTS.TXT".
    EXPECT_EQ(form.text(res::options::kSaveFilePath), "\u2192 /home/a/OLDEVTS.TXT");
    form.setText(res::options::kSaveFileField, " /var/old events.txt ");
    // Setting the text on this form does not notify the dialog, so the change is reported by hand.
    // An absolute path is shown as it is, without the data folder. The outer blanks go, the one
    // inside the name stays.
    dialog.onTextChanged(res::options::kSaveFileField);
    EXPECT_EQ(form.text(res::options::kSaveFilePath), "\u2192 /var/old events.txt");
}

}  // namespace
}  // namespace kestal
