// The main window: the event list of the open database with its description, owner and record
// count, under a strip of ten image buttons, with the menu bar and the accelerators from which
// every command is reached. It is a frame loaded from template 3000; its client keeps the
// toolbar and the two entry fields at the top and the count at the right as it is resized.
#pragma once

#include <cstdint>

#include "shell/app_state.h"
#include "shell/file_commands.h"
#include "shell/messages.h"
#include "shell/profile.h"
#include "ui/dialog_commands.h"
#include "uilayer/window_object.h"

namespace kestal {

// Control and menu item identifiers of template 3000 and menu 3000.
namespace main_ids {
constexpr int kEventList = 3001;
constexpr int kDescriptionField = 3002;
constexpr int kOwnerField = 3003;
constexpr int kTotalLabel = 3004;
constexpr int kTotalField = 3005;
constexpr int kToolbarStrip = 3006;
constexpr int kSaveButton = 3007;
constexpr int kSortButton = 3008;
constexpr int kEditButton = 3009;
constexpr int kNewEventButton = 3010;
constexpr int kOpenButton = 3011;
constexpr int kNewButton = 3012;
constexpr int kDeleteButton = 3013;
constexpr int kDuplicateButton = 3014;
constexpr int kUndeleteButton = 3015;
constexpr int kFindButton = 3016;
constexpr int kDescriptionLabel = 3017;
constexpr int kOwnerLabel = 3018;

constexpr int kNewItem = 2001;
constexpr int kOpenItem = 2002;
constexpr int kSaveItem = 2003;
constexpr int kSaveAsItem = 2004;
constexpr int kDuvoExportItem = 2007;
constexpr int kCommaExportItem = 2008;
constexpr int kExitItem = 2009;
constexpr int kNewEventItem = 2011;
constexpr int kDuplicateItem = 2012;
constexpr int kSortItem = 2013;
constexpr int kDeleteItem = 2014;
constexpr int kUndeleteItem = 2015;
constexpr int kFindItem = 2016;
constexpr int kFindNextItem = 2017;
constexpr int kEventsMenu = 2018;
constexpr int kTodaysEventsItem = 2019;
constexpr int kWaitingEventsItem = 2020;
constexpr int kCalendarItem = 2021;
constexpr int kSchedulerMenu = 2022;
constexpr int kProgramListItem = 2023;
constexpr int kDateCalculatorItem = 2025;
constexpr int kStatisticsItem = 2026;
constexpr int kViewSavedEventsItem = 2027;
constexpr int kDosModeItem = 2029;
constexpr int kMainSettingsItem = 2031;
constexpr int kSaveWindowPositionItem = 2032;
constexpr int kHelpContentsItem = 2034;
constexpr int kOnlineManualItem = 2035;
constexpr int kProductInformationItem = 2037;
}  // namespace main_ids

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
    void onCloseRequest();
    void onExit();
    void onSwitchDosMode();
    void onViewSavedEvents();
    void onSaveWindowPosition();
    void applyDosMode();
    void setItemEnabled(int item, bool enabled);
    void placeFrame();

    AppState& m_state;
    Profile& m_profile;
    const MessageCatalogue& m_catalogue;
    FileCommandUser& m_user;
    FileCommands m_commands;
    WindowObject m_frame;
    DialogCommands m_dialogCommands;
    MainLayout m_layout;
    bool m_exiting = false;
};

}  // namespace kestal
