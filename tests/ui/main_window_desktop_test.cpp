// The main window as the desktop sees it: its stored position restored onto the screen and
// maximised again, its title, the toolbar's tooltips, the desktop's keys, the file dialogs'
// filters and the recent databases under File.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <filesystem>

#include "core/event_file.h"
#include "resources/utility_templates.h"
#include "shell/settings.h"
#include "tests/support/event_builder.h"
#include "tests/support/file_writes.h"
#include "tests/ui/main_window_fixture.h"
#include "tests/ui/widget_by_id.h"
#include "tests/uilayer/gui_support.h"
#include "ui/main_window_title.h"

namespace kestal {
namespace {

using namespace main_ids;

// Drives a real main window through menu commands, key presses and stored settings, then checks
// the widgets, the AppState, the profile and the files on disk. A test usually fills the state or
// profile first, calls openWindow, and then acts. Answers to modal boxes and dialogs are armed
// before the command or key that raises them, because that call does not return until the dialog
// is closed. Loops over cases destroy the window at the end of a round when the next one needs a
// fresh start.
class MainWindowDesktop : public test::MainWindowFixture {
protected:
    // The session comes first because widgets need a running QApplication; cancelQuit keeps a quit
    // left by an earlier test from reaching this one.
    void SetUp() override {
        test::uiSession();
        cancelQuit();
    }
    void store(std::string_view key, std::string_view value) {
        // A failed ASSERT in a helper returns from the helper alone: the test is marked failed but
        // runs on.
        ASSERT_TRUE(profile.writeString(kProfileApplication, key, value));
    }
    // A missing key reads as "-", which matches none of the values the tests store, so an absent
    // setting cannot pass for a saved one.
    std::string stored(std::string_view key) { return profile.queryString(kProfileApplication, key).value_or("-"); }
};

TEST_F(MainWindowDesktop, StoredPositionComesBackOnTheScreenAndMaximisedAgain) {
    struct Case {
        std::string_view name;
        std::string_view x, y, height, width, maximized;
    };
    // The values are strings because the profile stores text. The second case lies outside the
    // screen by position, the third by size, and both must be brought back inside.
    const Case cases[] = {
        {"maximised", "20", "30", "300", "400", "1"},
        {"off every screen", "5000", "-4000", "300", "400", "0"},
        {"larger than the screen", "0", "0", "3000", "4000", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(kMainWindowXPosKey, c.x);
        store(kMainWindowYPosKey, c.y);
        store(kMainWindowHeightKey, c.height);
        store(kMainWindowWidthKey, c.width);
        store(kMainWindowMaximizedKey, c.maximized);
        openWindow();
        const bool maximized = c.maximized == "1";
        EXPECT_EQ(frame->isMaximized(), maximized);
        if (!maximized) {
            // frameGeometry includes the title bar and borders, so the whole window has to fit,
            // not just its client area.
            EXPECT_TRUE(frame->screen()->availableGeometry().contains(frame->frameGeometry()));
        } else {
            // The list is laid out for the maximised window, not for the size it returns to.
            QTest::qWait(20);
            // The stored width is 400, so a list wider than 400 can only come from the maximised
            // layout.
            EXPECT_GT(getProperty(control(window->frame(), kEventList, "Listbox"), prop::kWidth), 400);
        }
        // Saved again, a maximised window keeps the size it returns to, and its maximised state.
        command(kSaveWindowPositionItem);
        EXPECT_EQ(stored(kMainWindowMaximizedKey), c.maximized);
        if (maximized) {
            // The saved size must be the stored 300 by 400, not the size of the maximised window
            // on the screen.
            EXPECT_EQ(stored(kMainWindowHeightKey), c.height);
            EXPECT_EQ(stored(kMainWindowWidthKey), c.width);
        }
        // The next case has to build its window from the values it stores itself.
        window.reset();
    }
}

TEST_F(MainWindowDesktop, FieldsLookEditableOrReadOnlyInTheDesktopsPalette) {
    // Kept for the end of the test as well: the palette belongs to the whole application, and a
    // dark one left behind would colour the windows of later tests.
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(20, 20, 20));
    dark.setColor(QPalette::Text, QColor(240, 240, 240));
    // The palette is set before the window opens, so the fields are checked as they are first
    // built under it.
    for (const QPalette& desktop : {light, dark}) {
        SCOPED_TRACE(desktop.color(QPalette::Base).name().toStdString());
        QApplication::setPalette(desktop);
        openWindow();
        // Yields null when the control is not a QLineEdit, hence the ASSERT_NE after each lookup.
        auto field = [&](int id) {
            return qobject_cast<QLineEdit*>(ui_detail::widgetOf(control(window->frame(), id, "Entry Field").window));
        };
        for (int id : {kDescriptionField, kOwnerField}) {
            QLineEdit* editable = field(id);
            ASSERT_NE(editable, nullptr);
            EXPECT_FALSE(editable->isReadOnly());
            EXPECT_TRUE(editable->hasFrame());
            EXPECT_EQ(editable->palette().color(QPalette::Base), desktop.color(QPalette::Base));
            EXPECT_EQ(editable->palette().color(QPalette::Text), desktop.color(QPalette::Text));
            EXPECT_NE(editable->focusPolicy(), Qt::NoFocus);
        }
        QLineEdit* count = field(kTotalField);
        ASSERT_NE(count, nullptr);
        EXPECT_TRUE(count->isReadOnly());
        EXPECT_FALSE(count->hasFrame());
        EXPECT_EQ(count->focusPolicy(), Qt::NoFocus);  // no Tab stop and no focus frame
        // The field takes the window's background instead of the entry background: in the dark
        // palette that is 40, 40, 40 rather than 20, 20, 20, so it blends in like a label.
        EXPECT_EQ(count->palette().color(QPalette::Base), desktop.color(QPalette::Window));
        window.reset();
    }
    QApplication::setPalette(light);
}

TEST_F(MainWindowDesktop, TheDescriptionRowLiesBelowTheToolStrip) {
    // At twice the scale the window is laid out in a smaller font to fit the screen, while the
    // strip keeps the height of the tool buttons' pictures.
    openWindow();
    const auto widget = [this](int id, std::string_view kind) {
        return ui_detail::widgetOf(control(window->frame(), id, kind).window);
    };
    const QRect strip = widget(kToolbarStrip, "Rectangle")->geometry();
    const QRect description = widget(kDescriptionField, "Entry Field")->geometry();
    const QRect list = widget(kEventList, "Listbox")->geometry();
    // QRect's bottom is top + height - 1, so "greater than" allows the two to touch but not to
    // overlap: a strip from 0 with height 40 has bottom 39, and a row at 40 passes. The geometries
    // are relative to the parent, so they compare only while the widgets share one.
    EXPECT_GT(description.top(), strip.bottom());
    EXPECT_GT(list.top(), widget(kOwnerField, "Entry Field")->geometry().bottom());
}

TEST_F(MainWindowDesktop, ToolbarButtonsSayWhatTheyDo) {
    openWindow();
    struct Case {
        int button;
        std::string_view tip;
    };
    const Case cases[] = {
        {kNewButton, "New (Ctrl-N)"},
        {kOpenButton, "Open (Ctrl-O)"},
        {kSaveButton, "Save (Ctrl-S)"},
        {kNewEventButton, "New Event (Alt-N)"},
        {kEditButton, "Edit Selected Event"},
        {kDuplicateButton, "Duplicate Selected Event"},
        {kDeleteButton, "Delete Selected Event(s) (Alt-D)"},
        {kUndeleteButton, "Undelete Last Deleted Event"},
        {kFindButton, "Find Event (Ctrl-F)"},
        {kSortButton, "Sort Event List"},
    };
    // SCOPED_TRACE adds the expected tip to a failure, which tells the buttons apart in the
    // output.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        EXPECT_EQ(
            ui_detail::widgetOf(control(window->frame(), c.button, "Push Button").window)->toolTip().toStdString(),
            c.tip);
    }
}

TEST_F(MainWindowDesktop, DesktopKeysDoWhatTheMenusDo) {
    state.database.events.slots[0] = test::EventBuilder().date(25, 12, 1996).period('Y').text("Xmas");
    state.database.events.slots[1] = test::EventBuilder().date(9, 7, 1997).text("Staff meeting");
    // The slots are filled by hand, so the count must be set to match; it decides how many slots
    // hold events.
    state.database.events.eventCount = 2;
    openWindow();
    QWidget* list = ui_detail::widgetOf(control(window->frame(), kEventList, "Listbox").window);
    list->setFocus();
    selectItem(control(window->frame(), kEventList, "Listbox"), 0);

    // Delete in the list asks as Alt-D does; Delete in an entry field stays the field's own.
    test::BoxSeen asked;
    test::answerBox(asked);  // its default answer deletes
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_TRUE(asked.seen);
    EXPECT_EQ(state.database.events.eventCount, 1);
    QWidget* description = ui_detail::widgetOf(control(window->frame(), kDescriptionField, "Entry Field").window);
    description->setFocus();
    QTest::keyClick(description, Qt::Key_Delete);
    // Still 1: the same key in the entry field must not reach the list's delete command.
    EXPECT_EQ(state.database.events.eventCount, 1);

    // F10 opens the menu bar.
    QApplication::setActiveWindow(frame);  // the box took the activation with it
    // Qt runs shortcuts for the active window, so the key is not sent until activation has really
    // arrived.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F10);
    QWidget* popup = QApplication::activePopupWidget();
    EXPECT_NE(popup, nullptr);
    // An open popup takes the keyboard, so it is closed before the next keys. The null check is
    // needed because EXPECT_NE does not stop the test.
    if (popup) {
        popup->close();
    }

    // Ctrl+F opens Find, as its menu item says; Alt+F stays the File menu's.
    std::string found;
    // Cancelling ends the modal dialog, which lets the key click below return; the title is read
    // before that.
    test::whenModal<QDialog>([&found](QDialog* d) {
        found = d->windowTitle().toStdString();
        test::byId<QAbstractButton>(d, res::find::kCancelButton)->click();
    });
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(found, "Find Event");

    // Ctrl+Q ends the program as F3 does, after the question about the unsaved delete.
    cancelQuit();
    QApplication::setActiveWindow(frame);
    // The Find dialog took the activation too, so it is waited for again before Ctrl+Q.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    test::BoxSeen saveAsked;
    // No declines the save yet lets the quit go on, so both the question and the pending quit can
    // be checked.
    test::answerBox(saveAsked, QMessageBox::No);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(saveAsked.seen);
    EXPECT_TRUE(quitPending());
    // The quit was wanted only as evidence; left pending, it could end the event loop of a later
    // test.
    cancelQuit();
}

TEST_F(MainWindowDesktop, FileDialogsNameTheirFiltersAndSaveAsAddsTheExtension) {
    state.settings.dataLocation = dir.file("events.CAL");
    openWindow();
    struct Case {
        std::string_view name;
        int command;
        std::string typed;
        std::vector<std::string> filters;
        std::string written;  // the file that must exist afterwards
    };
    // A typed "family" becomes "family.CAL", while "family.dat" keeps its own extension. The
    // export adds nothing: "list" is written as "list", although its filter names text files.
    const Case cases[] = {
        {"save as without an extension",
         kSaveAsItem,
         dir.file("family"),
         {"Kestal databases (*.CAL *.cal)", "All files (*)"},
         dir.file("family.CAL")},
        {"save as with its own extension",
         kSaveAsItem,
         dir.file("family.dat"),
         {"Kestal databases (*.CAL *.cal)", "All files (*)"},
         dir.file("family.dat")},
        {"the comma-delimited export",
         kCommaExportItem,
         dir.file("list"),
         {"Text files (*.TXT *.txt)", "All files (*)"},
         dir.file("list")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> filters;
        // Armed ahead of the answer because the answer closes the dialog, after which its filters
        // can no longer be read.
        test::whenModal<QFileDialog>([&filters](QFileDialog* d) {
            for (const QString& f : d->nameFilters()) {
                filters.push_back(f.toStdString());
            }
        });
        answerFileDialog(c.typed);
        command(c.command);
        EXPECT_EQ(filters, c.filters);
        // Checking the disk for the expected name covers both the extension and the write itself.
        EXPECT_TRUE(std::filesystem::is_regular_file(c.written)) << c.written;
    }
}

TEST_F(MainWindowDesktop, RecentDatabasesAreOfferedUnderFileAndOpenAgain) {
    EventDatabase other;
    other.events.slots[0] = test::EventBuilder().date(1, 2, 2003).text("Other");
    other.events.eventCount = 1;
    // Both databases must exist as files, because one is loaded when the window opens and the
    // other through its recent item.
    ASSERT_TRUE(saveDatabase(dir.file("other.CAL"), other, 10));
    ASSERT_TRUE(saveDatabase(dir.file("events.CAL"), state.database, 10));
    // Noted before the window opens, so that opening events.CAL has an older entry to push down to
    // second place.
    ASSERT_TRUE(noteRecentDatabase(profile, dir.file("other.CAL")));
    state.settings.dataLocation = dir.file("events.CAL");
    openWindow();
    // The list is kept once the window is on the screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return readRecentDatabases(profile).size() == 2; }));

    // The open database comes first, the one before it second; the rest are hidden.
    EXPECT_EQ(readRecentDatabases(profile), (std::vector<std::string>{dir.file("events.CAL"), dir.file("other.CAL")}));
    const WindowObject menuBar = control(window->frame(), 0, "Menu Bar");
    // The recent items have consecutive ids, so index 0 is the newest database and its label
    // starts with 1.
    auto item = [&](int i) { return control(menuBar, kFirstRecentItem + i, "Menu Item"); };
    EXPECT_EQ(getText(item(0)), "~1 events.CAL  (" + dir.path() + ")");
    EXPECT_EQ(getText(item(1)), "~2 other.CAL  (" + dir.path() + ")");
    EXPECT_TRUE(getProperty(item(1), prop::kVisible));
    // Two databases are known, so the third item, index 2, is the first that must be hidden.
    EXPECT_FALSE(getProperty(item(2), prop::kVisible));

    // Opens the second entry, other.CAL. Its single event in the state shows that the file was
    // loaded and not just named.
    command(kFirstRecentItem + 1);
    EXPECT_EQ(state.settings.dataLocation, dir.file("other.CAL"));
    EXPECT_EQ(state.database.events.eventCount, 1);
    EXPECT_EQ(getText(item(0)), "~1 other.CAL  (" + dir.path() + ")");

    // A recent database that has gone away says so and leaves the open one as it was.
    std::filesystem::remove(dir.file("events.CAL"));
    test::BoxSeen refused;
    test::answerBox(refused);
    // Opening other.CAL moved it to the front and events.CAL to second place, so the same id now
    // points at the removed file.
    command(kFirstRecentItem + 1);
    EXPECT_EQ(refused.text, "Cannot Open File!");
    EXPECT_EQ(state.settings.dataLocation, dir.file("other.CAL"));
}

TEST_F(MainWindowDesktop, TheRecentListIsWrittenOnceTheWindowIsPaintedAndOnlyWhenItChanges) {
    ASSERT_TRUE(saveDatabase(dir.file("events.CAL"), state.database, 10));
    state.settings.dataLocation = dir.file("events.CAL");
    const test::FileStamp before = test::fileStamp(profile.path());
    // Built step by step instead of with openWindow, so that the profile can be looked at between
    // loading and showing.
    window = std::make_unique<MainWindow>(state, profile, catalogue, user);
    user.setOwner(&window->frame());
    ASSERT_EQ(window->load(), 1);
    // The stamp was taken before the window existed, so equality means that neither construction
    // nor load wrote to the profile.
    EXPECT_EQ(test::fileStamp(profile.path()), before) << "loaded and filled, not yet on the screen";
    frame = ui_detail::widgetOf(window->frame().window);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    // The write follows the exposure at some later turn of the event loop, so the list is polled
    // rather than read once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return readRecentDatabases(profile) == std::vector{dir.file("events.CAL")}; }));

    // The next start on the same database finds it first in the list and writes nothing.
    const test::FileStamp written = test::fileStamp(profile.path());
    // The user was given a pointer to this window's frame; it is cleared before the frame is
    // destroyed.
    user.setOwner(nullptr);
    window.reset();
    openWindow();
    // A write that must not happen gives no signal to wait for, so the loop runs for 50 ms to let
    // a late one show itself.
    QTest::qWait(50);
    EXPECT_EQ(test::fileStamp(profile.path()), written);
}

// Takes the desktop's "open this file" requests in place of xdg-open.
class DesktopOpener : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler's slot by its name, so "open" must match the slot below and the class
    // needs Q_OBJECT.
    DesktopOpener() { QDesktopServices::setUrlHandler("file", this, "open"); }
    // Qt keeps a pointer to the handler object, so it must be unregistered before the object goes.
    ~DesktopOpener() override { QDesktopServices::unsetUrlHandler("file"); }
    std::vector<std::string> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened.push_back(url.toLocalFile().toStdString()); }
};

TEST_F(MainWindowDesktop, ViewSavedEventsOpensTheFileOrSaysWhyNot) {
    struct Case {
        std::string_view name;
        std::string viewer;
        bool byDesktop;  // the desktop's application for text gets the file
        bool refused;    // the box about a program that cannot be started
    };
    // The three outcomes exclude each other: the desktop gets the file, a program starts without a
    // box, or the box reports the failure.
    const Case cases[] = {
        {"the old default viewer", std::string(kDefaultTextViewer), true, false},
        {"a viewer that starts", "/bin/true", false, false},
        {"a viewer that is not there", dir.file("no-such-viewer"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.settings.dataLocation = dir.file("events.CAL");
        state.settings.saveRemovedData = 1;
        // A bare name, which the check below expects in the database's folder.
        state.settings.saveFile = "OLDEVTS.TXT";
        state.settings.textViewer = c.viewer;
        openWindow();
        // Lives for one round, so each case begins with an empty record.
        DesktopOpener desktop;
        test::BoxSeen box;
        // Armed just for the case that raises a box; otherwise the answer would wait for one that
        // does not come.
        if (c.refused) {
            test::answerBox(box);
        }
        command(kViewSavedEventsItem);
        EXPECT_EQ(desktop.opened,
                  c.byDesktop ? std::vector<std::string>{dir.file("OLDEVTS.TXT")} : std::vector<std::string>{});
        EXPECT_EQ(box.seen, c.refused);
        if (c.refused) {
            EXPECT_TRUE(box.text.starts_with("There is a problem running the program.")) << box.text;
        }
        window.reset();
    }
}

// Needs no window or fixture, since the title is worked out from the AppState alone.
TEST(MainWindowTitle, NamesTheDatabaseAndMarksUnsavedChanges) {
    struct Case {
        std::string_view name;
        std::string location;
        bool untitled;
        bool unsaved;
        std::string_view title;
    };
    // The mark follows the file name when there is one and leads the title when there is none. The
    // last case has the untitled flag off and still shows no name, so UNKNOWN.CAL by itself counts
    // as unnamed.
    const Case cases[] = {
        {"saved", "/home/a/events.CAL", false, false, "events.CAL - Vortane Kestal 1.05"},
        {"changed", "/home/a/events.CAL", false, true, "events.CAL* - Vortane Kestal 1.05"},
        {"a name without a folder", "family.cal", false, false, "family.cal - Vortane Kestal 1.05"},
        {"new, not yet named", "UNKNOWN.CAL", true, true, "*Vortane Kestal 1.05"},
        {"none named at start", "UNKNOWN.CAL", false, false, "Vortane Kestal 1.05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState state;
        state.settings.dataLocation = c.location;
        state.untitledDatabase = c.untitled ? 1 : 0;
        state.unsavedChanges = c.unsaved;
        EXPECT_EQ(mainWindowTitle(state), c.title);
    }
}

TEST_F(MainWindowDesktop, TitleFollowsChangesAndSaves) {
    state.settings.dataLocation = dir.file("events.CAL");
    state.database.events.slots[0] = test::EventBuilder().date(25, 12, 1996).period('Y').text("Xmas");
    state.database.events.eventCount = 1;
    openWindow();
    EXPECT_EQ(getText(window->frame()), "events.CAL - Vortane Kestal 1.05");
    // Duplicate works on the selected event, so a line is selected before the command.
    selectItem(control(window->frame(), kEventList, "Listbox"), 0);
    command(kDuplicateItem);
    EXPECT_EQ(getText(window->frame()), "events.CAL* - Vortane Kestal 1.05");
    // Saving must take the mark off again, so the title is refreshed by the save as well as by the
    // edit.
    command(kSaveItem);
    EXPECT_EQ(getText(window->frame()), "events.CAL - Vortane Kestal 1.05");
}

}  // namespace
}  // namespace kestal

#include "main_window_desktop_test.moc"
