// The main window: the event list of the open database with its description, owner and record
// count, under a strip of ten image buttons, with the menu bar and the accelerators from which
// every command is reached. It is a frame loaded from template 3000; its client keeps the
// toolbar and the two entry fields at the top and the count at the right as it is resized.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/app_state.h"
#include "shell/file_commands.h"
#include "shell/icalendar_commands.h"
#include "shell/messages.h"
#include "shell/profile.h"
#include "ui/dialog_commands.h"
#include "ui/main_window_ids.h"
#include "uilayer/window_object.h"

namespace kestal {

// The box of the Events menu's commands when nothing is waiting.
constexpr std::string_view kNoEventsWaitingText = "No events waiting";
constexpr std::string_view kEventCheckCaption = "Event Check";

// The distances the layout keeps, measured once when the window is made.
struct MainLayout {
    int16_t stripTop = 0;
    int16_t buttonTop = 0;
    int16_t listMarginV = 0;
    int16_t listMarginH = 0;
    int16_t descTop = 0;
    int16_t ownerTop = 0;
    int16_t totalLabelRight = 0;
    int16_t totalFieldRight = 0;
};

class MainWindow final : public DatabaseView {
public:
    MainWindow(AppState& state, Profile& profile, const MessageCatalogue& catalogue, FileCommandUser& user);
    ~MainWindow() override;

    // Loads the window (1), or 0 when a quit request is pending or the template will not load.
    int load();
    // Shows it and runs it until it is closed or the program is asked to end; then destroys it.
    void run();

    WindowObject& frame() { return m_frame; }
    const MainLayout& layout() const { return m_layout; }
    FileCommands& fileCommands() { return m_commands; }

    // DatabaseView.
    void refreshEventList() override;
    void showDatabaseInfo() override;
    void setSelectionControlsEnabled(bool enabled) override;
    void setUndeleteButtonEnabled(bool enabled) override;
    void setEventsMenuEnabled(bool enabled) override;
    void setWaitingItemsEnabled(bool enabled) override;
    void showLoadedInPart(bool inPart) override;

private:
    uint32_t procedure(WindowObject& self, const Message& message);
    void fill();
    void measureLayout();
    void layOut();
    int nonClientHeight();
    void onCommand(int id);
    void onControl(int id, int code);
    void onActivated();
    void onDescriptionChanged();
    void onOwnerChanged();
    // "~Show todays events" (dayOnly 1) and "Check for all ~waiting events" (dayOnly 0).
    void onCheckEvents(int dayOnly);
    void onCloseRequest();
    void onEndSignal(int signal);
    bool keepForRecovery();
    void onExit();
    void onSwitchDosMode();
    void onViewSavedEvents();
    void onSaveWindowPosition();
    void applyDosMode();
    void setItemEnabled(int item, bool enabled);
    void placeFrame();
    void updateTitle();
    void showToolTips();
    // Puts the open database first among the recent ones under File when it is a new one.
    void noteRecentDatabase();
    void showRecentDatabases();

    AppState& m_state;
    Profile& m_profile;
    const MessageCatalogue& m_catalogue;
    FileCommandUser& m_user;
    FileCommands m_commands;
    ICalendarCommands m_icalendar;
    std::string m_recoveryProblem;  // why the last recovery file could not be written
    WindowObject m_frame;
    DialogCommands m_dialogCommands;
    MainLayout m_layout;
    bool m_exiting = false;
    std::string m_title;
    std::string m_recentNoted;          // the database last put in the recent list
    std::vector<std::string> m_recent;  // what the recent items under File open
};

}  // namespace kestal
