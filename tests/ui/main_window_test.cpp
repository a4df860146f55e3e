// The main window, offscreen: what it shows, its layout before and after a resize, the enabling
// rules, DOS compatibility mode, the file commands with real boxes and file dialogs, and Exit
// and Close with each answer.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "core/event_file.h"
#include "core/text_field.h"
#include "shell/recovery.h"
#include "shell/settings.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/main_window_fixture.h"
#include "tests/uilayer/gui_support.h"
#include "ui/main_window.h"
#include "ui/window_user.h"
#include "uilayer/menus.h"
#include "uilayer/registry.h"

namespace kestal {
namespace {

using namespace main_ids;

// Runs the main window against a database that also exists as a real file in a temporary folder,
// and checks controls, shared state, profile and file bytes after each command. SetUp fills and
// saves the database but opens no window, so a test can still change settings or the load state
// before it calls openWindow. Message boxes and file dialogs run inside the command that raises
// them, so their answers are set up beforehand. Tests that go through several cases destroy the
// window after each one and open it again over the same state.
class MainWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        test::uiSession();
        cancelQuit();
        path = dir.file("events.CAL");
        state.database.events.slots[0] = test::EventBuilder().date(25, 12, 1996).period('Y').text("Xmas");
        state.database.events.slots[1] = test::EventBuilder().date(9, 7, 1997).text("Staff meeting");
        // The slots are filled by hand, so the count has to be set to match them.
        state.database.events.eventCount = 2;
        storePadded(state.database.info.description, "Family");
        storePadded(state.database.info.owner, "Anna");
        state.settings.dataLocation = path;
        const WriteResult saved = saveDatabase(path, state.database, 10);
        ASSERT_TRUE(saved);
        // Saving compares this identity with the file on disk. If it were left empty, a plain save
        // would stop to ask about a changed file, as the overwrite test below brings about on
        // purpose.
        state.fileOnDisk = saved.identity;  // as the load at start-up records it
    }
    // Id 0 stands for the menu bar itself, which is how the DOS mode test reaches the bar's
    // widget.
    WindowObject item(int id) { return control(window->frame(), id, "Menu Bar"); }
    WindowObject child(int id) { return control(window->frame(), id, ""); }
    bool enabled(int id) { return getProperty(child(id), 12) != 0; }
    bool itemEnabled(int id) { return getProperty(item(id), 12) != 0; }
    // Looked up on every call, so it stays right after a test has closed one window and opened
    // another.
    QListWidget* list() { return qobject_cast<QListWidget*>(ui_detail::widgetOf(child(kEventList).window)); }

    std::string path;
};

TEST_F(MainWindowTest, ListLinesFollowTheNationalDateFormat) {
    struct Case {
        int16_t order;
        char separator;
        std::string_view first;
    };
    for (const Case c : {Case{1, '/', "12/25/1996  Xmas"}, Case{0, '.', "25.12.1996  Xmas"}}) {
        SCOPED_TRACE(c.first);
        // Set before the window is opened, which then builds its lines in this format: 25 December
        // 1996 reads 12/25/1996 with order 1 and 25.12.1996 with order 0.
        state.dateFormat = {c.order, c.separator};
        openWindow();
        ASSERT_EQ(list()->count(), 2);
        EXPECT_EQ(list()->item(0)->text().toStdString(), c.first);
        // Without this, the assignment in openWindow would make the next window while the old one
        // still existed.
        window.reset();
    }
}

TEST_F(MainWindowTest, CreationShowsTheDatabaseWithSelectionControlsOff) {
    openWindow();
    EXPECT_EQ(getText(window->frame()), "events.CAL - Vortane Kestal 1.05");
    EXPECT_EQ(getText(child(kTotalField)), "2");
    EXPECT_EQ(getText(child(kDescriptionField)), "Family");
    EXPECT_EQ(getText(child(kOwnerField)), "Anna");
    for (int id : {kEditButton, kDeleteButton, kDuplicateButton, kUndeleteButton}) {
        EXPECT_FALSE(enabled(id)) << id;
    }
    EXPECT_FALSE(itemEnabled(kDuplicateItem));
    EXPECT_FALSE(itemEnabled(kDeleteItem));
    EXPECT_FALSE(itemEnabled(kUndeleteItem));
    EXPECT_FALSE(itemEnabled(2005));  // "~Print"
    EXPECT_TRUE(itemEnabled(kSchedulerMenu));
    EXPECT_EQ(getProperty(item(kDosModeItem), 20), 0);

    // The click makes the selection that turns the three buttons on. Undelete is not among them,
    // as it depends on an earlier deletion and not on what is selected.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(list()->item(1)).center());
    for (int id : {kEditButton, kDeleteButton, kDuplicateButton}) {
        EXPECT_TRUE(enabled(id)) << id;
    }
    EXPECT_TRUE(itemEnabled(kDeleteItem));
}

TEST_F(MainWindowTest, DosModeAtStartDisablesSchedulerAndExport) {
    // Set before opening, so this covers the state at start-up, with no question asked and no
    // switch made.
    state.settings.dosFormatMode = 1;
    openWindow();
    EXPECT_FALSE(itemEnabled(kSchedulerMenu));
    EXPECT_FALSE(itemEnabled(kDuvoExportItem));
    EXPECT_EQ(getProperty(item(kDosModeItem), 20), 1);
}

// The mode goes 0, 0, 1, 0 over the three commands. The default button leads to mode 0 both ways:
// No when about to enter DOS mode, Yes when about to leave it.
TEST_F(MainWindowTest, SwitchingDosModeFollowsTheAnswer) {
    openWindow();
    test::BoxSeen no;
    test::answerBox(no);  // Enter: No is the default of message 5
    command(kDosModeItem);
    EXPECT_EQ(no.caption, "Warning");
    EXPECT_EQ(no.defaultButton, "No");
    EXPECT_EQ(state.settings.dosFormatMode, 0);
    EXPECT_FALSE(state.unsavedChanges);
    EXPECT_TRUE(itemEnabled(kSchedulerMenu));

    test::BoxSeen yes;
    test::answerBox(yes, QMessageBox::Yes);
    command(kDosModeItem);
    EXPECT_EQ(state.settings.dosFormatMode, 1);
    EXPECT_TRUE(state.unsavedChanges);
    EXPECT_FALSE(itemEnabled(kSchedulerMenu));
    EXPECT_FALSE(itemEnabled(kDuvoExportItem));
    EXPECT_EQ(getProperty(item(kDosModeItem), 20), 1);

    test::BoxSeen back;
    test::answerBox(back);  // message 6: Yes is the default
    command(kDosModeItem);
    EXPECT_EQ(back.defaultButton, "Yes");
    EXPECT_EQ(state.settings.dosFormatMode, 0);
    EXPECT_TRUE(itemEnabled(kSchedulerMenu));
}

TEST_F(MainWindowTest, DosModeItemOfTheMenuAsksTheQuestionOfItsOwnState) {
    openWindow();
    // Fetched once and kept for all four steps, which is sound because the window is not made
    // again in between.
    QAction* dosItem = ui_detail::findMenuAction(ui_detail::widgetOf(item(0).window), kDosModeItem);
    ASSERT_NE(dosItem, nullptr);
    struct Step {
        QMessageBox::StandardButton answer;
        std::string_view askedAbout;  // the start of the question
        // Holds for the check mark and the setting alike, so the two must agree after each answer.
        int16_t checkedAfter;
    };
    // Each question depends on the mode the step before left: No keeps 0, so the same question
    // comes again; Yes gives 1, and from there the other question is asked until Yes returns to 0.
    const Step steps[] = {
        {QMessageBox::No, "You are about to switch to DOS", 0},
        {QMessageBox::Yes, "You are about to switch to DOS", 1},
        {QMessageBox::No, "You have choosen to switch from DOS", 1},
        {QMessageBox::Yes, "You have choosen to switch from DOS", 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.askedAbout);
        test::BoxSeen box;
        test::answerBox(box, step.answer);
        // Qt flips the mark of a checkable action before it reports the trigger, so after a No the
        // mark has to be back in line with the mode.
        dosItem->trigger();  // as a click on the item or its mnemonic does
        EXPECT_TRUE(box.text.starts_with(step.askedAbout)) << box.text;
        EXPECT_EQ(getProperty(item(kDosModeItem), 20), step.checkedAfter);
        EXPECT_EQ(state.settings.dosFormatMode, step.checkedAfter);
    }
}

TEST_F(MainWindowTest, ResizeKeepsTheTopRowsAndGrowsTheList) {
    openWindow();
    const int height = getProperty(window->frame(), 7);
    const int listHeight = getProperty(child(kEventList), 7);
    const int listY = getProperty(child(kEventList), 5);
    auto fromTop = [&](int id) {
        // Positions count upwards from the bottom edge, so the distance from the top is frame
        // height less the control's position and height. In a frame 300 high, a control at 250 and
        // 20 high is 30 from the top; at height 600 it must move to 550 to stay there.
        return getProperty(window->frame(), 7) - getProperty(child(id), 5) - getProperty(child(id), 7);
    };
    const int stripTop = fromTop(kToolbarStrip), buttonTop = fromTop(kNewButton);
    const int descTop = fromTop(kDescriptionField), ownerTop = fromTop(kOwnerField);
    // Measured from the field's left edge to the frame's right edge; the field has to move with
    // that edge when the frame widens.
    const int countRight = getProperty(window->frame(), 6) - getProperty(child(kTotalField), 4);

    // Doubling adds exactly the old height, and the list must take up all of it, hence listHeight
    // + height below.
    setProperty(window->frame(), 7, int16_t(height * 2));
    setProperty(window->frame(), 6, int16_t(getProperty(window->frame(), 6) + 100));
    // Lets queued resize events be handled before positions are read.
    QApplication::processEvents();
    EXPECT_EQ(getProperty(child(kEventList), 7), listHeight + height);
    EXPECT_EQ(getProperty(child(kEventList), 5), listY);  // the list grows upwards from where it stands
    EXPECT_EQ(fromTop(kToolbarStrip), stripTop);
    EXPECT_EQ(fromTop(kNewButton), buttonTop);
    EXPECT_EQ(fromTop(kDescriptionField), descTop);
    EXPECT_EQ(fromTop(kOwnerField), ownerTop);
    EXPECT_EQ(getProperty(window->frame(), 6) - getProperty(child(kTotalField), 4), countRight);
    EXPECT_EQ(getProperty(child(kToolbarStrip), 6), getProperty(window->frame(), 6));
}

TEST_F(MainWindowTest, OwnerKeepsThirtyFiveCharactersAndDescriptionIsTrimmed) {
    openWindow();
    // Empties the field of "Anna" first, so all 35 places are free for the 40 letters typed.
    setText(child(kOwnerField), "");
    // Typed as keys so that the field's own length limit applies; the last five letters are
    // refused.
    QTest::keyClicks(ui_detail::widgetOf(child(kOwnerField).window), QString(40, 'o'));
    EXPECT_EQ(readField(state.database.info.owner), std::string(35, 'o'));
    setText(child(kDescriptionField), "  Our events  ");
    // The stored field may carry padding at its end, so that is dropped before comparing. The two
    // leading blanks must have been removed by the window itself.
    EXPECT_EQ(dropTrailingBlanks(readField(state.database.info.description)), "Our events");
    // Neither edit counts as an unsaved change, although both reach the database in memory.
    EXPECT_FALSE(state.unsavedChanges);
}

TEST_F(MainWindowTest, ViewSavedEventsFollowsTheSettingOnActivation) {
    // A new window for each value, since the item is set when the window becomes active.
    for (int16_t save : {0, 1}) {
        state.settings.saveRemovedData = save;
        openWindow();
        EXPECT_EQ(itemEnabled(kViewSavedEventsItem), save != 0);
        window.reset();
    }
}

TEST_F(MainWindowTest, DeleteAsksAndUndeleteBringsTheEventBack) {
    openWindow();
    selectItem(child(kEventList), 0);
    test::BoxSeen cancel;
    test::answerBox(cancel, QMessageBox::Cancel);
    // The cancelled deletion goes through the button and the confirmed one through the menu item,
    // so both routes are covered.
    command(kDeleteButton);
    EXPECT_EQ(cancel.text, "Are you sure you wish to delete the selected event(s)?");
    EXPECT_EQ(state.database.events.eventCount, 2);

    // Selected again so that the second deletion does not rely on the selection outliving the
    // cancelled one.
    selectItem(child(kEventList), 0);
    test::BoxSeen ok;
    test::answerBox(ok, QMessageBox::Ok);
    command(kDeleteItem);
    EXPECT_EQ(state.database.events.eventCount, 1);
    EXPECT_EQ(list()->count(), 1);
    EXPECT_TRUE(enabled(kUndeleteButton));
    EXPECT_TRUE(itemEnabled(kUndeleteItem));
    EXPECT_TRUE(state.unsavedChanges);

    // Xmas was row 0 and is the event removed. Once it is back, the staff meeting leads the list,
    // so Xmas does not simply return to its old row. No date format is set here, so the default
    // one shows 9 July 1997 as 07-09-1997.
    command(kUndeleteItem);
    EXPECT_EQ(state.database.events.eventCount, 2);
    EXPECT_EQ(list()->item(0)->text().toStdString(), "07-09-1997  Staff meeting");  // sorted again
    // The one deletion has been taken back, so there is nothing left to undelete.
    EXPECT_FALSE(enabled(kUndeleteButton));
}

TEST_F(MainWindowTest, NewWithUnsavedChangesCancelledChangesNothing) {
    openWindow();
    // Set by hand to bring up the save question; without it there would be nothing to cancel.
    state.unsavedChanges = true;
    test::BoxSeen seen;
    test::answerBox(seen, QMessageBox::Cancel);
    command(kNewItem);
    EXPECT_EQ(seen.text, "You have made changes since your last save. Do you wish to save your data?");
    EXPECT_EQ(state.database.events.eventCount, 2);
    EXPECT_EQ(list()->count(), 2);
}

TEST_F(MainWindowTest, NewAnsweredNoEmptiesTheWindow) {
    openWindow();
    state.unsavedChanges = true;
    test::BoxSeen seen;
    test::answerBox(seen, QMessageBox::No);
    command(kNewItem);
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(getText(child(kTotalField)), "0");
    // A new database does not start with blank fields but with these two texts. With no events in
    // it, the Events menu is off as well.
    EXPECT_EQ(getText(child(kDescriptionField)), "Kestal Event Database");
    EXPECT_EQ(getText(child(kOwnerField)), "< UNKNOWN >");
    EXPECT_FALSE(itemEnabled(kEventsMenu));
    EXPECT_EQ(state.untitledDatabase, 1);
}

TEST_F(MainWindowTest, OpenRefusesAMissingFileThenLoadsTheChosenOne) {
    test::EventBuilder one;
    EventDatabase other;
    other.events.slots[0] = test::EventBuilder().date(1, 2, 2003).text("Other");
    other.events.eventCount = 1;
    ASSERT_TRUE(saveDatabase(dir.file("other.CAL"), other, 10));
    openWindow();
    std::string title;
    answerFileDialog(dir.file("missing.CAL"), &title);
    test::BoxSeen refused;
    // One command covers the whole exchange: file dialog, refusal, file dialog again. The second
    // path is therefore supplied from inside the box's handler, as the test gets no control back
    // between the two dialogs.
    test::whenModal<QMessageBox>([&](QMessageBox* box) {
        refused.text = box->text().toStdString();
        refused.caption = box->windowTitle().toStdString();
        box->button(QMessageBox::Ok)->click();
        answerFileDialog(dir.file("other.CAL"));
    });
    command(kOpenItem);
    EXPECT_EQ(title, "Open Event Database");
    EXPECT_EQ(refused.text, "Cannot Open File!");
    EXPECT_EQ(refused.caption, "Error");
    EXPECT_EQ(state.settings.dataLocation, dir.file("other.CAL"));
    ASSERT_EQ(list()->count(), 1);
    EXPECT_EQ(list()->item(0)->text().toStdString(), "02-01-2003  Other");
    // The profile is written as part of opening, not left until the program ends.
    EXPECT_EQ(profile.queryString("Kestal", "Data Location"), dir.file("other.CAL"));
}

TEST_F(MainWindowTest, SaveFromMenuAndToolbarWriteTheirVersions) {
    state.settings.dosFormatMode = 1;
    openWindow();
    struct Case {
        int command;
        int version;
    };
    // With DOS mode on, the menu item writes version 8, while the toolbar button writes version 10
    // whatever the mode.
    for (const Case c : {Case{kSaveItem, 8}, Case{kSaveButton, 10}}) {
        SCOPED_TRACE(c.command);
        // Set again for each case, so the check at the end shows that this very save cleared it.
        state.unsavedChanges = true;
        command(c.command);
        std::string bytes;
        ASSERT_TRUE(readWholeFile(path, bytes));
        ASSERT_GT(bytes.size(), 2u);
        // The second byte of the file holds the version; the size check above makes it certain to
        // exist.
        EXPECT_EQ(int(bytes[1]), c.version);
        EXPECT_FALSE(state.unsavedChanges);
    }
}

TEST_F(MainWindowTest, SavingOverAFileLoadedInPartOrChangedOnDiskAsksWithTheSafeAnswerFirst) {
    struct Case {
        std::string_view name;
        bool inPart;             // else the file changed on disk
        bool escape;             // Escape, else Enter (the default button)
        std::string_view label;  // beside the count
    };
    const Case cases[] = {
        {"loaded in part, Enter", true, false, "Loaded in part: "},
        {"changed on disk, Enter", false, false, "Total Records: "},
        {"changed on disk, Escape", false, true, "Total Records: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.partialLoad = c.inPart;
        state.loadProblem = c.inPart ? path + ": it is cut short at byte 2000" : "";
        if (!c.inPart) {
            // An empty identity cannot match the file SetUp wrote, so the save takes it for one
            // changed by someone else.
            state.fileOnDisk = {};  // loaded before another program wrote it
        }
        openWindow();
        EXPECT_EQ(getText(child(kTotalLabel)), c.label);
        const std::vector<uint8_t> before = test::readBytes(path);
        // One event fewer than on disk, so a save that went ahead would show up as different
        // bytes.
        state.database.events.eventCount = 1;
        state.unsavedChanges = true;
        test::BoxSeen seen;
        // Escape needs a handler of its own, as answerBox presses a button. This handler does not
        // record the default button, which is why that check is skipped for Escape.
        if (c.escape) {
            test::whenModal<QMessageBox>([&seen](QMessageBox* box) {
                seen.seen = true;
                seen.text = box->text().toStdString();
                QTest::keyClick(box, Qt::Key_Escape);
            });
        } else {
            test::answerBox(seen);
        }
        // Sent to the list, not the frame, so it also shows that the shortcut works from inside a
        // child control.
        QTest::keyClick(ui_detail::widgetOf(child(kEventList).window), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(seen.seen);
        EXPECT_NE(seen.text.find(c.inPart ? "did not load whole" : "has changed on disk"), std::string::npos);
        if (!c.escape) {
            EXPECT_EQ(seen.defaultButton, c.inPart ? "No" : "Cancel");
        }
        // Both the default button and Escape must leave the file alone and the changes still
        // marked as unsaved.
        EXPECT_EQ(test::readBytes(path), before);
        EXPECT_TRUE(state.unsavedChanges);
        window.reset();
    }
}

// XDG_STATE_HOME is pointed into the temporary folder, so the recovery file is not written to the
// user's real state directory. The database file itself must stay as it was, and the recovery file
// must load through the ordinary loader.
TEST_F(MainWindowTest, TheSessionsEndKeepsUnsavedChangesInTheRecoveryFileWithoutAQuestion) {
    ::setenv("XDG_STATE_HOME", dir.file("state").c_str(), 1);
    openWindow();
    const std::vector<uint8_t> before = test::readBytes(path);
    state.database.events.eventCount = 1;
    state.unsavedChanges = true;
    // No box may open: a question would block the logout.
    EXPECT_EQ(sendMessage(window->frame(), {WM_GUIQUERYQUIT, 0, 0}), 1u);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(test::readBytes(path), before);
    auto recovered = std::make_unique<EventDatabase>();
    SilentReporter quiet;
    EXPECT_EQ(loadEventFile(recoveryFilePath(path), *recovered, quiet), 1);
    ::unsetenv("XDG_STATE_HOME");
}

TEST_F(MainWindowTest, SaveAsMakesTheNewFileCurrentAndExportDoesNot) {
    openWindow();
    std::string title;
    answerFileDialog(dir.file("second.CAL"), &title);
    command(kSaveAsItem);
    EXPECT_EQ(title, "Save Event Database");
    EXPECT_EQ(state.settings.dataLocation, dir.file("second.CAL"));
    EXPECT_EQ(profile.queryString("Kestal", "Data Location"), dir.file("second.CAL"));

    answerFileDialog(dir.file("DUVO.CAL"), &title);
    // Export writes version 8 although DOS mode is off, and the current file stays second.CAL.
    command(kDuvoExportItem);
    EXPECT_EQ(title, "Export to DUVO 3.4x Format");
    EXPECT_EQ(state.settings.dataLocation, dir.file("second.CAL"));
    std::string bytes;
    ASSERT_TRUE(readWholeFile(dir.file("DUVO.CAL"), bytes));
    EXPECT_EQ(int(bytes[1]), 8);
}

TEST_F(MainWindowTest, ExitAndCloseFollowTheAnswer) {
    struct Case {
        std::string_view name;
        bool exit;  // else the close request
        QMessageBox::StandardButton answer;
        bool ends;
        bool settingsWritten;
    };
    // Exit and close differ in one row: after No, exit still writes the settings and close does
    // not. Cancel writes nothing either way, and Yes writes them both ways.
    const Case cases[] = {
        {"exit, cancel", true, QMessageBox::Cancel, false, false},
        {"exit, no", true, QMessageBox::No, true, true},
        {"exit, yes", true, QMessageBox::Yes, true, true},
        {"close, cancel", false, QMessageBox::Cancel, false, false},
        {"close, no", false, QMessageBox::No, true, false},
        {"close, yes", false, QMessageBox::Yes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An exit case leaves a quit pending, which would make the next case look as if it had
        // ended the program.
        cancelQuit();
        // Removes the settings an earlier case may have written, so that finding the key below
        // means this case wrote it.
        std::remove(profile.path().c_str());
        openWindow();
        state.unsavedChanges = true;
        state.settings.textViewer = "viewer";
        test::BoxSeen seen;
        test::answerBox(seen, c.answer);
        if (c.exit) {
            QTest::keyClick(ui_detail::widgetOf(child(kEventList).window), Qt::Key_F3);
        } else {
            frame->close();
        }
        EXPECT_TRUE(seen.seen);
        // The two ways out are judged differently: exit by a pending quit, close by the frame no
        // longer being visible.
        EXPECT_EQ(c.exit ? quitPending() : !frame->isVisible(), c.ends);
        EXPECT_EQ(profile.queryString("Kestal", "Text Viewer").has_value(), c.settingsWritten);
        // Yes saves and so clears the mark; after No or Cancel it stays set, even when the program
        // ends.
        EXPECT_EQ(state.unsavedChanges, c.answer != QMessageBox::Yes);
        window.reset();
    }
    // Clears any quit still pending, so it does not carry over into a later test in the same
    // process.
    cancelQuit();
}

}  // namespace
}  // namespace kestal
