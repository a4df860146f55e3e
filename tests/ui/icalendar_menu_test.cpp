// The main window's iCalendar items, run through the real menu commands, file dialog and
// message box offscreen: the import fills the list and shows what was skipped in a field that
// scrolls; the export offers calendar files first, writes the file and says how many events
// went into it.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "tests/support/event_builder.h"
#include "tests/ui/main_window_fixture.h"
#include "tests/uilayer/gui_support.h"
#include "ui/main_window_ids.h"
#include "uilayer/menus.h"

namespace kestal {
namespace {

using namespace main_ids;

class ICalendarMenu : public test::MainWindowFixture {
protected:
    void SetUp() override {
        test::uiSession();
        cancelQuit();
    }
    // Types the path into the next file dialog, then records the box that follows and closes it.
    void chooseThenRecordBox(const std::string& path) {
        answerFileDialog(path, &dialogTitle);
        test::whenModal<QMessageBox>([this](QMessageBox* box) {
            boxText = box->text().toStdString();
            if (auto* field = box->findChild<QPlainTextEdit*>("kestalBoxDetails")) {
                details = field->toPlainText().toStdString();
                detailsReadOnly = field->isReadOnly() && field->isVisible();
            }
            box->button(QMessageBox::Ok)->click();
        });
    }
    // The import of the calendar text, over an unsaved edit: refused for the reason, the window
    // alive, its list and its unsaved edit as they were.
    void expectRefusedKeepingChanges(const std::string& name, const std::string& text, std::string_view reason) {
        openWindow();
        state.unsavedChanges = true;
        test::writeBytes(dir.file(name), std::vector<uint8_t>(text.begin(), text.end()));
        chooseThenRecordBox(dir.file(name));
        command(kImportICalendarItem);
        EXPECT_NE(boxText.find(reason), std::string::npos) << boxText;
        EXPECT_EQ(list()->count(), 0);
        EXPECT_TRUE(state.unsavedChanges);
    }
    QListWidget* list() {
        return qobject_cast<QListWidget*>(ui_detail::widgetOf(control(window->frame(), kEventList, "").window));
    }

    std::string dialogTitle, boxText, details;
    bool detailsReadOnly = false;
};

TEST_F(ICalendarMenu, ImportFillsTheListAndShowsTheReport) {
    state.dateFormat = DateFormat{0, '-'};
    openWindow();
    const std::string text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
        "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20300309\r\nSUMMARY:Staff party\r\nEND:VEVENT\r\n"
        "BEGIN:VTODO\r\nSUMMARY:Buy milk\r\nEND:VTODO\r\n"
        "END:VCALENDAR\r\n";
    test::writeBytes(dir.file("in.ics"), std::vector<uint8_t>(text.begin(), text.end()));
    chooseThenRecordBox(dir.file("in.ics"));
    command(kImportICalendarItem);
    EXPECT_EQ(dialogTitle, "Import iCalendar");
    EXPECT_EQ(boxText, "1 event imported, 1 skipped.");
    EXPECT_TRUE(detailsReadOnly);
    EXPECT_EQ(details,
              "imported  09-03-2030  Staff party\n"
              "skipped   \"Buy milk\": a to-do (VTODO), not an event\n"
              "1 event imported, 1 skipped.\n");
    ASSERT_EQ(list()->count(), 1);
    EXPECT_EQ(list()->item(0)->text().toStdString(), "09-03-2030  Staff party");
    EXPECT_TRUE(state.unsavedChanges);
}

// A calendar nested 300,000 deep, which overflowed the parser's stack.
std::string deepCalendar() {
    std::string deep = "BEGIN:VCALENDAR\r\n";
    for (int i = 0; i < 300000; ++i) {
        deep += "BEGIN:X-A\r\n";
    }
    for (int i = 0; i < 300000; ++i) {
        deep += "END:X-A\r\n";
    }
    return deep + "END:VCALENDAR\r\n";
}

// A time zone that changes every second, which the parser expanded without end.
const std::string kEndlessZone =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTIMEZONE\r\nTZID:Bad\r\nBEGIN:STANDARD\r\n"
    "DTSTART:19700101T000000\r\nRRULE:FREQ=SECONDLY\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0000\r\n"
    "END:STANDARD\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\nDTSTART;TZID=Bad:20300101T100000\r\n"
    "SUMMARY:x\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

TEST_F(ICalendarMenu, AFileThatWouldCrashTheParserIsRefusedAndTheWindowKeepsItsChanges) {
    expectRefusedKeepingChanges("deep.ics", deepCalendar(), "nest more than 16 deep");
}

TEST_F(ICalendarMenu, AFileThatWouldFreezeTheParserIsRefusedAndTheWindowKeepsItsChanges) {
    expectRefusedKeepingChanges("endless.ics", kEndlessZone, "time zones change more");
}

TEST_F(ICalendarMenu, ExportOffersCalendarFilesWritesTheFileAndSaysSo) {
    state.database.events = *test::tableOf({test::EventBuilder().date(9, 3, 2030).text("Staff party")});
    openWindow();
    std::vector<std::string> filters;
    test::whenModal<QFileDialog>([&filters](QFileDialog* d) {
        for (const QString& f : d->nameFilters()) {
            filters.push_back(f.toStdString());
        }
    });
    chooseThenRecordBox(dir.file("out"));  // no extension: the calendar's is added
    command(kICalendarExportItem);
    EXPECT_EQ(dialogTitle, "Export to iCalendar Format");
    EXPECT_EQ(filters, (std::vector<std::string>{"iCalendar files (*.ics *.ICS)", "All files (*)"}));
    EXPECT_EQ(boxText, "1 event exported to \"" + dir.file("out.ics") + "\".");
    const std::vector<uint8_t> bytes = test::readBytes(dir.file("out.ics"));
    ASSERT_GT(bytes.size(), 15u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 15), "BEGIN:VCALENDAR");
    EXPECT_FALSE(state.unsavedChanges);
}

}  // namespace
}  // namespace kestal
