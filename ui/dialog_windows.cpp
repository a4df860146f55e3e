// The dialogs in real windows and the main window's list; see dialog_windows.h.
#include "ui/dialog_windows.h"

#include <string>

#include "core/date_format.h"
#include "resources/calendar_template.h"
#include "resources/event_editor_template.h"
#include "resources/utility_templates.h"
#include "ui/current_events_dialog.h"
#include "ui/event_calendar.h"
#include "ui/event_editor.h"
#include "ui/find_dialog.h"
#include "ui/main_window_ids.h"
#include "ui/utility_dialogs.h"
#include "ui/window_form.h"
#include "ui/window_user.h"

namespace kestal {

namespace {

using namespace main_ids;

// Loads the dialog with the behaviour's procedure and runs it modally.
template <typename Behaviour>
int runBehaviour(WindowObject& dialog, int templateId, Behaviour& behaviour, const WindowObject& owner) {
    // The window must be prepared with its procedure before the run starts. The procedure works on
    // the caller's behaviour object, which therefore has to live until runWindow returns.
    prepareWindow(dialog, templateId, "Dialog", dialogProcedure(behaviour));
    return runWindow(dialog, owner);
}

// The dialogs a click on a day opens, owned by the calendar.
class CalendarWindows final : public CalendarDialogs {
public:
    // Only references are kept, so the calendar window and the state must outlive this object;
    // runEventCalendar holds it as a local beside the window.
    CalendarWindows(AppState& state, const WindowObject& calendar, const MessageCatalogue& catalogue,
                    const Clock& clock)
        : m_state(state), m_calendar(calendar), m_catalogue(catalogue), m_clock(clock) {}

    // The owner is the calendar, not the main window, so the dialog opens over it. The qualifier
    // picks the free function over this member of the same name.
    void runCurrentEvents() override { kestal::runCurrentEvents(m_state, m_calendar, m_catalogue, m_clock); }
    // No main list is passed: the calendar's opener refills that list once, after the calendar has
    // closed.
    void runEventEditor() override { kestal::runEventEditor(m_state, m_calendar, nullptr, m_clock); }

private:
    AppState& m_state;
    const WindowObject& m_calendar;
    const MessageCatalogue& m_catalogue;
    const Clock& m_clock;
};

}  // namespace

int runEventCalendar(AppState& state, const WindowObject& owner, const MessageCatalogue& catalogue,
                     const Clock& clock) {
    // The order of these locals matters: each one refers to those before it, and destruction in
    // reverse keeps the window alive until its users are gone.
    WindowObject dialog;
    WindowForm form(dialog);
    WindowUser boxes(&dialog);
    BoxReporter reporter(boxes);
    CalendarWindows dialogs(state, dialog, catalogue, clock);
    EventCalendar calendar(state, form, dialogs, reporter, clock);
    const int result = runBehaviour(dialog, res::calendar::kDialog, calendar, owner);
    // Called once the modal run is over, while the form, the dialogs and the reporter still exist.
    // The result is stored first so that it can be returned afterwards.
    calendar.onDestroyed();
    return result;
}

int runEventEditor(AppState& state, const WindowObject& owner, EventListView* mainList, const Clock& clock) {
    WindowObject dialog;
    WindowForm form(dialog);
    EventEditor editor(state, form, mainList, clock);
    const int result = runBehaviour(dialog, res::editor::kDialog, editor, owner);
    // Callers set these values to steer the editor, as the current events dialog does with
    // editorMode 1. They are cleared whatever the result, so the next opening does not inherit the
    // mode of this one.
    state.newEventFlag = 0;
    state.editorMode = 0;
    return result;
}

int runFindEvent(AppState& state, const WindowObject& owner, EventListView& list, ListCommandUser& user) {
    WindowObject dialog;
    WindowForm form(dialog);
    FindDialog find(state, form, list, user);
    return runBehaviour(dialog, res::find::kDialog, find, owner);
}

// The state is const here, as for the date calculator: these dialogs read it but cannot change it
// through this reference.
int runStatistics(const AppState& state, const WindowObject& owner) {
    WindowObject dialog;
    WindowForm form(dialog);
    StatisticsDialog statistics(state, form);
    return runBehaviour(dialog, res::statistics::kDialog, statistics, owner);
}

int runProductInfo() {
    WindowObject dialog;
    WindowForm form(dialog);
    ProductInfoDialog product(form);
    // The desktop is the owner, which is why this function needs no owner argument.
    return runBehaviour(dialog, res::product::kDialog, product, desktopObject());
}

int runDateCalculator(const AppState& state, const WindowObject& owner) {
    WindowObject dialog;
    WindowForm form(dialog);
    DateCalculatorDialog calculator(state, form);
    return runBehaviour(dialog, res::calculator::kDialog, calculator, owner);
}

int runOptions(AppState& state, const WindowObject& owner, Profile& profile) {
    WindowObject dialog;
    WindowForm form(dialog);
    OptionsDialog options(state, form, profile);
    return runBehaviour(dialog, res::options::kDialog, options, owner);
}

// Looks the control up anew on each call instead of keeping it, so nothing has to be set up before
// the first use.
WindowObject MainListView::list() const {
    return control(m_main, kEventList, "Listbox");
}

int MainListView::firstSelectedLine() const {
    return nextSelected(list(), -1);
}

std::vector<int> MainListView::selectedLines() const {
    std::vector<int> lines;
    const WindowObject l = list();
    for (int i = nextSelected(l, -1); i >= 0; i = nextSelected(l, i)) {
        lines.push_back(i);
    }
    return lines;
}

void MainListView::deselectAll() {
    const WindowObject l = list();
    // selectedLines has collected all lines before the first one is deselected, so the search
    // never runs over a selection that is changing.
    for (int line : selectedLines()) {
        selectItem(l, line, false);
    }
}

void MainListView::selectLine(int line) {
    selectItem(list(), line, true);
}

void MainListView::appendLine(std::string_view text) {
    // Position -1 puts the line at the end.
    insertItem(list(), -1, text);
}

void MainListView::replaceLine(int line, std::string_view text) {
    setItemText(list(), line, text);
}

void MainListView::showRecordCount(int count) {
    setText(control(m_main, kTotalField, "Entry Field"), std::to_string(count));
}

// Clears first and then adds the slots in table order, which keeps line i on event i; code that
// takes a selected line as an event index depends on this. With an eventCount of 3, slots 0 to 2
// are listed, and with 0 the list stays empty.
void MainListView::refreshEventList() {
    const WindowObject l = list();
    deleteAllItems(l);
    const EventTable& table = m_state.database.events;
    showRecordCount(table.eventCount);
    for (int i = 0; i < table.eventCount; ++i) {
        insertItem(l, -1, listLine(table.slots[static_cast<size_t>(i)], m_state.dateFormat));
    }
}

void MainListView::enableButton(int id, bool enabled) {
    setProperty(control(m_main, id, "Push Button"), prop::kEnabled, enabled);
}

void MainListView::enableMenuItem(int id, bool enabled) {
    // Menu items are reached through the menu bar, not through the main window as buttons are,
    // hence the two lookups.
    const WindowObject menuBar = control(m_main, 0, "Menu Bar");
    setProperty(control(menuBar, id, "Menu Item"), prop::kEnabled, enabled);
}

// Edit has a button but no menu item in this set, so three buttons go with two items.
void MainListView::setSelectionControlsEnabled(bool enabled) {
    for (int id : {kEditButton, kDeleteButton, kDuplicateButton}) {
        enableButton(id, enabled);
    }
    enableMenuItem(kDuplicateItem, enabled);
    enableMenuItem(kDeleteItem, enabled);
}

void MainListView::setUndeleteEnabled(bool enabled) {
    enableButton(kUndeleteButton, enabled);
    enableMenuItem(kUndeleteItem, enabled);
}

void MainListView::setWaitingItemsEnabled(bool enabled) {
    // The menu is only ever enabled here. With false its two items are disabled, but the menu
    // itself keeps its state.
    if (enabled) {
        enableMenuItem(kEventsMenu, true);  // see MainWindow::setWaitingItemsEnabled
    }
    enableMenuItem(kTodaysEventsItem, enabled);
    enableMenuItem(kWaitingEventsItem, enabled);
}

}  // namespace kestal
