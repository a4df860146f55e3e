// The small dialogs of the Utilities, Options and Help menus: "Database Statisitics" (3168),
// "Product Information" (3019), "Date Calculator" (3209) and "Options" (3156). Each closes
// only through its own buttons.
#pragma once

#include "shell/app_state.h"
#include "shell/profile.h"
#include "ui/dialog_form.h"

namespace kestal {

// Counts the events by period and by type and shows the sizes of both tables.
class StatisticsDialog {
public:
    StatisticsDialog(const AppState& state, DialogForm& form) : m_state(state), m_form(form) {}
    void fill();
    void onButton(int id);

private:
    const AppState& m_state;
    DialogForm& m_form;
};

// The version and release date over the product bitmap, centred on the screen.
class ProductInfoDialog {
public:
    explicit ProductInfoDialog(DialogForm& form) : m_form(form) {}
    void fill();
    void onButton(int id);

private:
    DialogForm& m_form;
};

// Day numbers of a start and a finish date, the days between them and the difference in days,
// months and years. A date with an empty or zero part sounds the note alarm and is not used.
class DateCalculatorDialog {
public:
    DateCalculatorDialog(const AppState& state, DialogForm& form) : m_state(state), m_form(form) {}
    void fill();
    // "~Calculate" (also Enter): false when a date was refused.
    bool onCalculate();
    void onButton(int id);
    // A full day or month field moves the focus on to the date's next field, as the event
    // editor's do.
    void onTextChanged(int id);

private:
    const AppState& m_state;
    DialogForm& m_form;
};

// Whether removed events are kept in the saved-events file, its name and the program that
// shows it; and how the boot check reminds (Remind With: the dialog or a notification). "~Ok" changes the settings and writes them to the profile at once; a failed write
// is not reported (the settings in memory are changed all the same).
class OptionsDialog {
public:
    OptionsDialog(AppState& state, DialogForm& form, Profile& profile)
        : m_state(state), m_form(form), m_profile(profile) {}
    void fill();
    // A click on "Save Deleted/Removed Data": the file name can be typed only while it is checked.
    void onSaveBoxClicked();
    // The name of the saved-events file typed: the full path it stands for is shown under it.
    void onTextChanged(int id);
    // False when saving is checked with no file name (alarm, focus on the name).
    bool onOk();
    void onCancel();
    void onButton(int id);

private:
    AppState& m_state;
    DialogForm& m_form;
    Profile& m_profile;
};

}  // namespace kestal
