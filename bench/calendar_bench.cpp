// The event calendar with a full table (500 events), offscreen, in one process: opening it to
// the grid drawn, one paging step to the grid drawn, and the parts of a step apart: the marks
// alone, the grid's title, texts and colours set through the UI layer without painting, and
// the painting alone. The events are those of reminders_bench, so its markDays figure applies.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <cstdlib>

#include "bench/reminder_events.h"
#include "reminders/calendar_marks.h"
#include "resources/calendar_template.h"
#include "ui/event_calendar.h"
#include "ui/window_form.h"
#include "uilayer/registry.h"
#include "uilayer/session.h"

namespace kestal {
namespace {

namespace cal = res::calendar;

constexpr Date kToday{14, 7, 1997};

class NoDialogs final : public CalendarDialogs {
public:
    void runCurrentEvents() override {}
    void runEventEditor() override {}
};

// Counts the boxes the calendar would show; the table has none to show.
class CountingReporter final : public Reporter {
public:
    void error(std::string_view) override { ++errors; }
    int errors = 0;
};

// A loaded calendar over a full table, not yet shown.
struct Calendar {
    AppState state;
    FixedClock clock{kToday};
    NoDialogs dialogs;
    CountingReporter reporter;
    WindowObject dialog;
    WindowForm form{dialog};
    EventCalendar calendar{state, form, dialogs, reporter, clock};

    Calendar() {
        bench::makeReminderEvents(state.database.events, kMaxEvents, 7, kToday);
        prepareWindow(dialog, cal::kDialog, "Dialog", dialogProcedure(calendar));
    }
    ~Calendar() { destroyWindow(dialog); }
    QWidget* frame() const { return ui_detail::widgetOf(dialog.window); }
    QAbstractButton* button(int id) const {
        for (QAbstractButton* b : frame()->findChildren<QAbstractButton*>()) {
            if (b->property("kestalId").toInt() == id) {
                return b;
            }
        }
        return nullptr;
    }
    bool load() { return loadWindow(dialog, desktopObject()) == 1; }
    // Shown, exposed and painted once.
    bool showDrawn() {
        QWidget* f = frame();
        f->show();
        if (!QTest::qWaitForWindowExposed(f)) {
            return false;
        }
        f->repaint();
        return true;
    }
};

// Loaded from the template (the grid drawn by the start), shown and painted; destroying it
// afterwards is not counted.
void BM_OpenCalendarToGridDrawn(benchmark::State& s) {
    Calendar c;
    for (auto _ : s) {
        if (!c.load() || !c.showDrawn()) {
            s.SkipWithError("calendar not shown");
            break;
        }
        s.PauseTiming();
        destroyWindow(c.dialog);
        s.ResumeTiming();
    }
    s.counters["boxes"] = c.reporter.errors;
}
BENCHMARK(BM_OpenCalendarToGridDrawn)->Unit(benchmark::kMillisecond);

// Loading alone: the controls made from the template and the first grid drawn into them.
void BM_LoadCalendar(benchmark::State& s) {
    Calendar c;
    for (auto _ : s) {
        if (!c.load()) {
            s.SkipWithError("calendar not loaded");
            break;
        }
        s.PauseTiming();
        destroyWindow(c.dialog);
        s.ResumeTiming();
    }
}
BENCHMARK(BM_LoadCalendar)->Unit(benchmark::kMillisecond);

// A click on "Next Month" or "Previous Month", in turn, and the grid painted.
void BM_PagingStep(benchmark::State& s) {
    Calendar c;
    if (!c.load() || !c.showDrawn()) {
        s.SkipWithError("calendar not shown");
        return;
    }
    QAbstractButton* next = c.button(cal::kNextMonthButton);
    QAbstractButton* previous = c.button(cal::kPreviousMonthButton);
    bool forward = true;
    for (auto _ : s) {
        (forward ? next : previous)->click();
        c.frame()->repaint();
        forward = !forward;
    }
}
BENCHMARK(BM_PagingStep)->Unit(benchmark::kMicrosecond);

// The parts of a step: the marks alone.
void BM_StepMarksOnly(benchmark::State& s) {
    Calendar c;
    CalendarGrid grid;
    int month = 7;
    for (auto _ : s) {
        markDays(month, 1997, kToday, c.state.database.events, grid, c.reporter);
        benchmark::DoNotOptimize(grid);
        month = month == 7 ? 8 : 7;
    }
}
BENCHMARK(BM_StepMarksOnly)->Unit(benchmark::kMicrosecond);

// The marks, the title and the 37 buttons' visibility, texts and colours, without painting.
void BM_StepFillWithoutPainting(benchmark::State& s) {
    Calendar c;
    if (!c.load() || !c.showDrawn()) {
        s.SkipWithError("calendar not shown");
        return;
    }
    bool forward = true;
    for (auto _ : s) {
        forward ? c.calendar.onNextMonth() : c.calendar.onPreviousMonth();
        forward = !forward;
    }
    // What the step left for the painting is not measured here; let it go.
    QApplication::processEvents();
}
BENCHMARK(BM_StepFillWithoutPainting)->Unit(benchmark::kMicrosecond);

// Painting the whole dialog once, with nothing changed.
void BM_StepPaintOnly(benchmark::State& s) {
    Calendar c;
    if (!c.load() || !c.showDrawn()) {
        s.SkipWithError("calendar not shown");
        return;
    }
    for (auto _ : s) {
        c.frame()->repaint();
    }
}
BENCHMARK(BM_StepPaintOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestal
