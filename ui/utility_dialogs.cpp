// The statistics, product information, date calculator and options dialogs; see
// utility_dialogs.h.
#include "ui/utility_dialogs.h"

#include <optional>
#include <string>

#include "core/date_calculator.h"
#include "core/dates.h"
#include "core/statistics.h"
#include "core/text_field.h"
#include "resources/utility_templates.h"
#include "shell/reminder_settings.h"
#include "shell/settings.h"
#include "ui/entry_number.h"

namespace kestal {

namespace res_stat = res::statistics;
namespace res_product = res::product;
namespace res_calc = res::calculator;
namespace res_options = res::options;

// The figures are counted once, when the dialog loads, and are not refreshed while it stays open.
void StatisticsDialog::fill() {
    const DatabaseStatistics s = countStatistics(m_state.database.events, m_state.database.programs);
    m_form.setText(res_stat::kEventCount, std::to_string(s.eventCount));
    m_form.setText(res_stat::kProgramCount, std::to_string(s.programCount));
    // Index i pairs a count with a control id, so kPeriodCounts must list its ids in the order of
    // s.periods and have at least as many entries; the same holds for kTypeCounts and s.types
    // below.
    for (size_t i = 0; i < s.periods.size(); ++i) {
        m_form.setText(res_stat::kPeriodCounts[i], std::to_string(s.periods[i]));
    }
    for (size_t i = 0; i < s.types.size(); ++i) {
        m_form.setText(res_stat::kTypeCounts[i], std::to_string(s.types[i]));
    }
}

// Other ids are ignored, among them the command that Escape sends, so the dialog stays open.
void StatisticsDialog::onButton(int id) {
    if (id == res_stat::kOkButton) {
        m_form.dismiss(1);
    }
}

void ProductInfoDialog::fill() {
    m_form.setAccessibleName(res_product::kCloseButton, "OK");  // it shows a picture only
    const WindowRect screen = m_form.screen();
    const WindowRect dialog = m_form.geometry(DialogForm::kSelf);
    m_form.move(DialogForm::kSelf, screen.width / 2 - dialog.width / 2, screen.height / 2 - dialog.height / 2);
    // Centred in the group box, which is centred in the dialog's client area: the dialog's own
    // width is its frame's, window decoration included.
    const WindowRect box = m_form.geometry(res_product::kFrame);
    // Only x is worked out; y is kept as it stands. With a box at x 20, 200 wide, and a bitmap 120
    // wide, the bitmap goes to 20 + 100 - 60 = 60.
    const WindowRect bitmap = m_form.geometry(res_product::kBitmap);
    m_form.move(res_product::kBitmap, box.x + box.width / 2 - bitmap.width / 2, bitmap.y);
}

void ProductInfoDialog::onButton(int id) {
    if (id == res_product::kCloseButton) {
        m_form.dismiss(1);
    }
}

// The dialog holds two sets of day and month fields, one for each order, and shares the year
// fields. The day-first set is taken to be the one showing at load, so only the month-first order
// needs the swap, and the focus then goes to a field that is visible.
void DateCalculatorDialog::fill() {
    if (!m_state.dateFormat.dayFirst()) {
        for (int id : {res_calc::kStartDayFirst, res_calc::kStartMonthSecond, res_calc::kFinishDayFirst,
                       res_calc::kFinishMonthSecond}) {
            m_form.setVisible(id, false);
        }
        for (int id : {res_calc::kStartMonthFirst, res_calc::kStartDaySecond, res_calc::kFinishMonthFirst,
                       res_calc::kFinishDaySecond}) {
            m_form.setVisible(id, true);
        }
        m_form.setFocus(res_calc::kStartMonthFirst);
    }
}

// The start date is read, checked and numbered before the finish date is looked at. When the
// finish is refused, the start's day number is therefore already updated, while the finish number,
// difference and breakdown keep what they showed before.
bool DateCalculatorDialog::onCalculate() {
    const bool dayFirst = m_state.dateFormat.dayFirst();
    // A date from its visible fields, or nothing when a part is 0, or when the calendar has no
    // such day (30 February, month 13): then the focus goes to the part to correct.
    const auto readDate = [&](int dayFirstDay, int dayFirstMonth, int monthFirstMonth, int monthFirstDay,
                              int yearField) -> std::optional<Date> {
        // The parameters follow the order of the fields on screen, so the month-first pair comes
        // as month, then day. All are plain ints, and the compiler would not notice two of them
        // swapped.
        const int dayId = dayFirst ? dayFirstDay : monthFirstDay;
        const int monthId = dayFirst ? dayFirstMonth : monthFirstMonth;
        const Date date{storedEntryNumber(m_form.text(dayId)), storedEntryNumber(m_form.text(monthId)),
                        storedEntryNumber(m_form.text(yearField))};
        // Tested before the calendar check, so a date with a part still missing leaves the focus
        // where it is.
        if (date.day == 0 || date.month == 0 || date.year == 0) {
            return std::nullopt;
        }
        if (!isCalendarDate(date)) {
            // A month outside 1 to 12 is the part to correct; otherwise the day is. Month 13 sends
            // the focus to the month field, 30 February to the day field, since 2 is a possible
            // month.
            m_form.setFocus(date.month < 1 || date.month > 12 ? monthId : dayId);
            return std::nullopt;
        }
        return date;
    };
    const std::optional<Date> start =
        readDate(res_calc::kStartDayFirst, res_calc::kStartMonthSecond, res_calc::kStartMonthFirst,
                 res_calc::kStartDaySecond, res_calc::kStartYear);
    if (!start) {
        m_form.alarm();
        return false;
    }
    m_form.setText(res_calc::kStartDayNumber, std::to_string(dayNumber(*start)));
    const std::optional<Date> finish =
        readDate(res_calc::kFinishDayFirst, res_calc::kFinishMonthSecond, res_calc::kFinishMonthFirst,
                 res_calc::kFinishDaySecond, res_calc::kFinishYear);
    if (!finish) {
        m_form.alarm();
        return false;
    }
    // Both dates have passed readDate by now, so the calculation never gets a zero part or a day
    // the calendar lacks.
    const DateCalculation result = calculateDates(*start, *finish);
    m_form.setText(res_calc::kFinishDayNumber, std::to_string(result.finishDay));
    m_form.setText(res_calc::kDifference, std::to_string(result.difference));
    m_form.setText(res_calc::kBreakdownDays, std::to_string(result.breakdown.days));
    m_form.setText(res_calc::kBreakdownMonths, std::to_string(result.breakdown.months));
    m_form.setText(res_calc::kBreakdownYears, std::to_string(result.breakdown.years));
    return true;
}

// Runs for a change in any entry field of the dialog. An id that is neither a day nor a month
// field matches nothing in the loop, so a full year field leaves the focus alone.
void DateCalculatorDialog::onTextChanged(int id) {
    if (!shortFieldFull(m_form.text(id))) {
        return;
    }
    const bool dayFirst = m_state.dateFormat.dayFirst();
    struct DateFields {
        int first;
        int second;
        int year;
    };
    // Only the fields visible in the current order are listed, so the focus cannot be sent to a
    // hidden one. In month-first order a full kStartMonthFirst leads to kStartDaySecond, and that
    // to kStartYear.
    const DateFields dates[] = {
        {dayFirst ? res_calc::kStartDayFirst : res_calc::kStartMonthFirst,
         dayFirst ? res_calc::kStartMonthSecond : res_calc::kStartDaySecond, res_calc::kStartYear},
        {dayFirst ? res_calc::kFinishDayFirst : res_calc::kFinishMonthFirst,
         dayFirst ? res_calc::kFinishMonthSecond : res_calc::kFinishDaySecond, res_calc::kFinishYear},
    };
    for (const DateFields& date : dates) {
        if (id == date.first) {
            m_form.setFocus(date.second);
        } else if (id == date.second) {
            m_form.setFocus(date.year);
        }
    }
}

// The result of onCalculate is not needed here: a refused date has already sounded the alarm, and
// the dialog stays open either way.
void DateCalculatorDialog::onButton(int id) {
    if (id == res_calc::kCalculateButton) {
        onCalculate();
    } else if (id == res_calc::kOkButton) {
        m_form.dismiss(1);
    }
}

// The viewer, file name and save box come from the settings in memory, the reminder choices from
// the profile, which is read anew each time the dialog loads.
void OptionsDialog::fill() {
    m_form.setText(res_options::kViewerField, m_state.settings.textViewer);
    m_form.setText(res_options::kSaveFileField, m_state.settings.saveFile);
    // Just the value 1 counts as on; any other number shows the box unchecked.
    m_form.setChecked(res_options::kSaveRemovedBox, m_state.settings.saveRemovedData == 1);
    const bool notification = readReminderSettings(m_profile).remindWith == RemindWith::Notification;
    m_form.setChecked(res_options::kRemindWithDialog, !notification);
    m_form.setChecked(res_options::kRemindWithNotification, notification);
    m_form.setText(res_options::kAlertMinutesField, std::to_string(readReminderSettings(m_profile).alertMinutes));
    // Both handlers read the controls back, so they must run after the box and the name have been
    // set: the first enables or disables the name field, the second shows the path.
    onSaveBoxClicked();
    onTextChanged(res_options::kSaveFileField);
}

void OptionsDialog::onTextChanged(int id) {
    if (id != res_options::kSaveFileField) {
        return;
    }
    // The name is tried in a copy, so savedEventsPath can apply its own rules to it while the live
    // settings stay unchanged until "~Ok". An empty name clears the path line.
    AppSettings typed = m_state.settings;
    typed.saveFile = std::string(trimBlanks(m_form.text(res_options::kSaveFileField)));
    m_form.setText(res_options::kSaveFilePath, typed.saveFile.empty() ? "" : "\u2192 " + savedEventsPath(typed));
}

// Unchecking the box leaves the typed name in the field, and onOk stores it even when saving is
// off.
void OptionsDialog::onSaveBoxClicked() {
    m_form.setEnabled(res_options::kSaveFileField, m_form.checked(res_options::kSaveRemovedBox));
}

// Both checks come before the first assignment, so a refusal leaves the settings and the profile
// as they were and the dialog open.
bool OptionsDialog::onOk() {
    const bool save = m_form.checked(res_options::kSaveRemovedBox);
    const std::string saveFile = m_form.text(res_options::kSaveFileField);
    if (save && saveFile.empty()) {
        m_form.alarm();
        m_form.setFocus(res_options::kSaveFileField);
        return false;
    }
    // Whole minutes, read as the dialogs read numbers, 0 (no alerts) to a day; an empty field
    // or another number is refused at its field.
    const std::string alertText = m_form.text(res_options::kAlertMinutesField);
    const int alertMinutes = readEntryInteger(alertText);
    // The blank test looks at the text itself, because 0 is an accepted value and the range test
    // could not tell a blank field read as 0 from a typed 0.
    if (trimBlanks(alertText).empty() || alertMinutes < 0 || alertMinutes > kMaxAlertMinutes) {
        m_form.alarm();
        m_form.setFocus(res_options::kAlertMinutesField);
        return false;
    }
    // A reference into the application state: the assignments below take effect in the running
    // program at once, before the profile is written.
    AppSettings& settings = m_state.settings;
    settings.saveRemovedData = save ? 1 : 0;
    settings.saveFile = std::string(trimBlanks(saveFile));
    settings.textViewer = std::string(trimBlanks(m_form.text(res_options::kViewerField)));
    writeOptionSettings(settings, m_profile);
    // Notification needs its own button checked; with neither checked the choice falls to the
    // dialog.
    const RemindWith with =
        m_form.checked(res_options::kRemindWithNotification) ? RemindWith::Notification : RemindWith::Dialog;
    // The reminder values are compared with what the profile holds now, and each is written only
    // if it differs: 15 stored and 15 typed writes nothing.
    const ReminderSettings stored = readReminderSettings(m_profile);
    if (stored.remindWith != with) {
        writeRemindWith(m_profile, with);
    }
    if (stored.alertMinutes != alertMinutes) {
        writeAlertMinutes(m_profile, alertMinutes);
    }
    m_form.dismiss(1);
    return true;
}

// Nothing has to be undone, since edits live in the controls until onOk copies them. The result 0
// sets this apart from the 1 of "~Ok".
void OptionsDialog::onCancel() {
    m_form.dismiss(0);
}

// The Remind With buttons need no case: onOk reads their state when it runs.
void OptionsDialog::onButton(int id) {
    switch (id) {
        case res_options::kSaveRemovedBox:
            onSaveBoxClicked();
            break;
        case res_options::kOkButton:
            onOk();
            break;
        case res_options::kCancelButton:
            onCancel();
            break;
        default:
            break;
    }
}

}  // namespace kestal
