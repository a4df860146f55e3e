// The "Program Scheduler" window on the real windows: what it shows when it opens, its layout
// across a resize and a maximise, the list after Add New, Edit and Delete, the refusal of a
// program past the table's 30, its keys and its help.
#include <gtest/gtest.h>

#include <QImage>
#include <QMessageBox>
#include <QScreen>
#include <array>
#include <cstring>

#include "tests/ui/scheduler_fixture.h"
#include "ui/program_scheduler.h"
#include "uilayer/help.h"
#include "uilayer/registry.h"

namespace kestal {
namespace {

using test::byId;
namespace sch = res::scheduler;
namespace edit = res::program_edit;

// Works the scheduler window as a user would and compares its list, buttons and focus with the
// program table in state. A test fills the table first, then calls openWindow, and runs its body
// through inScheduler while the window is up. Whatever answers a dialog or message box is set
// before the click or key that opens it, since that call returns when the box has closed. Edit and
// Delete act on the selected line; an edit clears the selection and a delete question disables
// both buttons, so clickLine is called again before the next one.
class ProgramSchedulerTest : public test::SchedulerFixture {};

TEST_F(ProgramSchedulerTest, OpensFromTheMenuWithTheProgramsInSlotOrderAndEditDeleteDisabled) {
    struct Case {
        const char* name;
        std::vector<std::string> programs;
    };
    const Case cases[] = {{"empty table", {}}, {"three programs", {"backup", "mail", "tidy"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table outlives a case, so it is emptied before holdPrograms fills it.
        state.database.programs = {};
        holdPrograms(c.programs);
        openWindow();
        bool menuEnabled = false;
        // The menu entry is found by the id in its data. If there is none, menuEnabled stays false
        // and the check fails.
        for (QAction* a : frame->findChildren<QAction*>()) {
            if (a->data().toInt() == main_ids::kSchedulerMenu) {
                menuEnabled = a->isEnabled();
            }
        }
        EXPECT_TRUE(menuEnabled);
        const bool opened = inScheduler([&] {
            EXPECT_EQ(scheduler->windowTitle().toStdString(), "Program Scheduler");
            EXPECT_EQ(lines(), c.programs);
            EXPECT_TRUE(selectionButtonsDisabled());
            EXPECT_TRUE(button(sch::kAddButton)->isEnabled());
            EXPECT_TRUE(button(sch::kExitButton)->isEnabled());
            EXPECT_EQ(list()->selectionMode(), QAbstractItemView::SingleSelection);
            EXPECT_EQ(QApplication::activeModalWidget(), scheduler);  // the main window waits
            if (!c.programs.empty()) {
                scheduler->close();  // the close command, as the window manager sends it
                EXPECT_FALSE(scheduler->isVisible());
            }
        });
        // inScheduler tells whether the window came up; without this check a body that never ran
        // would count as passed.
        EXPECT_TRUE(opened);
        EXPECT_FALSE(state.unsavedChanges);
        // Called by hand so that the next case opens its window afresh. The framework calls it
        // once more after the test, so it must bear being repeated.
        TearDown();
    }
}

TEST_F(ProgramSchedulerTest, FrameHasItsDecorationsIconAndPaintsTheDialogBackground) {
    openWindow();
    inScheduler([&] {
        const Qt::WindowFlags flags = scheduler->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
        EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(scheduler->windowIcon().isNull());
        QWidget* client = scheduler->centralWidget();
        EXPECT_EQ(client->objectName().toStdString(), "ProgSchDlg");

        // A point between the buttons and the list: no control covers it.
        const QPoint gap(client->width() / 2, button(sch::kAddButton)->geometry().bottom() + 3);
        // The point is 3 pixels below the Add button at half the width. If the list reached up to
        // it, the colours below would be the list's.
        ASSERT_LT(gap.y(), list()->geometry().top());
        const QColor dialogBackground = QApplication::palette().color(QPalette::Window);
        EXPECT_EQ(client->grab().toImage().pixelColor(gap), dialogBackground);
        const WindowObject described = describeWindow(ui_detail::handleOf(scheduler));
        // A second colour, set through the window's handle, shows that the background follows the
        // property and is not just the palette showing through.
        setColour(described, kBackground, res::rgb(20, 160, 90));
        EXPECT_EQ(client->grab().toImage().pixelColor(gap), QColor(20, 160, 90));
    });
}

TEST_F(ProgramSchedulerTest, ListFillsTheAreaBelowTheButtonsBeforeAndAfterAMaximise) {
    holdPrograms({"backup"});
    openWindow();
    inScheduler([&] {
        QWidget* client = scheduler->centralWidget();
        // The margins are what the list leaves free of the client area. With a client 300 high and
        // a list 250 high at y 40, listMarginV is 50. geometry().bottom() is then 289, one less
        // than y + height, so listBottomMargin is 11.
        const int listMarginV = client->height() - list()->height();
        const int listMarginH = client->width() - list()->width();
        const int listBottomMargin = client->height() - list()->geometry().bottom();
        std::array<int, 4> buttonX{};
        const int ids[] = {sch::kAddButton, sch::kEditButton, sch::kDeleteButton, sch::kExitButton};
        for (size_t i = 0; i < buttonX.size(); ++i) {
            buttonX[i] = button(ids[i])->x();
        }
        const int buttonTop = button(sch::kAddButton)->y();

        // Compares with the values taken at the opening. The total and the bottom margin together
        // also fix the list's top edge; the buttons must neither move nor spread.
        const auto expectLaidOut = [&](const char* when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(client->height() - list()->height(), listMarginV);
            EXPECT_EQ(client->width() - list()->width(), listMarginH);
            EXPECT_EQ(client->height() - list()->geometry().bottom(), listBottomMargin);
            for (size_t i = 0; i < buttonX.size(); ++i) {
                EXPECT_EQ(button(ids[i])->y(), buttonTop);
                EXPECT_EQ(button(ids[i])->x(), buttonX[i]);
            }
            EXPECT_LT(button(sch::kAddButton)->geometry().bottom(), list()->geometry().top());
        };
        scheduler->resize(scheduler->width() + 150, scheduler->height() + 90);
        expectLaidOut("grown");
        scheduler->resize(scheduler->width() - 200, scheduler->height() - 120);
        expectLaidOut("shrunk");
        const QSize before = scheduler->size();
        scheduler->resize(60, 30);  // smaller than the margins: an empty list, not a broken one
        // Height and width stop at 0: a margin of 50 and a client 30 high would otherwise give
        // -20.
        EXPECT_EQ(list()->height(), std::max(0, client->height() - listMarginV));
        EXPECT_EQ(list()->width(), std::max(0, client->width() - listMarginH));
        // Makes sure that the window really got below the margin; a minimum size would leave the
        // case untested.
        EXPECT_LT(client->height(), listMarginV);
        // The list must be laid out from the margins, not by adding the change in size. With a
        // margin of 50 and a client growing from 30 back to 300, adding would take the list from 0
        // to 270, where 250 is right.
        scheduler->resize(before);
        expectLaidOut("grown back");
        // Through the frame's own properties; a frame without a menu gets no menu bar on the way.
        const WindowObject described = describeWindow(ui_detail::handleOf(scheduler));
        setProperty(described, prop::kHeight, int16_t(scheduler->height() + 40));
        // menuBar() of a QMainWindow creates a bar when there is none, so the test asks
        // menuWidget(), which does not.
        EXPECT_EQ(scheduler->menuWidget(), nullptr);
        EXPECT_EQ(client->height(), scheduler->height());
        expectLaidOut("resized through its properties");
        scheduler->showMaximized();
        // The window manager may carry out the maximise later, so events are processed for 50 ms
        // first.
        QTest::qWait(50);
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        EXPECT_GT(client->width(), screen.width() * 3 / 4);
        expectLaidOut("maximised");
    });
}

TEST_F(ProgramSchedulerTest, AddNewAppendsTheProgramAndEnablesEditDeleteWithoutASelection) {
    openWindow();
    inScheduler([&] {
        // A cancelled dialog must leave no trace: no line, no enabled button and no unsaved
        // change.
        inEditor([](QDialog* d) { press(d, edit::kCancelButton); });
        button(sch::kAddButton)->click();
        EXPECT_TRUE(lines().empty());
        EXPECT_TRUE(selectionButtonsDisabled());
        EXPECT_FALSE(state.unsavedChanges);

        for (const char* description : {"First", "Second"}) {
            inEditor([description](QDialog* d) {
                typeProgram(d, {description, "/bin/true", "", "5"});
                press(d, edit::kOkButton);
            });
            button(sch::kAddButton)->click();
        }
        EXPECT_EQ(lines(), (std::vector<std::string>{"First", "Second"}));
        EXPECT_TRUE(list()->selectedItems().empty());
        // Adding enables both buttons although no line is selected, unlike opening with programs
        // or answering a delete question.
        EXPECT_TRUE(selectionButtonsEnabled());
        EXPECT_TRUE(state.unsavedChanges);

        // With no line selected both buttons do nothing: no dialog and no question opens.
        bool opened = false;
        // Rejects anything that opens, so a failure shows up in opened and does not hang the test.
        test::whenModal<QDialog>([&opened](QDialog* d) {
            opened = true;
            d->reject();
        });
        button(sch::kEditButton)->click();
        button(sch::kDeleteButton)->click();
        QTest::qWait(100);
        EXPECT_FALSE(opened);
        EXPECT_EQ(state.database.programs.programCount, 2);
    });
}

TEST_F(ProgramSchedulerTest, EditFromTheButtonEnterOrDoubleClickRestartsTheCycle) {
    holdPrograms({"backup", "mail", "tidy"});
    // Written straight into the encoded record, so the first edit has to bring the count back from
    // 7 to 1.
    state.database.programs.slots[1].bytes[244] = 7;  // checkCount 7
    openWindow();
    inScheduler([&] {
        struct Case {
            const char* how;
            std::function<void()> open;
        };
        const Case cases[] = {
            {"button", [&] { button(sch::kEditButton)->click(); }},
            {"Enter", [&] { QTest::keyClick(list(), Qt::Key_Return); }},
            {"double click",
             [&] {
                 // An item view takes mouse events on its viewport, and visualItemRect is in the
                 // viewport's coordinates.
                 QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {},
                                    list()->visualItemRect(list()->item(1)).center());
             }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.how);
            clickLine(1);
            EXPECT_TRUE(selectionButtonsEnabled());
            std::string shown;
            const QString renamed = QString("mail by ") + c.how;
            inEditor([&](QDialog* d) {
                shown = byId<QLineEdit>(d, edit::kDescriptionField)->text().toStdString();
                type(d, edit::kDescriptionField, renamed);
                press(d, edit::kOkButton);
            });
            c.open();
            EXPECT_EQ(lines(), (std::vector<std::string>{"backup", renamed.toStdString(), "tidy"}));
            EXPECT_TRUE(list()->selectedItems().empty());
            EXPECT_EQ(program(1).checkCount, 1);
            EXPECT_EQ(std::string(program(1).fileName.data()), "/bin/mail");
        }
    });
}

// Blocks whose every byte is known, tails after the texts' NULs included.
std::vector<ProgramBlock> patternedBlocks(int count) {
    std::vector<ProgramBlock> blocks(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::array<uint8_t, kProgramRecordSize>& b = blocks[size_t(i)].bytes;
        for (size_t k = 0; k < b.size(); ++k) {
            // Each block starts 5 letters further on: block 0 with a, block 1 with f, block 2 with
            // k. After 26 blocks the pattern comes round, and the description tells block 26 from
            // block 0.
            b[k] = uint8_t('a' + (k + size_t(i) * 5) % 26);
        }
        const std::string description = "program " + std::to_string(i);
        // The copy includes the NUL and leaves the pattern behind it: "program 0" takes bytes 200
        // to 209, and from 210 on the letters remain. Decoding and encoding a record again could
        // lose that tail.
        std::memcpy(b.data() + 200, description.c_str(), description.size() + 1);
    }
    return blocks;
}

TEST_F(ProgramSchedulerTest, DeleteAsksAndTakesTheProgramOutWholeOnYesOnly) {
    const std::vector<ProgramBlock> blocks = patternedBlocks(3);
    for (size_t i = 0; i < blocks.size(); ++i) {
        state.database.programs.slots[i] = blocks[i];
    }
    state.database.programs.programCount = 3;
    openWindow();
    inScheduler([&] {
        clickLine(0);
        QWidget* owner = nullptr;
        // Reads the owner while the box is still up, so it is set before the answer that closes
        // it.
        test::whenModal<QMessageBox>(
            [&owner](QMessageBox* box) { owner = box->parentWidget() ? box->parentWidget()->window() : nullptr; });
        test::BoxSeen question;
        test::answerBox(question, QMessageBox::No);
        button(sch::kDeleteButton)->setFocus();  // as its mnemonic leaves it
        button(sch::kDeleteButton)->click();
        EXPECT_EQ(owner, frame);  // the main window owns the question
        EXPECT_EQ(question.text, "Are you sure you want to delete the selected Scheduled Program?");
        EXPECT_EQ(question.icon, QMessageBox::Question);
        EXPECT_EQ(scheduler->focusWidget(), list());
        EXPECT_EQ(lines(), (std::vector<std::string>{"program 0", "program 1", "program 2"}));
        EXPECT_EQ(state.database.programs.programCount, 3);
        EXPECT_TRUE(selectionButtonsDisabled());
        EXPECT_FALSE(state.unsavedChanges);

        // Answering No has disabled Delete, so the line is clicked again; a click on a disabled
        // button does nothing.
        clickLine(0);
        test::answerBox(question, QMessageBox::Yes);
        button(sch::kDeleteButton)->click();
        EXPECT_EQ(lines(), (std::vector<std::string>{"program 1", "program 2"}));
        ASSERT_EQ(state.database.programs.programCount, 2);
        // Whole slots have to move down, tails included: slot 1 goes to 0 and slot 2 to 1. A
        // record built anew from its fields could differ behind the NULs.
        EXPECT_EQ(state.database.programs.slots[0].bytes, blocks[1].bytes);
        EXPECT_EQ(state.database.programs.slots[1].bytes, blocks[2].bytes);
        EXPECT_TRUE(selectionButtonsDisabled());
        EXPECT_TRUE(state.unsavedChanges);

        // Added after a delete: at the new end, the others untouched.
        inEditor([](QDialog* d) {
            typeProgram(d, {"new one", "/bin/true", "", "2"});
            press(d, edit::kOkButton);
        });
        button(sch::kAddButton)->click();
        EXPECT_EQ(lines(), (std::vector<std::string>{"program 1", "program 2", "new one"}));
        EXPECT_EQ(state.database.programs.slots[0].bytes, blocks[1].bytes);
        EXPECT_EQ(state.database.programs.slots[1].bytes, blocks[2].bytes);
        EXPECT_EQ(std::string(program(2).description.data()), "new one");

        // Down to no program at all.
        for (int left = 3; left > 0; --left) {
            // Takes the last line each time: 2, then 1, then 0. Each question needs an answer of
            // its own.
            clickLine(left - 1);
            test::answerBox(question, QMessageBox::Yes);
            button(sch::kDeleteButton)->click();
        }
        EXPECT_TRUE(lines().empty());
        EXPECT_EQ(state.database.programs.programCount, 0);
        EXPECT_TRUE(selectionButtonsDisabled());
    });
    EXPECT_TRUE(state.unsavedChanges);  // and nothing was saved on closing
    EXPECT_TRUE(test::readBytes(state.settings.dataLocation).empty());
}

TEST_F(ProgramSchedulerTest, FullTableRefusesAddNewBeforeTheDialogWithOurBox) {
    const std::vector<ProgramBlock> blocks = patternedBlocks(kMaxPrograms);
    std::copy(blocks.begin(), blocks.end(), state.database.programs.slots.begin());
    state.database.programs.programCount = kMaxPrograms;
    const ProgramTable before = state.database.programs;
    openWindow();
    inScheduler([&] {
        EXPECT_EQ(list()->count(), kMaxPrograms);
        test::BoxSeen refusal;
        // No inEditor is set, as Add must show this box in place of the dialog.
        test::answerBox(refusal);
        button(sch::kAddButton)->click();
        EXPECT_EQ(refusal.caption, "Vortane Kestal");
        EXPECT_EQ(refusal.text, kProgramTableFullText);
        EXPECT_EQ(refusal.icon, QMessageBox::Critical);
        EXPECT_EQ(list()->count(), kMaxPrograms);
    });
    EXPECT_EQ(state.database.programs.programCount, kMaxPrograms);
    // The slots are compared as raw bytes, so a write that leaves the count alone would show as
    // well.
    for (int i = 0; i < kMaxPrograms; ++i) {
        EXPECT_EQ(state.database.programs.slots[size_t(i)].bytes, before.slots[size_t(i)].bytes) << "slot " << i;
    }
    EXPECT_FALSE(state.unsavedChanges);
}

TEST_F(ProgramSchedulerTest, SharedLetterEMovesTheFocusAndNeverPressesAButtonOnItsOwn) {
    holdPrograms({"backup", "mail"});
    openWindow();
    // Starts as true, so that the last check fails if the body never runs.
    bool closedByE = true;
    inScheduler([&] {
        // Looks up the focus at each press because the presses move it; with none, the key goes to
        // the window.
        const auto key = [this](Qt::Key k, Qt::KeyboardModifiers m = {}) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : scheduler, k, m);
        };
        button(sch::kAddButton)->setFocus();
        // "~Edit" is disabled: E goes to "~Exit Window" and leaves the window open.
        key(Qt::Key_E);
        EXPECT_EQ(QApplication::focusWidget(), button(sch::kExitButton));
        key(Qt::Key_E, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), button(sch::kExitButton));
        closedByE = !scheduler->isVisible();

        // With a line selected Alt+E works from the list too, and goes round the two buttons.
        clickLine(1);
        list()->setFocus();
        key(Qt::Key_E, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), button(sch::kEditButton));
        key(Qt::Key_E);
        EXPECT_EQ(QApplication::focusWidget(), button(sch::kExitButton));
        key(Qt::Key_E);
        EXPECT_EQ(QApplication::focusWidget(), button(sch::kEditButton));
        std::string editing;
        inEditor([&editing](QDialog* d) {
            editing = byId<QLineEdit>(d, edit::kDescriptionField)->text().toStdString();
            press(d, edit::kCancelButton);
        });
        key(Qt::Key_Return);  // presses the focused button
        EXPECT_EQ(editing, "mail");
        // A closed dialog may leave no window active, and then focusWidget() is null; the next
        // keys need the scheduler active.
        reactivate();

        // A letter that one button has presses it at once.
        bool added = false;
        inEditor([&added](QDialog* d) {
            added = true;
            press(d, edit::kCancelButton);
        });
        key(Qt::Key_A);
        EXPECT_TRUE(added);
        reactivate();
        clickLine(0);
        test::BoxSeen question;
        test::answerBox(question, QMessageBox::No);
        button(sch::kAddButton)->setFocus();
        // Delete is enabled here by clickLine(0), and the focus was put on Add so that the letter,
        // not the focus, chooses the button.
        key(Qt::Key_D, Qt::AltModifier);
        EXPECT_TRUE(question.seen);
        reactivate();

        button(sch::kExitButton)->setFocus();
        key(Qt::Key_Space);
        EXPECT_FALSE(scheduler->isVisible());
    });
    EXPECT_FALSE(closedByE);
}

TEST_F(ProgramSchedulerTest, HelpShowsEachWindowsPanelAndEscapeOrCloseLeaveTheEditDialogOpen) {
    // Fatal, since the panels checked below are shown by this help instance, which has to exist
    // first.
    ASSERT_TRUE(createHelpInstance(KESTAL_HELP_LIBRARY));
    holdPrograms({"backup"});
    openWindow();
    // Noted inside the lambdas and compared at the end, when the help is already destroyed. A 0
    // remains if a lambda never ran.
    int questionPanel = 0;
    int schedulerPanel = 0;
    int editPanel = 0;
    inScheduler([&] {
        // The delete question's Help shows the scheduler's panel and leaves the question up.
        clickLine(0);
        test::whenModal<QMessageBox>([&questionPanel](QMessageBox* box) {
            ASSERT_NE(box->button(QMessageBox::Help), nullptr);
            // Help must not end the question: the box is still visible, and No then closes it,
            // leaving the program in the table.
            box->button(QMessageBox::Help)->click();
            questionPanel = shownHelpPanel();
            EXPECT_TRUE(box->isVisible());
            box->button(QMessageBox::No)->click();
        });
        button(sch::kDeleteButton)->click();
        EXPECT_EQ(lines(), std::vector<std::string>{"backup"});
        reactivate();
        button(sch::kAddButton)->setFocus();
        QTest::keyClick(button(sch::kAddButton), Qt::Key_F1);
        schedulerPanel = shownHelpPanel();
        inEditor([&editPanel](QDialog* d) {
            // Escape and the close command leave the dialog open, and so does its help.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            // d is used again below, so the dialog has to ignore the close command; Cancel is what
            // ends it.
            d->close();
            press(d, edit::kHelpButton);
            editPanel = shownHelpPanel();
            EXPECT_TRUE(d->isVisible());
            press(d, edit::kCancelButton);
        });
        button(sch::kAddButton)->click();
    });
    destroyHelpInstance();
    EXPECT_EQ(questionPanel, sch::kHelpPanel);
    EXPECT_EQ(schedulerPanel, sch::kHelpPanel);
    EXPECT_EQ(editPanel, edit::kHelpPanel);
}

}  // namespace
}  // namespace kestal
