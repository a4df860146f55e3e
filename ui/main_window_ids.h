// The identifiers of the main window's controls (template 3000) and of its menu items and
// menu titles (menu 3000), written once for every unit that dispatches or enables them.
#pragma once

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
constexpr int kICalendarExportItem = 2038;
constexpr int kImportICalendarItem = 2039;
// The recent databases under File, most recent first (our own items).
constexpr int kFirstRecentItem = 2041;
constexpr int kRecentItems = 4;
}  // namespace main_ids

}  // namespace kestal
