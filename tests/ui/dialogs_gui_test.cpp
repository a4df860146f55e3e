// The dialogs in real windows, offscreen: the test types into the entry fields and clicks the
// buttons of the running modal dialog from a timer, as a user would, and answers the real
// message boxes the dialogs open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/event_file.h"
#include "core/text_field.h"
#include "resources/utility_templates.h"
#include "shell/settings.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/editor_cases.h"
#include "tests/ui/fake_list.h"
#include "tests/ui/fake_user.h"
#include "tests/ui/window_display.h"
#include "ui/dialog_windows.h"
#include "ui/message_list_user.h"
#include "uilayer/message_box.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "tests/ui/widget_by_id.h"
#include "tests/uilayer/gui_support.h"

namespace kestal {
namespace {

using namespace test::editor_cases;

using test::byId;

// Clears the field first, so the text replaces what was there. Typing goes key by key, which lets
// the field's own limits and its passing on of the focus act as they do for a user. A missing
// field fails the test and returns from this helper, not from the caller.
void typeInto(QWidget* dialog, int id, std::string_view text) {
    QLineEdit* edit = byId<QLineEdit>(dialog, id);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void click(QWidget* dialog, int id) {
    QAbstractButton* button = byId<QAbstractButton>(dialog, id);
    ASSERT_NE(button, nullptr);
    // Qt ignores click() on a disabled button, so a control that should have been enabled shows up
    // as a missing effect later in the test.
    button->click();
}

std::string textOf(QWidget* dialog, int id) {
    // A control that is missing or is no label gives an empty text, so the caller's comparison
    // fails with no null pointer being used.
    if (auto* label = byId<QLabel>(dialog, id)) {
        return label->text().toStdString();
    }
    return {};
}

// Gives the dialog's own number for the focused control. It is 0 when nothing has the focus, and
// also when the focused widget carries no such number, because a missing property converts to 0.
int focusId(QWidget* dialog) {
    QWidget* focus = dialog->focusWidget();
    return focus ? focus->property("kestalId").toInt() : 0;
}

class DialogsGui : public ::testing::Test {
protected:
    void SetUp() override { test::uiSession(); }
};

TEST_F(DialogsGui, EditorChecksAndStoresWhatIsTypedInBothDateOrders) {
    for (int16_t order : {int16_t{0}, int16_t{1}}) {
        for (const OkCase& c : okCases()) {
            SCOPED_TRACE(std::string(c.name) + (order == 0 ? ", day first" : ", month first"));
            AppState state;
            state.dateFormat.dateOrder = order;
            state.newEventFlag = 1;
            test::FakeList list(state);
            FixedClock clock(kToday);
            // The shared cases name the day and month without saying which field they are in, as
            // that depends on the date order. With the day first, kDay becomes kDayFirstField;
            // with the month first, kDaySecondField. kFirstDatePart is whichever field comes
            // first, and other numbers pass through unchanged.
            const auto resolve = [&](int id) {
                const bool dayFirst = order == 0;
                switch (id) {
                    case kDay:
                        return dayFirst ? kDayFirstField : kDaySecondField;
                    case kMonth:
                        return dayFirst ? kMonthSecondField : kMonthFirstField;
                    case kFirstDatePart:
                        return dayFirst ? kDayFirstField : kMonthFirstField;
                    default:
                        return id;
                }
            };
            // Stays at -1 when Ok closes the editor, so it tells an accepted entry from a refused
            // one.
            int focus = -1;
            test::whenModal<QDialog>([&](QDialog* d) {
                for (const Typed& t : c.typed) {
                    typeInto(d, resolve(t.id), t.text);
                }
                for (int id : c.clicks) {
                    click(d, id);
                }
                click(d, kOkButton);
                // Still being open means that the entry was refused. The focus is read before
                // Cancel is clicked, because it shows which field the editor objected to; Cancel
                // then lets runEventEditor return.
                if (d->isVisible()) {
                    focus = focusId(d);
                    click(d, kCancelButton);
                }
            });
            runEventEditor(state, desktopObject(), &list, clock);
            // Holds for accepted and refused entries alike: the flag set before the run is cleared
            // in both.
            EXPECT_EQ(state.newEventFlag, 0);
            // A case with a focus expects a refusal, so nothing may have been stored. The others
            // must supply the stored event, which is dereferenced below.
            if (c.focus != 0) {
                EXPECT_EQ(focus, resolve(c.focus));
                EXPECT_EQ(state.database.events.eventCount, 0);
                continue;
            }
            EXPECT_EQ(focus, -1);
            // An ASSERT, because slot 0 is read next and means nothing in an empty table.
            ASSERT_EQ(state.database.events.eventCount, 1);
            expectStored(state.database.events.slots[0], *c.stored);
        }
    }
}

TEST_F(DialogsGui, EditorIgnoresEscapeAndPassesTheFocusOnAfterTwoDigits) {
    AppState state;
    state.dateFormat.dateOrder = 1;
    test::FakeList list(state);
    FixedClock clock(kToday);
    bool stillOpen = false;
    std::vector<int> focusAfter;
    test::whenModal<QDialog>([&](QDialog* d) {
        QTest::keyClick(d, Qt::Key_Escape);
        stillOpen = d->isVisible();
        QLineEdit* month = byId<QLineEdit>(d, kMonthFirstField);
        month->setFocus();
        QTest::keyClicks(month, "12");
        focusAfter.push_back(focusId(d));
        // Typed into whatever has the focus, not into the day field by name. Had the focus stayed
        // on the month after its two digits, these would go there and the recorded numbers would
        // differ.
        QTest::keyClicks(d->focusWidget(), "25");
        focusAfter.push_back(focusId(d));
        click(d, kCancelButton);
    });
    runEventEditor(state, desktopObject(), &list, clock);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(focusAfter, (std::vector<int>{kDaySecondField, kYearField}));
}

// A click as the window system delivers it: to whatever control lies at that point.
void clickAt(QWidget* dialog, QWidget* control, QPoint where) {
    // The event is given to the window, not to the control, so Qt looks up what lies at that
    // point. A group box stacked over the control would take the click, which calling click() on
    // the button could never reveal. The point is first converted from the control's coordinates
    // to the dialog's.
    QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, control->mapTo(dialog, where));
}

TEST_F(DialogsGui, MouseReachesTheControlsInsideGroupBoxes) {
    AppState state;
    test::FakeList list(state);
    FixedClock clock(kToday);
    std::vector<int> checked;
    int focus = 0;
    test::whenModal<QDialog>([&](QDialog* d) {
        for (int id : {kYearly, kBirthday}) {
            QAbstractButton* button = byId<QAbstractButton>(d, id);
            clickAt(d, button, {6, button->height() / 2});  // on the radio button's circle
            // Recorded right after each click, so a button that did not react is missing from the
            // list.
            if (button->isChecked()) {
                checked.push_back(id);
            }
        }
        QLineEdit* description = byId<QLineEdit>(d, kDescriptionField);
        clickAt(d, description, description->rect().center());
        focus = focusId(d);
        click(d, kCancelButton);
    });
    runEventEditor(state, desktopObject(), &list, clock);
    EXPECT_EQ(checked, (std::vector<int>{kYearly, kBirthday}));
    EXPECT_EQ(focus, kDescriptionField);
}

// The controls inside each group box that its title covers, as "group: control".
std::vector<std::string> coveredByGroupTitles(QDialog* d) {
    std::vector<std::string> covered;
    for (QGroupBox* group : d->findChildren<QGroupBox*>()) {
        const QRect frame = group->geometry();
        // The y position where the group's contents begin, below its title. With a frame top of 40
        // and contents starting 15 lower, this is 55: a control whose top is at 50 counts as
        // covered, one at 55 does not.
        const int below = frame.top() + group->contentsRect().top();
        for (QWidget* w : d->findChildren<QWidget*>()) {
            const int id = w->property("kestalId").toInt();
            // Widgets without a number are Qt's own parts and are skipped, as are hidden controls
            // and other group boxes. A control belongs to the group when its centre lies in the
            // frame, which is decided by position since it need not be a child of the group box.
            if (w != group && id != 0 && w->isVisible() && !qobject_cast<QGroupBox*>(w) &&
                frame.contains(w->geometry().center()) && w->geometry().top() < below) {
                covered.push_back(std::to_string(group->property("kestalId").toInt()) + ": " + std::to_string(id));
            }
        }
    }
    return covered;
}

TEST_F(DialogsGui, GroupBoxTitlesCoverNoControl) {
    AppState state;
    test::FakeList list(state);
    FixedClock clock(kToday);
    // The options dialog needs a profile, and this keeps it in a directory of the test's own.
    test::TempDir dir;
    Profile profile(dir.file("kestal.ini"));
    struct Case {
        std::string_view name;
        int closeButton;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"event editor", kCancelButton, [&] { runEventEditor(state, desktopObject(), &list, clock); }},
        {"statistics", res::statistics::kOkButton, [&] { runStatistics(state, desktopObject()); }},
        {"date calculator", res::calculator::kOkButton, [&] { runDateCalculator(state, desktopObject()); }},
        {"options", res::options::kCancelButton, [&] { runOptions(state, desktopObject(), profile); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaced once the dialog has been examined. If it never appears, this entry remains and
        // the comparison with an empty list fails, where an empty start would pass unnoticed.
        std::vector<std::string> covered = {"not shown"};
        test::whenModal<QDialog>([&](QDialog* d) {
            covered = coveredByGroupTitles(d);
            click(d, c.closeButton);
        });
        c.run();
        EXPECT_EQ(covered, std::vector<std::string>{});
    }
}

TEST_F(DialogsGui, TypedBirthdayIsSavedByteForByte) {
    AppState state;
    state.dateFormat.dateOrder = 0;
    test::FakeList list(state);
    FixedClock clock(kToday);
    test::whenModal<QDialog>([&](QDialog* d) {
        typeInto(d, kDayFirstField, "25");
        typeInto(d, kMonthSecondField, "12");
        typeInto(d, kYearField, "1960");
        typeInto(d, kWarningDaysField, "7");
        typeInto(d, kDescriptionField, "Anna's birthday");
        click(d, kYearly);
        click(d, kBirthday);
        click(d, kOkButton);
    });
    // The result 1 reports a stored event, and the list then shows its line in the day-first order
    // set above.
    EXPECT_EQ(runEventEditor(state, desktopObject(), &list, clock), 1);
    EXPECT_EQ(list.lines, std::vector<std::string>{"25-12-1960  Anna's birthday"});

    test::TempDir dir;
    const std::string path = dir.file("family.CAL");
    ASSERT_TRUE(saveDatabase(path, state.database, kCurrentFileVersion).ok);
    const std::vector<uint8_t> file = test::readBytes(path);

    test::Bytes expected;
    expected.byte('U').byte(10).text("1|");
    expected.int16(25).int16(12).int16(1960).int16(7);           // date, warning days
    expected.int16(0).int16(0).int16(1);                         // no start time, duration 1
    expected.byte(0).byte(0).int16(0).int16(0).byte(0).byte(0);  // markers, no end time
    expected.int16(0).byte('Y').byte('B').byte(0);               // interval, period, type
    // Empty texts still take up their full width in the record, so the description after them
    // starts at a fixed place.
    expected.field("", kCustomTypeWidth).field("", kReservedTextWidth).int16(0);
    expected.field("Anna's birthday", kDescriptionWidth).byte('U');
    // Checked before the comparison, which takes that many bytes from the file and would run past
    // the end of a shorter one. Bytes after the first event are not compared.
    ASSERT_GE(file.size(), expected.data.size());
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + static_cast<long>(expected.data.size())),
              expected.data);
}

TEST_F(DialogsGui, FindReportsNoMatchInARealBoxAndStaysOpen) {
    AppState state;
    state.database.events =
        *test::tableOf({test::EventBuilder().text("Staff party"), test::EventBuilder().text("Garden party")});
    test::FakeList list(state);
    test::WindowDisplay display;
    MessageCatalogue catalogue;
    // The real message list user, so that the box on the screen is tested and not a recorded call.
    MessageListUser user(display, catalogue, [] {});
    test::BoxSeen box;
    bool openAfterBox = false;
    test::whenModal<QDialog>([&](QDialog* d) {
        typeInto(d, res::find::kTextField, "holiday");
        // Armed before the search, because the click returns only after the box has been closed.
        // No box is expected for the second search, so none is armed there.
        test::answerBox(box);
        click(d, res::find::kSearchButton);
        openAfterBox = d->isVisible();
        typeInto(d, res::find::kTextField, "PARTY");
        click(d, res::find::kSearchButton);
    });
    EXPECT_EQ(runFindEvent(state, desktopObject(), list, user), 1);
    EXPECT_TRUE(box.seen);
    EXPECT_EQ(box.text, "Search finds no matching events!");
    EXPECT_TRUE(openAfterBox);
    // Both descriptions contain the word, but the search selects the first match alone. The
    // capitals typed in the field match lower-case text and are kept as typed in searchText.
    EXPECT_EQ(list.selected, std::set<int>{0});
    EXPECT_EQ(state.search.searchText, "PARTY");
}

TEST_F(DialogsGui, StatisticsShowTheCounts) {
    AppState state;
    state.database.events =
        *test::tableOf({test::EventBuilder().period('Y').type('B'), test::EventBuilder().period('Y').type('D'),
                        test::EventBuilder().period('W').type('M')});
    state.database.programs.programCount = 2;
    std::vector<std::string> shown;
    test::whenModal<QDialog>([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "Database Statisitics");
        // The order of these numbers is that of the expected texts below. The events are two
        // yearly and one weekly, each of another type, and the last field shows that a count
        // without events reads 0 and is not left blank.
        for (int id :
             {res::statistics::kEventCount, res::statistics::kProgramCount, 3176, 3173, 3192, 3194, 3179, 3178}) {
            shown.push_back(textOf(d, id));
        }
        QTest::keyClick(d, Qt::Key_Escape);  // no effect
        click(d, res::statistics::kOkButton);
    });
    EXPECT_EQ(runStatistics(state, desktopObject()), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "2", "1", "1", "1", "1", "0"}));
}

TEST_F(DialogsGui, DateCalculatorShowsItsResults) {
    AppState state;
    state.dateFormat.dateOrder = 1;
    std::vector<std::string> shown;
    test::whenModal<QDialog>([&](QDialog* d) {
        using namespace res::calculator;
        typeInto(d, kStartMonthFirst, "10");
        typeInto(d, kStartDaySecond, "20");
        typeInto(d, kStartYear, "1990");
        typeInto(d, kFinishMonthFirst, "2");
        typeInto(d, kFinishDaySecond, "15");
        typeInto(d, kFinishYear, "1991");
        click(d, res::calculator::kCalculateButton);
        for (int id :
             {kStartDayNumber, kFinishDayNumber, kDifference, kBreakdownDays, kBreakdownMonths, kBreakdownYears}) {
            shown.push_back(textOf(d, id));
        }
        click(d, res::calculator::kOkButton);
    });
    runDateCalculator(state, desktopObject());
    // From 20 October to 15 February are 11 + 30 + 31 + 31 + 15 = 118 days, which is also 33283 -
    // 33165. The breakdown counts whole months first: three lead to 20 January, and 26 days are
    // left until 15 February.
    EXPECT_EQ(shown, (std::vector<std::string>{"33165", "33283", "118", "26", "3", "0"}));
}

TEST_F(DialogsGui, DateCalculatorFieldsPassTheFocusOnAsTheEditorsDo) {
    namespace calc = res::calculator;
    struct Case {
        int16_t dateOrder;
        int startFirst, startSecond, finishFirst, finishSecond;
        const char* start;
        const char* finish;
    };
    // The same two dates in both orders, as unbroken runs of digits. February needs its leading
    // zero: a field passes the focus on after two digits, so a lone 2 would take the next digit
    // into the same field.
    const Case cases[] = {
        {1, calc::kStartMonthFirst, calc::kStartDaySecond, calc::kFinishMonthFirst, calc::kFinishDaySecond, "10201990",
         "02151991"},
        {0, calc::kStartDayFirst, calc::kStartMonthSecond, calc::kFinishDayFirst, calc::kFinishMonthSecond, "20101990",
         "15021991"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dateOrder);
        AppState state;
        state.dateFormat.dateOrder = c.dateOrder;
        std::vector<std::string> fields;
        std::string difference;
        test::whenModal<QDialog>([&](QDialog* d) {
            // Each key goes where the focus is, as a user's typing does.
            const auto typeDate = [d](int field, std::string_view digits) {
                // The focus is set once for each date; the remaining fields are reached by typing
                // alone. 10201990 has to split into 10, 20 and 1990.
                byId<QLineEdit>(d, field)->setFocus();
                for (char digit : digits) {
                    // The focused widget is asked for again with each digit, since the digit
                    // before may have moved the focus.
                    QTest::keyClick(d->focusWidget(), digit);
                }
            };
            typeDate(c.startFirst, c.start);
            typeDate(c.finishFirst, c.finish);
            for (int id :
                 {c.startFirst, c.startSecond, calc::kStartYear, c.finishFirst, c.finishSecond, calc::kFinishYear}) {
                fields.push_back(byId<QLineEdit>(d, id)->text().toStdString());
            }
            click(d, calc::kCalculateButton);
            difference = textOf(d, calc::kDifference);
            click(d, calc::kOkButton);
        });
        runDateCalculator(state, desktopObject());
        const bool dayFirst = c.dateOrder == 0;
        EXPECT_EQ(fields, (std::vector<std::string>{dayFirst ? "20" : "10", dayFirst ? "10" : "20", "1990",
                                                    dayFirst ? "15" : "02", dayFirst ? "02" : "15", "1991"}));
        // Both orders must give the same number of days; swapping day and month would yield
        // another result or an impossible date.
        EXPECT_EQ(difference, "118");
    }
}

TEST_F(DialogsGui, OptionsWriteTheProfileWhenConfirmed) {
    test::TempDir dir;
    Profile profile(dir.file("kestal.ini"));
    AppState state;
    state.settings.saveFile = "OLDEVTS.TXT";
    bool fieldEnabledAtStart = true;
    bool openAfterEmptyName = false;
    test::whenModal<QDialog>([&](QDialog* d) {
        using namespace res::options;
        // Read before the box is clicked: with saving switched off, the file name cannot be
        // edited. The click on the box enables the field, which the typing below depends on.
        fieldEnabledAtStart = byId<QLineEdit>(d, kSaveFileField)->isEnabled();
        click(d, kSaveRemovedBox);
        typeInto(d, kSaveFileField, "");
        // With saving switched on, an empty file name is refused and the dialog stays open. The
        // same run then goes on with a valid name, so one dialog covers both outcomes.
        click(d, res::options::kOkButton);
        openAfterEmptyName = d->isVisible();
        // The blanks around the name must not reach the profile, where the bare name is expected.
        typeInto(d, kSaveFileField, "  removed.txt  ");
        typeInto(d, kViewerField, "less");
        click(d, res::options::kOkButton);
    });
    EXPECT_EQ(runOptions(state, desktopObject(), profile), 1);
    EXPECT_FALSE(fieldEnabledAtStart);
    EXPECT_TRUE(openAfterEmptyName);
    EXPECT_EQ(profile.queryString(kProfileApplication, kSaveRemovedDataKey), "1");
    EXPECT_EQ(profile.queryString(kProfileApplication, kSaveFileKey), "removed.txt");
    EXPECT_EQ(profile.queryString(kProfileApplication, kTextViewerKey), "less");
    // Confirming changes the running settings as well as the profile, so the choice takes effect
    // without reading the file again.
    EXPECT_EQ(state.settings.saveRemovedData, 1);
}

TEST_F(DialogsGui, ProductInformationShowsItsBitmapCentred) {
    int bitmapLeft = -1, bitmapRight = -1;
    std::string version;
    test::whenModal<QDialog>([&](QDialog* d) {
        version = textOf(d, res::product::kVersion);
        QLabel* bitmap = byId<QLabel>(d, res::product::kBitmap);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_FALSE(bitmap->pixmap().isNull());
        bitmapLeft = bitmap->x();
        // The gap to the right of the bitmap, to be compared with x(), the gap to its left.
        bitmapRight = d->width() - (bitmap->x() + bitmap->width());
        click(d, res::product::kCloseButton);
    });
    EXPECT_EQ(runProductInfo(), 1);
    EXPECT_EQ(version, "Version 1.05");
    // When the spare width is odd it cannot be halved evenly, so the gaps may differ by one pixel.
    EXPECT_LE(std::abs(bitmapLeft - bitmapRight), 1);
}

}  // namespace
}  // namespace kestal
