// The "Program Edit" dialog on the real windows: its checks and their order, what it shows for
// a new and for a stored program, and a program added through the windows that is saved with
// Ctrl-S, found byte for byte in the event file and started by the next boot check.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/event_file.h"
#include "tests/ui/scheduler_fixture.h"

namespace kestal {
namespace {

using test::byId;
using test::Typed;
namespace sch = res::scheduler;
namespace edit = res::program_edit;

// Drives the edit dialog through the real windows and checks what it leaves in the program table,
// in the scheduler's list and, in the last test, in the saved file. A test opens the main window,
// runs its body through inScheduler and hands inEditor a lambda before it clicks Add or Edit,
// because the dialog is worked while that click is still running. The lambda has to leave the
// dialog closed before the checks behind the click can run, so whatever they need from its widgets
// is read inside it.
class ProgramEditTest : public test::SchedulerFixture {
protected:
    // Gives 0 when nothing has the focus, and also when the focused widget has no kestalId, since
    // an invalid QVariant converts to 0.
    static int focusedId() {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->property("kestalId").toInt() : 0;
    }
};

TEST_F(ProgramEditTest, OkChecksInOrderAndReadsTheCyclePeriodFromItsLeadingDigits) {
    constexpr int kStored = 0;
    struct Case {
        const char* name;
        Typed typed;
        int refusedAt;  // the field that gets the focus, or kStored
        int16_t cyclePeriod = 0;
        std::string storedDescription = {};
    };
    // The rows with two faults fix the order of the checks: an empty description comes before
    // period 0, and an empty file name before period x. The period is read up to the first
    // character that is no digit, so 3x gives 3 and 1. gives 1, while a result below 1 is refused.
    // Three blanks pass as a description, yet are stored as an empty text.
    const Case cases[] = {
        {"nothing typed", {"", "", "", ""}, edit::kDescriptionField},
        {"no description, bad period", {"", "/bin/true", "", "0"}, edit::kDescriptionField},
        {"no file name, bad period", {"Backup", "", "", "x"}, edit::kFileNameField},
        {"empty period", {"Backup", "/bin/true", "", ""}, edit::kCyclePeriodField},
        {"period 0", {"Backup", "/bin/true", "", "0"}, edit::kCyclePeriodField},
        {"period a letter", {"Backup", "/bin/true", "", "a"}, edit::kCyclePeriodField},
        {"period -3", {"Backup", "/bin/true", "", "-3"}, edit::kCyclePeriodField},
        {"period 3x", {"Backup", "/bin/true", "", "3x"}, kStored, 3, "Backup"},
        {"period with a leading blank", {"Backup", "/bin/true", "", " 7"}, kStored, 7, "Backup"},
        {"period +5", {"Backup", "/bin/true", "", "+5"}, kStored, 5, "Backup"},
        {"period 99", {"Backup", "/bin/true", "", "99"}, kStored, 99, "Backup"},
        {"period 1. is 1", {"Backup", "/bin/true", "", "1."}, kStored, 1, "Backup"},
        {"blank description", {"   ", "/bin/true", "", "7"}, kStored, 7, ""},
        {"description trimmed", {"  Mail  ", " /bin/true ", "", "1"}, kStored, 1, "Mail"},
    };
    openWindow();
    inScheduler([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Stored rows stay in the table, so the count grows from row to row and the new record
            // is expected at index countBefore, behind the earlier ones.
            const int countBefore = state.database.programs.programCount;
            state.unsavedChanges = false;
            bool stayedOpen = false;
            int focus = 0;
            inEditor([&](QDialog* d) {
                typeProgram(d, c.typed);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // "~Ok" is the default
                stayedOpen = d->isVisible();
                focus = focusedId();
                // A refused dialog is still modal and would keep the click below from returning,
                // so it is cancelled here. An accepted one has closed itself already.
                if (stayedOpen) {
                    press(d, edit::kCancelButton);
                }
            });
            button(sch::kAddButton)->click();
            if (c.refusedAt != kStored) {
                EXPECT_TRUE(stayedOpen);
                EXPECT_EQ(focus, c.refusedAt);
                EXPECT_EQ(state.database.programs.programCount, countBefore);
                EXPECT_FALSE(state.unsavedChanges);
                continue;
            }
            EXPECT_FALSE(stayedOpen);
            ASSERT_EQ(state.database.programs.programCount, countBefore + 1);
            const ProgramRecord stored = program(countBefore);
            EXPECT_EQ(stored.cyclePeriod, c.cyclePeriod);
            EXPECT_EQ(std::string(stored.description.data()), c.storedDescription);
            EXPECT_EQ(stored.checkCount, 1);
            EXPECT_TRUE(state.unsavedChanges);
            EXPECT_EQ(lines().back(), c.storedDescription);
        }
    });
}

TEST_F(ProgramEditTest, NewProgramStartsEmptyWithTheFieldLimitsAndTheRunModesInCodeOrder) {
    openWindow();
    inScheduler([&] {
        inEditor([](QDialog* d) {
            EXPECT_EQ(d->windowTitle().toStdString(), "Program Edit");
            EXPECT_EQ(focusedId(), edit::kDescriptionField);
            struct Field {
                int id;
                int limit;
            };
            for (const Field f : {Field{edit::kDescriptionField, 40}, Field{edit::kFileNameField, 160},
                                  Field{edit::kParametersField, 40}, Field{edit::kCyclePeriodField, 2}}) {
                SCOPED_TRACE(f.id);
                EXPECT_TRUE(byId<QLineEdit>(d, f.id)->text().isEmpty());
                // One character more than the limit is typed: 41 sevens into the description must
                // leave 40, and 3 into the period must leave 2.
                type(d, f.id, QString(f.limit + 1, '7'));
                EXPECT_EQ(byId<QLineEdit>(d, f.id)->text().size(), f.limit);
            }
            EXPECT_FALSE(byId<QCheckBox>(d, edit::kPostponeBox)->isChecked());
            QComboBox* modes = byId<QComboBox>(d, edit::kRunModeList);
            QStringList texts;
            for (int i = 0; i < modes->count(); ++i) {
                texts << modes->itemText(i);
            }
            // The position in the list serves as the stored run mode, so another order would
            // change what stored programs mean: code 3 is shown as VIO-FullScreen.
            EXPECT_EQ(texts, (QStringList{"Auto Config", "PM-Asynchronous", "PM-Background", "VIO-FullScreen",
                                          "VIO-Windowed"}));
            EXPECT_EQ(modes->currentIndex(), 0);
            EXPECT_FALSE(modes->isEditable());
            // The template's rectangle holds the dropped list: the closed box keeps its own height.
            EXPECT_EQ(modes->height(), modes->sizeHint().height());
            press(d, edit::kCancelButton);
        });
        button(sch::kAddButton)->click();
    });
}

TEST_F(ProgramEditTest, EditingShowsTheStoredProgramAndKeepsARunModeTheListLacks) {
    holdPrograms({"listed", "unlisted"});
    for (auto [slot, runMode] : {std::pair{0, 3}, std::pair{1, 7}}) {
        ProgramRecord r = program(slot);
        r.runMode = int16_t(runMode);
        r.postponeOption = 1;
        // A value other than 1, so that the check after Ok can see the count set back to 1.
        r.checkCount = 5;
        std::snprintf(r.parameters.data(), r.parameters.size(), "-q \x81");  // code page 850
        // r is a copy, so its changes reach the table only by being encoded back into the slot,
        // before the window opens.
        encodeProgramRecord(r, state.database.programs.slots[size_t(slot)]);
    }
    openWindow();
    inScheduler([&] {
        struct Case {
            int line;
            int shownIndex;
            int16_t storedRunMode;
        };
        // Mode 7 lies beyond the five entries, 0 to 4, so the box shows index -1, Qt's value for
        // no selection. Ok must then keep the 7 and not store the index.
        for (const Case c : {Case{0, 3, 3}, Case{1, -1, 7}}) {
            SCOPED_TRACE(c.line);
            clickLine(c.line);
            inEditor([&](QDialog* d) {
                EXPECT_EQ(byId<QLineEdit>(d, edit::kDescriptionField)->text().toStdString(), lines()[size_t(c.line)]);
                EXPECT_EQ(byId<QLineEdit>(d, edit::kFileNameField)->text().toStdString(),
                          "/bin/" + lines()[size_t(c.line)]);
                // The record's single byte 0x81 is shown as one letter that takes two bytes in
                // UTF-8. The check after Ok expects the single byte again, so the text has to
                // survive the conversion both ways.
                EXPECT_EQ(byId<QLineEdit>(d, edit::kParametersField)->text().toStdString(), "-q \xC3\xBC");
                EXPECT_EQ(byId<QLineEdit>(d, edit::kCyclePeriodField)->text().toStdString(), "3");
                EXPECT_TRUE(byId<QCheckBox>(d, edit::kPostponeBox)->isChecked());
                EXPECT_EQ(byId<QComboBox>(d, edit::kRunModeList)->currentIndex(), c.shownIndex);
                press(d, edit::kOkButton);
            });
            button(sch::kEditButton)->click();
            EXPECT_EQ(program(c.line).runMode, c.storedRunMode);
            EXPECT_EQ(program(c.line).checkCount, 1);
            EXPECT_EQ(std::string(program(c.line).parameters.data()), "-q \x81");
        }
    });
}

// The recorder started by the boot check: a script that writes each of its arguments on a line.
std::string writeRecorder(const std::string& path, const std::string& output) {
    std::ofstream script(path);
    // Quoting $@ keeps an argument with blanks in one piece, on one line. Writing to the .partial
    // name and renaming it at the end means that a reader who finds the output file finds it
    // complete. The path stands in single quotes and must not hold one itself.
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << output << ".partial'\n"
           << "mv '" << output << ".partial' '" << output << "'\n";
    script.close();
    ::chmod(path.c_str(), 0755);
    return path;
}

// Polls 200 times at 50 ms, about 10 seconds, since the program may still be running when its
// starter has returned. The first successful open is enough, as the recorder renames its file into
// place when done. On a timeout the test is marked as failed and the caller gets an empty list.
std::vector<std::string> waitForLines(const std::string& path) {
    for (int i = 0; i < 200; ++i) {
        std::ifstream in(path);
        if (in) {
            std::vector<std::string> lines;
            for (std::string line; std::getline(in, line);) {
                lines.push_back(line);
            }
            return lines;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "the program did not run: no " << path;
    return {};
}

TEST_F(ProgramEditTest, ProgramAddedAndSavedIsInTheFileByteForByteAndRunsAtTheBootCheck) {
    // Every text fills its field: a 160-character file name, 40 characters of parameters and of
    // description (one of them outside ASCII).
    const std::string folder = dir.path() + "/" + std::string(160 - dir.path().size() - 8, 'p');
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    // The folder name is cut to fit: with a temporary path of 30 characters it has 122 letters,
    // and 30 + 1 + 122 + 7 for /run.sh makes 160.
    const std::string fileName = writeRecorder(folder + "/run.sh", dir.file("argv.txt"));
    // Mixes single quotes, a backslash before a blank, and double quotes with escaped quotes
    // inside; it must split into five arguments.
    const std::string parameters = R"(-n 'two words' a\ b "q \"x\"" end1234567)";
    const QString description = QString::fromUtf8("Archive the event file at each boot (\xC3\xBC).");
    ASSERT_EQ(fileName.size(), 160u);
    ASSERT_EQ(parameters.size(), 40u);
    ASSERT_EQ(description.size(), 40);

    openWindow();
    inScheduler([&] {
        inEditor([&](QDialog* d) {
            typeProgram(d, {description, QString::fromStdString(fileName), QString::fromStdString(parameters), "1",
                            true, int(RunMode::PmBackground)});
            press(d, edit::kOkButton);
        });
        button(sch::kAddButton)->click();
        EXPECT_EQ(lines(), std::vector<std::string>{description.toStdString()});
    });
    // The scheduler has closed by now and the key goes to whichever widget has the focus, so the
    // main window must be active again before Ctrl-S is sent.
    QApplication::setActiveWindow(frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(state.unsavedChanges);

    test::Bytes record;
    record.text(fileName).text(parameters).text("Archive the event file at each boot (\x81).");
    record.int16(1).int16(1).int16(1).int16(int16_t(RunMode::PmBackground));
    ASSERT_EQ(record.data.size(), size_t(kProgramRecordSize));
    const std::vector<uint8_t> file = test::readBytes(state.settings.dataLocation);
    // 'U', 10, "0|", 'U', owner and description (95 bytes), 'U', "1|": the program block.
    constexpr size_t kBlockAt = 1 + 1 + 2 + 1 + 95 + 1 + 2;
    // The block starts at byte 103 and one byte follows it. The three bytes before it start at
    // 100, which is 1 + 1 + 2 + 1 + 95.
    ASSERT_EQ(file.size(), kBlockAt + kProgramBlockSize + 1);
    EXPECT_EQ(std::string(file.begin() + 100, file.begin() + kBlockAt), "U1|");
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + kBlockAt, file.begin() + kBlockAt + kProgramRecordSize), record.data);

    // The next boot check (forced, as the day's has run) finds it due and, told yes, starts it.
    const std::string command = "XDG_CONFIG_HOME='" + dir.file("config") + "' '" + KESTAL_CLI_PATH + "' boot '" +
                                state.settings.dataLocation + "' --force --yes >'" + dir.file("boot.out") + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::stringstream output;
    output << std::ifstream(dir.file("boot.out")).rdbuf();
    EXPECT_NE(output.str().find("Scheduled Program: " + description.toStdString() + " is due."), std::string::npos)
        << output.str();
    EXPECT_EQ(waitForLines(dir.file("argv.txt")),
              (std::vector<std::string>{"-n", "two words", "a b", "q \"x\"", "end1234567"}));
}

}  // namespace
}  // namespace kestal
