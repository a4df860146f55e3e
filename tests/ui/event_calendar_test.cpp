// The event calendar on the real dialog, offscreen: which day buttons a month shows and what they
// read, the colours of each mark, paging across month and year ends and at the first and last
// year, a click on a day in each "Mouse Click" mode, the grid worked from the keyboard, closing,
// help, and the hand-over of the main window's listChanged. The dialogs a click opens are recorded here; the main
// window's tests open the real editor from the real calendar.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "resources/calendar_template.h"
#include "resources/reminder_templates.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"
#include "ui/dialog_form.h"
#include "ui/dialog_windows.h"
#include "ui/event_calendar.h"
#include "ui/window_form.h"
#include "uilayer/help.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/ui/widget_by_id.h"
#include "tests/uilayer/gui_support.h"

namespace kestal {
namespace {

namespace cal = res::calendar;
using test::byId;
using test::EventBuilder;

// What a click on a day opens, recorded with the state the calendar handed over.
class RecordedDialogs final : public CalendarDialogs {
public:
    // Keeps a reference, so the state must outlive this object.
    explicit RecordedDialogs(AppState& state) : m_state(state) {}
    // Copies what it needs at the moment of the call, because the calendar clears selectedDate
    // when it closes and a later click replaces the waiting list.
    void runCurrentEvents() override {
        ++currentEventsRuns;
        waitingCount = m_state.waiting.count;
        asked = m_state.selectedDate;
    }
    // Records the mode and the day before the callback runs, so that they show what the calendar
    // handed over and not what the callback changed.
    void runEventEditor() override {
        ++editorRuns;
        editorMode = m_state.editorMode;
        asked = m_state.selectedDate;
        // Calling an empty std::function would throw, so a test that sets no callback gets an
        // editor that changes nothing, as if the user had cancelled it.
        if (editor) {
            editor();
        }
        // The real editor also leaves the mode at 0 after a successful Ok.
        m_state.editorMode = 0;
    }

    std::function<void()> editor;  // what the user does in the editor
    int currentEventsRuns = 0;
    int editorRuns = 0;
    int waitingCount = 0;
    int editorMode = 0;
    Date asked;

private:
    AppState& m_state;
};

// One day cell as the user sees it. Both colours are without their alpha byte, which lets them be
// compared with the six-digit constants below.
struct Shown {
    bool visible;
    std::string text;
    QRgb digits;
    QRgb background;
};

// Each test has its own state, recorder and reporter, but open() may run several times in one
// test. The state, the run counts and the messages then carry over from one dialog to the next.
class CalendarGui : public ::testing::Test {
protected:
    void SetUp() override {
        test::uiSession();
        cancelQuit();
    }

    // Opens the calendar on a clock reading today, lets the user act in it once it is up, and
    // closes it with "Exit Calendar" when the user left it open.
    void open(Date today, const std::function<void(QDialog*)>& user) {
        // These locals depend on one another from top to bottom, so the calendar is destroyed
        // before the form, the window and the clock it was built on.
        FixedClock clock(today);
        WindowObject dialog;
        WindowForm form(dialog);
        EventCalendar calendar(state, form, dialogs, reporter, clock);
        prepareWindow(dialog, cal::kDialog, "Dialog", dialogProcedure(calendar));
        // Has to be set up before runWindow, which returns only once the dialog has closed.
        test::whenModal<QDialog>([&user](QDialog* d) {
            user(d);
            // A test may close the dialog itself, and the exit button must not be clicked after
            // that, or the result of that other way of closing would not be the one under test.
            if (d->isVisible()) {
                click(d, cal::kExitButton);
            }
        });
        // The dialog's own result: 1 after "Exit Calendar", 0 after the close command.
        result = runWindow(dialog, desktopObject());
        // The calendar is built by hand here and not through runEventCalendar, so this helper also
        // makes the closing call. Checks on the listChanged handed back to the main window come
        // after open() has returned.
        calendar.onDestroyed();
    }

    // QAbstractButton covers push buttons and radio buttons alike, so one helper serves the day
    // cells, the paging buttons and the "Mouse Click" choice.
    static void click(QDialog* d, int id) { byId<QAbstractButton>(d, id)->click(); }
    static std::string title(QDialog* d) { return byId<QLabel>(d, cal::kTitle)->text().toStdString(); }
    // Cells count from 0 at the first Sunday, so day n of a month is cell first + n - 1. With July
    // 1997 starting in cell 2, the 14th is cell 15. The visible flag is true only while the dialog
    // itself is shown, because Qt counts hidden parents too.
    static Shown cell(QDialog* d, int k) {
        const QPushButton* b = byId<QPushButton>(d, cal::kFirstDayButton + k);
        // The mask removes the alpha byte that rgb() sets to 0xff for an opaque colour.
        return {b->isVisible(), b->text().toStdString(), b->palette().color(QPalette::ButtonText).rgb() & 0xffffff,
                b->palette().color(QPalette::Button).rgb() & 0xffffff};
    }
    // The cells that show a day, first and last; -1 when none does.
    static std::pair<int, int> shownCells(QDialog* d) {
        int first = -1;
        int last = -1;
        for (int k = 0; k < cal::kDayButtonCount; ++k) {
            if (cell(d, k).visible) {
                // The first hit is kept and the last one overwritten. A gap between the two does
                // not show here; expectDaysFrom checks cell by cell.
                first = first < 0 ? k : first;
                last = k;
            }
        }
        return {first, last};
    }
    // Every shown cell holds its day, counted from the first; the hidden ones hold none.
    static void expectDaysFrom(QDialog* d, int first, int days) {
        for (int k = 0; k < cal::kDayButtonCount; ++k) {
            SCOPED_TRACE(k);
            const Shown shown = cell(d, k);
            // Half-open range: with first 6 and 31 days, cells 6 to 36 hold a day, cell 6 reads 1
            // and cell 36 reads 31.
            const bool holdsDay = k >= first && k < first + days;
            EXPECT_EQ(shown.visible, holdsDay);
            if (holdsDay) {
                EXPECT_EQ(shown.text, std::to_string(k - first + 1));
            }
        }
    }

    // Must stay above dialogs, whose initialiser takes a reference to it; members are initialised
    // in the order of declaration.
    AppState state;
    RecordedDialogs dialogs{state};
    test::RecordingReporter reporter;
    // Neither way of closing gives -2, so this value remaining means that no dialog returned a
    // result.
    int result = -2;
};

// The pairs in use are black on grey for a plain day, blue on grey for an event, yellow on dark
// grey for a holiday, and white on black for today.
constexpr QRgb kGrey = 0xcccccc;
constexpr QRgb kDarkGrey = 0x707070;
constexpr QRgb kBlack = 0x000000;
constexpr QRgb kBlue = 0x0000ff;
constexpr QRgb kYellow = 0xffff00;
constexpr QRgb kWhite = 0xffffff;

// The first cell is the weekday of the 1st with Sunday as 0, and the last is first + days - 1.
// March 1997 starts on a Saturday and has 31 days, so it fills cells 6 to 36.
TEST_F(CalendarGui, ShowsTheDaysOfTheMonthInTheCellsOfTheirWeekdays) {
    struct Case {
        std::string_view name;
        Date today;
        std::string title;
        int firstCell;
        int lastCell;
    };
    // The cases take in the leftmost and rightmost starting columns, the shortest month, and both
    // ends of the year range. Years below 1000 are padded to four digits in the title.
    const Case cases[] = {
        {"31 days from a Saturday", {9, 3, 1997}, "Calendar for the month of March, 1997:", 6, 36},
        {"28 days from a Sunday", {9, 2, 2015}, "Calendar for the month of February, 2015:", 0, 27},
        {"a leap February from a Thursday", {9, 2, 2024}, "Calendar for the month of February, 2024:", 4, 32},
        {"August 1995 from a Tuesday", {9, 8, 1995}, "Calendar for the month of August, 1995:", 2, 32},
        {"the first month of year 1, from a Monday", {1, 1, 1}, "Calendar for the month of January, 0001:", 1, 31},
        {"the last month of year 32767, from a Friday",
         {31, 12, 32767},
         "Calendar for the month of December, 32767:",
         5,
         35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.today, [&c](QDialog* d) {
            EXPECT_EQ(d->windowTitle().toStdString(), "Event Calendar");
            EXPECT_EQ(title(d), c.title);
            EXPECT_EQ(shownCells(d), std::make_pair(c.firstCell, c.lastCell));
            // The number of days follows from the two cells: 36 - 6 + 1 = 31 for March 1997.
            expectDaysFrom(d, c.firstCell, c.lastCell - c.firstCell + 1);
        });
    }
}

TEST_F(CalendarGui, ColoursAndNamesEachDayByItsMark) {
    // July 1997 starts on a Tuesday (cell 2); today is the 10th.
    state.database.events = *test::tableOf({
        test::onceOff(EventTypeCode::Normal, 5, 7, 1997),
        test::yearly(EventTypeCode::Holiday, 20, 7, 1990).lasting(3),
        test::onceOff(EventTypeCode::Holiday, 25, 7, 1997),
        test::onceOff(EventTypeCode::Normal, 10, 7, 1997),
    });
    struct Case {
        int day;
        QRgb digits;
        QRgb background;
        std::string spoken;  // what a screen reader says of the day
    };
    // The yearly holiday began in 1990 and lasts 3 days, so in 1997 it covers the 20th to the 22nd
    // and the 23rd is plain again. A once-off holiday takes the colours and the spoken word of an
    // ordinary event. On the 10th today's mark wins over the event stored for the same day, in the
    // colours as well as in the spoken text.
    const Case cases[] = {
        {1, kBlack, kGrey, "Tuesday, 1 July 1997"},
        {5, kBlue, kGrey, "Saturday, 5 July 1997, event"},
        {20, kYellow, kDarkGrey, "Sunday, 20 July 1997, holiday"},
        {22, kYellow, kDarkGrey, "Tuesday, 22 July 1997, holiday"},
        {23, kBlack, kGrey, "Wednesday, 23 July 1997"},
        {25, kBlue, kGrey, "Friday, 25 July 1997, event"},
        {10, kWhite, kBlack, "Thursday, 10 July 1997, today"},
        {31, kBlack, kGrey, "Thursday, 31 July 1997"},
    };
    open({10, 7, 1997}, [&cases](QDialog* d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.day);
            // Day 1 is cell 2, so the 10th is cell 2 + 10 - 1 = 11.
            const Shown shown = cell(d, 2 + c.day - 1);
            EXPECT_EQ(shown.text, std::to_string(c.day));
            EXPECT_EQ(shown.digits, c.digits);
            EXPECT_EQ(shown.background, c.background);
            EXPECT_EQ(byId<QPushButton>(d, cal::kFirstDayButton + 2 + c.day - 1)->accessibleName().toStdString(),
                      c.spoken);
        }
        // The month after has none of these marks, whatever its cells showed before.
        click(d, cal::kNextMonthButton);
        // August 1997 starts on a Friday and fills cells 5 to 35. Many of these cells carried a
        // July mark a moment ago, so paging has to reset the colours of plain days and not only
        // set those of marked ones.
        for (int k = 5; k <= 35; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(cell(d, k).digits, kBlack);
            EXPECT_EQ(cell(d, k).background, kGrey);
        }
    });
}

TEST_F(CalendarGui, PagesAcrossMonthAndYearEndsAndStopsAtTheFirstAndLastYear) {
    struct Case {
        std::string_view name;
        Date today;
        int button;
        std::string title;
        int firstCell;
    };
    // A step that would leave the years 1 to 32767 changes nothing: the title and the first cell
    // stay as they were. Within the range a month step carries into the neighbouring year, while a
    // year step keeps the month.
    const Case cases[] = {
        {"next month from December", {15, 12, 1997}, cal::kNextMonthButton, "January, 1998", 4},
        {"previous month from January", {15, 1, 1998}, cal::kPreviousMonthButton, "December, 1997", 1},
        {"next month within the year", {15, 7, 1997}, cal::kNextMonthButton, "August, 1997", 5},
        {"next year", {15, 12, 1997}, cal::kNextYearButton, "December, 1998", 2},
        {"previous year", {15, 1, 1998}, cal::kPreviousYearButton, "January, 1997", 3},
        {"into year 1", {15, 1, 2}, cal::kPreviousYearButton, "January, 0001", 1},
        {"into year 32767", {15, 12, 32766}, cal::kNextMonthButton, "January, 32767", 0},
        {"before January of year 1", {1, 1, 1}, cal::kPreviousMonthButton, "January, 0001", 1},
        {"before year 1", {1, 1, 1}, cal::kPreviousYearButton, "January, 0001", 1},
        {"after December 32767", {31, 12, 32767}, cal::kNextMonthButton, "December, 32767", 5},
        {"after year 32767", {1, 1, 32767}, cal::kNextYearButton, "January, 32767", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.today, [&c](QDialog* d) {
            click(d, c.button);
            EXPECT_EQ(title(d), "Calendar for the month of " + c.title + ":");
            // The first cell follows from the weekday of the 1st, so it shows that the grid moved
            // along with the title.
            EXPECT_EQ(shownCells(d).first, c.firstCell);
        });
    }
}

TEST_F(CalendarGui, ShowsEventsListsOnlyTheClickedDayAndOpensNothingForAnEmptyDay) {
    // July 1997 starts on a Tuesday: the 14th is cell 15, the 15th cell 16.
    state.database.events = *test::tableOf(
        {EventBuilder().date(3, 7, 1997).text("Early"), EventBuilder().date(14, 7, 1997).text("Party").warning(5)});
    open({1, 7, 1997}, [this](QDialog* d) {
        EXPECT_TRUE(byId<QRadioButton>(d, cal::kShowsEvents)->isChecked());
        // Only the event of the clicked day goes into the waiting list: the count is 1 although
        // the table holds two events.
        click(d, cal::kFirstDayButton + 15);
        EXPECT_EQ(dialogs.currentEventsRuns, 1);
        EXPECT_EQ(dialogs.waitingCount, 1);
        EXPECT_EQ(dialogs.asked, (Date{14, 7, 1997}));
        // The entry refers to the event by its place in the table, where "Party" comes second.
        EXPECT_EQ(state.waiting.entries[0].eventIndex, 1);

        click(d, cal::kFirstDayButton + 16);
        EXPECT_EQ(dialogs.currentEventsRuns, 1);
        // The click on an empty day still rebuilds the waiting list, now without entries, and
        // still selects the day. It merely opens no dialog, so the run count stays at 1.
        EXPECT_EQ(state.waiting.count, 0);
        EXPECT_EQ(state.selectedDate, (Date{15, 7, 1997}));
        EXPECT_EQ(dialogs.editorRuns, 0);
    });
    // Closing the calendar clears the selected day, which otherwise would remain the 15th.
    EXPECT_EQ(state.selectedDate, Date{});
}

TEST_F(CalendarGui, ShowsEventsOpensTheRealCurrentEventsAndADeleteThereRedrawsTheGrid) {
    // Month first with a slash gives the "07/14/1997" in the title checked below.
    state.dateFormat.dateOrder = 1;
    state.dateFormat.dateSeparator = '/';
    state.database.events = *test::tableOf(
        {EventBuilder().date(14, 7, 1997).text("Party"), EventBuilder().date(20, 7, 1997).text("Other")});
    const MessageCatalogue catalogue;
    const FixedClock clock({1, 7, 1997});
    std::string title;
    test::BoxSeen question;
    QRgb before = 0;
    QRgb after = 0;
    // Each handler is set up before the click that opens its dialog, because such a click returns
    // only when the dialog has closed. Hence the nesting: the calendar's handler prepares the one
    // for the current events, and that one prepares the answer to the question box.
    test::whenModal<QDialog>([&](QDialog* d) {
        before = cell(d, 15).digits;
        test::whenModal<QDialog>([&title, &question](QDialog* current) {
            title = current->windowTitle().toStdString();
            test::answerBox(question, QMessageBox::Ok);
            byId<QAbstractButton>(current, res::current_events::kDeleteButton)->click();
        });
        click(d, cal::kFirstDayButton + 15);
        // Read after the inner dialog has closed and while the calendar is still up, so a change
        // of colour here comes from the redraw and not from opening the calendar again.
        after = cell(d, 15).digits;
        click(d, cal::kExitButton);
    });
    ASSERT_EQ(runEventCalendar(state, desktopObject(), catalogue, clock), 1);
    EXPECT_EQ(title, "Events for Monday, 07/14/1997");
    EXPECT_EQ(question.text, "Are you sure you wish to delete the selected event(s)?");
    EXPECT_EQ(before, kBlue);
    EXPECT_EQ(after, kBlack);
    EXPECT_EQ(state.database.events.eventCount, 1);
    // The delete was made in a dialog opened from the calendar, yet the main window is told of it
    // once the calendar has closed.
    EXPECT_EQ(state.listChanged, 1);
    EXPECT_TRUE(state.unsavedChanges);
    EXPECT_EQ(state.selectedDate, Date{});
}

TEST_F(CalendarGui, AddsNewEventOpensTheEditorOnTheDayAndRedrawsTheGridAfterwards) {
    state.database.events = *test::tableOf({EventBuilder().date(3, 7, 1997).text("Early")});
    state.listChanged = 1;  // a change the main window has already shown
    // Stands in for an editor that stores an event. The old count is the index of the new slot:
    // with one event in the table it fills slot 1 and the count becomes 2.
    dialogs.editor = [this] {
        EventTable& t = state.database.events;
        t.slots[size_t(t.eventCount++)] = EventBuilder().date(14, 7, 1997).text("Party");
        state.listChanged = 1;
    };
    open({1, 7, 1997}, [this](QDialog* d) {
        // Opening sets the flag to 0, so whatever is found in it later was changed during this run
        // of the calendar.
        EXPECT_EQ(state.listChanged, 0);
        click(d, cal::kAddsNewEvent);
        // The two radio buttons exclude each other, so choosing the one clears the other.
        EXPECT_FALSE(byId<QRadioButton>(d, cal::kShowsEvents)->isChecked());
        EXPECT_EQ(cell(d, 15).digits, kBlack);
        click(d, cal::kFirstDayButton + 15);
        EXPECT_EQ(dialogs.editorRuns, 1);
        // Mode 2 makes the editor propose selectedDate as the date of a new event.
        EXPECT_EQ(dialogs.editorMode, 2);
        EXPECT_EQ(dialogs.asked, (Date{14, 7, 1997}));
        EXPECT_EQ(dialogs.currentEventsRuns, 0);
        EXPECT_EQ(cell(d, 15).digits, kBlue);
        // Held as the calendar's own change until it closes.
        EXPECT_EQ(state.listChanged, 0);
    });
    EXPECT_EQ(state.listChanged, 1);
    EXPECT_EQ(state.selectedDate, Date{});
}

TEST_F(CalendarGui, HandsBackNoChangeWhenNothingChangedWhileOpen) {
    state.listChanged = 1;
    open({1, 7, 1997}, [this](QDialog* d) {
        click(d, cal::kAddsNewEvent);
        // No callback is set, so the recorded editor returns without touching the state.
        click(d, cal::kFirstDayButton + 15);  // the editor is cancelled
        EXPECT_EQ(dialogs.editorRuns, 1);
    });
    // The 1 from before the calendar opened is not restored: the flag reports only what happened
    // while it was open.
    EXPECT_EQ(state.listChanged, 0);
}

TEST_F(CalendarGui, AFullTableRefusesANewEventBeforeTheEditorOpens) {
    for (int i = 0; i < kMaxEvents; ++i) {
        // Days 1 to 28 exist in every month, so each of these dates is valid whatever month it
        // falls on.
        state.database.events.slots[size_t(i)] = EventBuilder().date(1 + i % 28, 1 + i % 12, 1997);
    }
    state.database.events.eventCount = kMaxEvents;
    open({1, 7, 1997}, [this](QDialog* d) {
        click(d, cal::kAddsNewEvent);
        click(d, cal::kFirstDayButton + 15);
    });
    EXPECT_EQ(dialogs.editorRuns, 0);
    // One click gives exactly one message, and comparing the whole vector also rules out any other
    // report.
    EXPECT_EQ(reporter.messages, std::vector<std::string>{std::string(kTableFullText)});
}

TEST_F(CalendarGui, ARecurringEventOfNoDaysIsReportedOncePerMonthDrawn) {
    state.database.events = *test::tableOf({test::recurring(0, 1, 1, 1997), test::recurring(0, 5, 1, 1997)});
    open({1, 7, 1997}, [this](QDialog* d) {
        // Two such events give two messages for one drawing of July, not one for each of its 31
        // days. Drawing August adds two more.
        EXPECT_EQ(reporter.messages.size(), 2u);
        click(d, cal::kNextMonthButton);
        EXPECT_EQ(reporter.messages.size(), 4u);
    });
    // The text is compared letter for letter, spelling included.
    EXPECT_EQ(reporter.messages.front(), "Error a reoccuring event was for 0 days!");
}

TEST_F(CalendarGui, TheGridIsDrawnAgainEachTimeTheDialogIsShown) {
    open({1, 7, 1997}, [this](QDialog* d) {
        EXPECT_EQ(cell(d, 15).digits, kBlack);
        d->hide();
        // The table changes while the dialog is hidden and no button is clicked afterwards, so
        // only the drawing at show() can turn the 14th blue.
        state.database.events = *test::tableOf({EventBuilder().date(14, 7, 1997)});
        d->show();
        EXPECT_EQ(cell(d, 15).digits, kBlue);
    });
}

TEST_F(CalendarGui, EscapeDoesNothingAndTheCloseCommandClosesAndClearsTheDay) {
    open({1, 7, 1997}, [this](QDialog* d) {
        click(d, cal::kFirstDayButton + 15);
        EXPECT_EQ(state.selectedDate, (Date{14, 7, 1997}));
        // The key reaches the control with the focus, as a key a user presses does.
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        // Without a focused control the key would have no target. A failed ASSERT leaves only this
        // lambda, and open() then still closes the dialog.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // A plain QDialog would be rejected by Escape.
        EXPECT_TRUE(d->isVisible());
        d->close();
        // Checked while the calendar object still exists: the day is cleared by closing, before
        // open() calls onDestroyed.
        EXPECT_EQ(state.selectedDate, Date{});
    });
    EXPECT_EQ(result, 0);

    // The counterpart to the close command above: the exit button ends the dialog with 1 instead
    // of 0.
    open({1, 7, 1997}, [](QDialog* d) { click(d, cal::kExitButton); });
    EXPECT_EQ(result, 1);
}

// The day whose button has the focus, as "day month year" of the month on show; empty when the
// focus is on no day.
std::string focusedDay(QDialog* d) {
    const QWidget* focus = QApplication::focusWidget();
    // Day buttons have consecutive ids, so subtracting the first gives the cell. Without a focused
    // widget the result is -1.
    const int cell = focus ? focus->property("kestalId").toInt() - cal::kFirstDayButton : -1;
    // The order matters: a missing focus widget has cell -1 and is turned away by the first test,
    // before focus->window() would use the null pointer.
    if (cell < 0 || cell >= cal::kDayButtonCount || focus->window() != d) {
        return {};
    }
    std::string month = byId<QLabel>(d, cal::kTitle)->text().toStdString();
    // Cuts the fixed words off the title, leaving "July, 1997:", from which the colon goes next.
    // Together with the button's text this makes "15 July, 1997".
    month = month.substr(std::string("Calendar for the month of ").size());
    month.pop_back();  // the colon
    // The cast holds because the range check has let through only ids of day buttons, which are
    // push buttons.
    return static_cast<const QPushButton*>(focus)->text().toStdString() + " " + month;
}

// Looks up the focus anew for each key, since the key before may have moved it to another day. The
// dialog itself takes the key when nothing has the focus.
void press(QDialog* d, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : d, key, modifiers);
}

TEST_F(CalendarGui, TheKeysMoveTheFocusedDayAcrossMonthsAndYears) {
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    struct Case {
        std::string_view name;
        Date today;
        std::vector<Press> keys;
        std::string focused;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // Left and Right move by 1 day, Up and Down by 7: from 26 February 2024 a week on is 33, less
    // the 29 days of that month, so 4 March. Page keys move by a month, or by a year with Ctrl,
    // and keep the day unless the new month is too short: 31 January becomes 28 February. A move
    // beyond the first or last year leaves the focus where it was.
    const Case cases[] = {
        {"today's day at the start", {15, 7, 1997}, {}, "15 July, 1997"},
        {"a day on", {15, 7, 1997}, {{Qt::Key_Right}}, "16 July, 1997"},
        {"a week back", {15, 7, 1997}, {{Qt::Key_Up}}, "8 July, 1997"},
        {"back over the month's first day", {1, 7, 1997}, {{Qt::Key_Left}}, "30 June, 1997"},
        {"on over a February's last day", {28, 2, 1997}, {{Qt::Key_Right}}, "1 March, 1997"},
        {"a week on from a leap February", {26, 2, 2024}, {{Qt::Key_Down}}, "4 March, 2024"},
        {"on over the year's end", {31, 12, 1997}, {{Qt::Key_Right}}, "1 January, 1998"},
        {"a week back over the year's start", {3, 1, 1998}, {{Qt::Key_Up}}, "27 December, 1997"},
        {"a month on to a shorter month", {31, 1, 1997}, {{Qt::Key_PageDown}}, "28 February, 1997"},
        {"a month back over the year's start", {15, 1, 1998}, {{Qt::Key_PageUp}}, "15 December, 1997"},
        {"a year on from a leap day", {29, 2, 2024}, {{Qt::Key_PageDown, ctrl}}, "28 February, 2025"},
        {"a year back", {15, 7, 1997}, {{Qt::Key_PageUp, ctrl}}, "15 July, 1996"},
        {"the month's first and last day", {15, 2, 2024}, {{Qt::Key_End}}, "29 February, 2024"},
        {"Home after End", {15, 2, 2024}, {{Qt::Key_End}, {Qt::Key_Home}}, "1 February, 2024"},
        {"a walk round a week",
         {15, 7, 1997},
         {{Qt::Key_Down}, {Qt::Key_Right}, {Qt::Key_Up}, {Qt::Key_Left}},
         "15 July, 1997"},
        {"not before year 1", {1, 1, 1}, {{Qt::Key_Left}}, "1 January, 0001"},
        {"not after year 32767", {31, 12, 32767}, {{Qt::Key_PageDown, ctrl}}, "31 December, 32767"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string focused;
        open(c.today, [&c, &focused](QDialog* d) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            for (const Press& p : c.keys) {
                press(d, p.key, p.modifiers);
            }
            // Has to be read before the dialog closes, because the focus and the title are gone
            // afterwards.
            focused = focusedDay(d);
        });
        EXPECT_EQ(focused, c.focused);
    }
}

TEST_F(CalendarGui, TheGridIsOneTabStopAfterTheMouseClickChoice) {
    std::vector<int> order;
    open({15, 7, 1997}, [&order](QDialog* d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        // Moves the focus to the 31st, away from the day that had it at the start.
        press(d, Qt::Key_End);  // the stop goes with the focused day
        byId<QPushButton>(d, cal::kNextMonthButton)->setFocus(Qt::TabFocusReason);
        // The id is noted before Tab is pressed, so the first entry is the starting button. There
        // are eight stops in the round, and ten entries also show it beginning again.
        for (int i = 0; i < 10; ++i) {
            order.push_back(QApplication::focusWidget()->property("kestalId").toInt());
            press(d, Qt::Key_Tab);
        }
    });
    // July 1997 starts on a Tuesday: the 31st is cell 32.
    const int day31 = cal::kFirstDayButton + 32;
    // Of the two radio buttons only the checked one is a stop, and of all the day buttons only the
    // one that last had the focus.
    const std::vector<int> expected{cal::kNextMonthButton,    cal::kPreviousMonthButton, cal::kNextYearButton,
                                    cal::kPreviousYearButton, cal::kShowsEvents,         day31,
                                    cal::kHelpButton,         cal::kExitButton,          cal::kNextMonthButton,
                                    cal::kPreviousMonthButton};
    EXPECT_EQ(order, expected);
}

TEST_F(CalendarGui, EnterOrSpaceOnADayDoesWhatAClickDoesInEitherMode) {
    state.database.events = *test::tableOf({EventBuilder().date(16, 7, 1997).text("Party")});
    open({15, 7, 1997}, [this](QDialog* d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        // From the 15th, today, to the 16th, the one day with an event.
        press(d, Qt::Key_Right);
        press(d, Qt::Key_Return);
        EXPECT_EQ(dialogs.currentEventsRuns, 1);
        EXPECT_EQ(dialogs.asked, (Date{16, 7, 1997}));
        press(d, Qt::Key_Right);
        press(d, Qt::Key_Space);  // the 17th has no events: nothing opens
        EXPECT_EQ(dialogs.currentEventsRuns, 1);
        EXPECT_EQ(state.selectedDate, (Date{17, 7, 1997}));

        // click() does not take the focus along, so the arrow keys go on from the 17th.
        click(d, cal::kAddsNewEvent);
        press(d, Qt::Key_Up);
        press(d, Qt::Key_Space);
        press(d, Qt::Key_Down);
        // Key_Enter is the key on the number pad; Key_Return above is the main one. Both act on
        // the day.
        press(d, Qt::Key_Enter);
        EXPECT_EQ(dialogs.editorRuns, 2);
        // The recorder keeps the last request only: Up went to the 10th and Down came back to the
        // 17th.
        EXPECT_EQ(dialogs.asked, (Date{17, 7, 1997}));
        EXPECT_EQ(dialogs.currentEventsRuns, 1);
    });
}

TEST_F(CalendarGui, TheFocusedDayShowsAFrameInItsDigitsColour) {
    // Just inside the button's left edge, half way down: the face, or the focus frame.
    const auto edge = [](QDialog* d, int cell) {
        QPushButton* b = byId<QPushButton>(d, cal::kFirstDayButton + cell);
        // Renders the button as it looks now and reads one pixel, again without the alpha byte.
        return b->grab().toImage().pixel(3, b->height() / 2) & 0xffffff;
    };
    std::vector<QRgb> seen;
    // July 1997 starts on a Tuesday: the 15th (today) is cell 16.
    open({15, 7, 1997}, [&](QDialog* d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        // The focus starts on today's cell, so it has to move away before that cell can be seen
        // without its frame.
        press(d, Qt::Key_Right);
        seen.push_back(edge(d, 17));  // the 16th, black on grey, focused
        seen.push_back(edge(d, 16));  // today, not focused
        press(d, Qt::Key_Left);
        seen.push_back(edge(d, 16));  // today, white on black, focused
        seen.push_back(edge(d, 17));
    });
    // An ASSERT that fails inside the lambda ends it early, and the indexing below needs all four
    // samples.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], kBlack);
    EXPECT_EQ(seen[1], kBlack);  // the face of today's cell
    // Today's face is black at this same point when unfocused, so white here can only be the
    // frame.
    EXPECT_EQ(seen[2], kWhite);
    EXPECT_NE(seen[3], kBlack);  // the grey face again
}

TEST_F(CalendarGui, PagingByAButtonKeepsTheFocusedDayWithinTheMonth) {
    std::string focused;
    open({31, 1, 1997}, [&focused](QDialog* d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        click(d, cal::kNextMonthButton);
        // The day is cut to fit on the first step and not restored on the second: 31 January, 28
        // February, 28 March.
        click(d, cal::kNextMonthButton);
        byId<QPushButton>(d, cal::kHelpButton)->setFocus(Qt::TabFocusReason);
        // The grid is the stop just before the help button, so Shift+Tab from there lands on the
        // day that holds the focus within the grid.
        press(d, Qt::Key_Backtab);
        focused = focusedDay(d);
    });
    EXPECT_EQ(focused, "28 March, 1997");
}

TEST_F(CalendarGui, HelpShowsTheCalendarsPanel) {
    // The help instance must exist before the button is clicked, and it is destroyed only after
    // the panel number has been read.
    ASSERT_TRUE(createHelpInstance(KESTAL_HELP_LIBRARY));
    int panel = 0;
    open({1, 7, 1997}, [&panel](QDialog* d) {
        click(d, cal::kHelpButton);
        panel = shownHelpPanel();
    });
    destroyHelpInstance();
    EXPECT_EQ(panel, cal::kHelpPanel);
}

}  // namespace
}  // namespace kestal
