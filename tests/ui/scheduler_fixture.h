// The scheduled programs' windows as a user meets them: the real main window, its
// "~View Program List" item, the "Program Scheduler" window it opens and the "Program Edit"
// dialog, each worked from a timer once it is up, as a user would work it.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "resources/scheduler_templates.h"
#include "scheduler/program_table.h"
#include "tests/ui/main_window_fixture.h"
#include "tests/ui/widget_by_id.h"
#include "tests/uilayer/gui_support.h"
#include "ui/main_window_ids.h"

namespace kestal::test {

namespace sch = res::scheduler;
namespace edit = res::program_edit;

// What the user types into the "Program Edit" dialog.
struct Typed {
    QString description;
    QString fileName;
    QString parameters;
    QString cyclePeriod;
    bool postpone = false;
    int runMode = 0;
};

class SchedulerFixture : public MainWindowFixture {
protected:
    void SetUp() override {
        uiSession();
        cancelQuit();
        state.settings.dataLocation = dir.file("events.CAL");
        state.untitledDatabase = 0;
    }

    // Stores programs into the table as the edit dialog would, before the window opens.
    void holdPrograms(const std::vector<std::string>& descriptions) {
        for (const std::string& d : descriptions) {
            ProgramEntry entry;
            entry.description = d;
            entry.fileName = "/bin/" + d;
            entry.cyclePeriod = 3;
            ASSERT_GE(storeProgram(state.database.programs, kNewProgramSlot, entry), 0);
        }
    }

    // Opens the scheduler through the main window's menu item and runs steps in it; the window
    // is then closed with "~Exit Window" unless the steps closed it. False when it never opened.
    bool inScheduler(const std::function<void()>& steps) {
        bool opened = false;
        whenModal<QMainWindow>([&](QMainWindow* w) {
            opened = true;
            scheduler = w;
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            steps();
            if (w->isVisible()) {
                button(sch::kExitButton)->click();
            }
        });
        QAction* item = nullptr;
        for (QAction* a : frame->findChildren<QAction*>()) {
            if (a->data().toInt() == main_ids::kProgramListItem) {
                item = a;
            }
        }
        EXPECT_NE(item, nullptr);
        if (item) {
            item->trigger();
        }
        scheduler = nullptr;
        return opened;
    }

    // Runs steps in the next "Program Edit" dialog that opens, once it is the active window as
    // a user's window manager makes it (the offscreen platform does not always, when another
    // dialog has just closed): keys sent before would go to the scheduler's buttons.
    static void inEditor(const std::function<void(QDialog*)>& steps) {
        whenModal<QDialog>([steps](QDialog* d) {
            QApplication::setActiveWindow(d);
            if (!QTest::qWaitForWindowActive(d)) {
                ADD_FAILURE() << "the Program Edit dialog did not become active";
                d->reject();
                return;
            }
            steps(d);
        });
    }

    // The offscreen platform has no window manager to give the scheduler back its activation
    // when a dialog over it closes; a user's desktop does that.
    void reactivate() const {
        QApplication::setActiveWindow(scheduler);
        EXPECT_TRUE(QTest::qWaitForWindowActive(scheduler));
    }

    QPushButton* button(int id) const { return byId<QPushButton>(scheduler, id); }
    QListWidget* list() const { return byId<QListWidget>(scheduler, sch::kProgramList); }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (int i = 0; i < list()->count(); ++i) {
            out.push_back(list()->item(i)->text().toStdString());
        }
        return out;
    }
    bool selectionButtonsEnabled() const {
        return button(sch::kEditButton)->isEnabled() && button(sch::kDeleteButton)->isEnabled();
    }
    bool selectionButtonsDisabled() const {
        return !button(sch::kEditButton)->isEnabled() && !button(sch::kDeleteButton)->isEnabled();
    }
    void clickLine(int row) const {
        QListWidget* l = list();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }

    // Types the text key by key; a character beyond ASCII comes as a key with that text, as an
    // input method sends it.
    static void type(QDialog* d, int id, const QString& text) {
        QLineEdit* field = byId<QLineEdit>(d, id);
        field->clear();
        for (QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClick(field, char(c.unicode()));
            } else {
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
    }
    static void typeProgram(QDialog* d, const Typed& t) {
        type(d, edit::kDescriptionField, t.description);
        type(d, edit::kFileNameField, t.fileName);
        type(d, edit::kParametersField, t.parameters);
        type(d, edit::kCyclePeriodField, t.cyclePeriod);
        byId<QCheckBox>(d, edit::kPostponeBox)->setChecked(t.postpone);
        byId<QComboBox>(d, edit::kRunModeList)->setCurrentIndex(t.runMode);
    }
    static void press(QDialog* d, int id) { byId<QPushButton>(d, id)->click(); }

    ProgramRecord program(int slot) const { return decodeProgramRecord(state.database.programs.slots[size_t(slot)]); }

    static constexpr int kNewProgramSlot = -1;
    QMainWindow* scheduler = nullptr;
};

}  // namespace kestal::test
