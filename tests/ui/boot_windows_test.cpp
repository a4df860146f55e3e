// The boot start with its windows, answered from the test as a user would answer them: the
// first-boot box, the current events dialog, the "Scheduled Program" question and message 3
// over it, each in its turn; and a second start on the same day that shows nothing at all.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/event_file.h"
#include "core/text_field.h"
#include "resources/reminder_templates.h"
#include "scheduler/program_record.h"
#include "scheduler/program_table.h"
#include "shell/boot_start.h"
#include "shell/national_format.h"
#include "shell/settings.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/widget_by_id.h"
#include "tests/uilayer/gui_support.h"
#include "ui/boot_user.h"

namespace kestal {
namespace {

using test::byId;
using test::EventBuilder;

// Starts nothing; records each start and fails those of the named programs.
class FakeStarter final : public ProgramStarter {
public:
    bool start(const ProgramRecord& record, StartVariant variant) override {
        const std::string name = readField(record.fileName);
        starts.push_back(name + (variant == StartVariant::Confirmed ? " confirmed" : " unattended"));
        return !failing.contains(name);
    }
    std::set<std::string> failing;
    std::vector<std::string> starts;
};

std::string acknowledge(QWidget* w);

// What the user sees, in order: the title of each modal window and what they did in it.
class User {
public:
    using Step = std::function<std::string(QWidget*)>;  // acts on the window; says what it did
    void then(Step step) { m_steps.push_back(std::move(step)); }
    // Answers the modal windows that come up, one step each, from a timer.
    void start() {
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [this, timer] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal == m_last) {
                return;
            }
            if (m_next >= m_steps.size()) {
                m_last = modal;
                seen.push_back("unexpected " + modal->windowTitle().toStdString() + ": " + acknowledge(modal));
                return;
            }
            m_last = modal;
            const size_t step = m_next++;
            seen.push_back(modal->windowTitle().toStdString() + ": " + m_steps[step](modal));
        });
        timer->start(10);
        m_timer = timer;
    }
    void stop() { delete m_timer; }
    std::vector<std::string> seen;

private:
    std::vector<Step> m_steps;
    size_t m_next = 0;
    QPointer<QWidget> m_last;  // a window gone leaves no pointer that a new one could match
    QTimer* m_timer = nullptr;
};

// Steps of the user.
std::string pressEnter(QWidget* w) {
    QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Return);
    return "Enter";
}
// Enter on whatever has the focus until the dialog closes: the focus rules lead through every
// entry to "~Ok". Says which entries were shown.
std::string enterThroughEvents(QWidget* d) {
    std::string shown;
    for (int i = 0; i < 10 && d->isVisible(); ++i) {
        shown +=
            (shown.empty() ? "" : ", ") + byId<QLabel>(d, res::current_events::kDescriptionLine)->text().toStdString();
        QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Return);
    }
    return shown;
}
User::Step answer(bool yes) {
    return [yes](QWidget* d) {
        const std::string asked = byId<QLabel>(d, res::scheduled_program::kDescriptionField)->text().toStdString();
        byId<QAbstractButton>(d, yes ? res::scheduled_program::kYesButton : res::scheduled_program::kNoButton)->click();
        return asked + (yes ? " yes" : " no");
    };
}
// A box is acknowledged with Enter and named by its first words; the events are read through.
std::string acknowledge(QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
        const std::string text = box->text().toStdString().substr(0, 20);
        QTest::keyClick(box, Qt::Key_Return);
        return text;
    }
    if (w->windowTitle() == "Scheduled Program") {
        return answer(false)(w);
    }
    return enterThroughEvents(w);
}

// Message 3: says over which window it stands and whether it has its Help button.
std::string acknowledgeFailure(QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box) {
        return "not a message box";
    }
    const QWidget* owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
    std::string said = box->text().toStdString();
    said += owner ? " (over " + owner->windowTitle().toStdString() + ")" : " (no owner)";
    said += box->button(QMessageBox::Help) ? " with Help" : "";
    QTest::keyClick(box, Qt::Key_Return);
    return said;
}

constexpr Date kToday{14, 7, 1997};

class BootWindows : public ::testing::Test {
protected:
    void SetUp() override {
        test::uiSession();
        cancelQuit();
        std::filesystem::create_directories(m_dir.file("config"));
        std::ofstream(m_profile.path()) << "[Kestal]\nData Location=" << m_file << "\n";
        auto database = std::make_unique<EventDatabase>();
        database->events = *test::tableOf({
            EventBuilder('Y', 'B', 14, 7, 1960).text("Anna"),
            EventBuilder('O', 'M', 16, 7, 1997).text("Staff meeting").warning(3),
        });
        addProgram(*database, "Backup", "backup", true);
        addProgram(*database, "Mail", "mail", false);
        ASSERT_TRUE(saveDatabase(m_file, *database, kCurrentFileVersion));
    }
    static void addProgram(EventDatabase& database, const char* description, const char* file, bool postpone) {
        ASSERT_GE(storeProgram(database.programs, -1, ProgramEntry{description, file, "", 1, postpone, 2}), 0);
    }

    BootStartResult boot(bool forced = false) {
        auto state = std::make_unique<AppState>();
        const FixedClock clock(kToday);
        const MessageCatalogue catalogue;
        const StartupServices services = makeStartupServices(m_profile, NationalSettings{1, "."}, lostEvents);
        WindowBootUser windows(catalogue, clock);
        BoxReporter reporter(windows);
        user.start();
        const BootStartResult result =
            runBootStart(*state, "/B", forced, clock, services, m_profile, windows, starter, reporter);
        user.stop();
        return result;
    }
    std::vector<int16_t> savedCounts() const {
        auto database = std::make_unique<EventDatabase>();
        test::RecordingReporter ignored;
        loadEventFile(m_file, *database, ignored);
        std::vector<int16_t> counts;
        for (int slot = 0; slot < database->programs.programCount; ++slot) {
            counts.push_back(decodeProgramRecord(database->programs.slots[size_t(slot)]).checkCount);
        }
        return counts;
    }

    test::TempDir m_dir;
    std::string m_file = m_dir.file("events.CAL");
    Profile m_profile{m_dir.file("config/kestal.ini")};
    FakeStarter starter;
    User user;
    TextOutput lostEvents;  // standard error's share of the removed events
};

using Seen = std::vector<std::string>;

TEST_F(BootWindows, FirstBootThenTheRemindersThenTheQuestionThenNothingTheSameDay) {
    user.then(pressEnter);
    user.then(enterThroughEvents);
    user.then(answer(true));
    const BootStartResult result = boot();
    EXPECT_EQ(user.seen, (Seen{"Vortane Kestal: Enter", "Events for Monday, 14.07.1997: Anna, Staff meeting",
                               "Scheduled Program: Backup yes"}));
    // Programs of a one-check cycle keep their count of 1 when they start, so the file is not saved.
    EXPECT_TRUE(result.checkRan);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(m_profile.queryString(kProfileApplication, kLastBootKey), "14/07/1997");
    EXPECT_EQ(starter.starts, (Seen{"backup confirmed", "mail unattended"}));
    EXPECT_EQ(savedCounts(), (std::vector<int16_t>{1, 1}));

    user = User();
    starter.starts.clear();
    const BootStartResult second = boot();
    EXPECT_FALSE(second.checkRan);
    EXPECT_TRUE(user.seen.empty());
    EXPECT_TRUE(starter.starts.empty());
    EXPECT_EQ(savedCounts(), (std::vector<int16_t>{1, 1}));
}

TEST_F(BootWindows, ForcedOnTheSameDayAsksAgainAndNoPostpones) {
    m_profile.writeString(kProfileApplication, kLastBootKey, "14/07/1997");
    user.then(enterThroughEvents);
    user.then([](QWidget* d) {
        // Neither button is the default (Enter presses the one that has the focus), and Escape
        // and the close command leave the question up.
        std::string said;
        for (int id : {res::scheduled_program::kYesButton, res::scheduled_program::kNoButton}) {
            QPushButton* button = byId<QPushButton>(d, id);
            said += button->isDefault() && d->focusWidget() != button ? "default " : "";
        }
        QTest::keyClick(d, Qt::Key_Escape);
        d->close();
        said += d->isVisible() ? "" : "closed ";
        return said + answer(false)(d);
    });
    const BootStartResult result = boot(true);
    EXPECT_EQ(user.seen, (Seen{"Events for Monday, 14.07.1997: Anna, Staff meeting", "Scheduled Program: Backup no"}));
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(starter.starts, (Seen{"mail unattended"}));
    // Declined: due again at the next check (1 stays 1); started: the cycle begins again.
    EXPECT_EQ(savedCounts(), (std::vector<int16_t>{1, 1}));
}

TEST_F(BootWindows, AFailedStartIsToldOverTheQuestionOrWithNoOwner) {
    m_profile.writeString(kProfileApplication, kLastBootKey, "13/07/1997");
    starter.failing = {"backup", "mail"};
    user.then(enterThroughEvents);
    user.then([](QWidget* question) {
        // Message 3 comes up over the question before it closes: answer it from inside.
        User* inner = new User;
        inner->then(acknowledgeFailure);
        inner->start();
        const std::string said = answer(true)(question);
        std::string seen = inner->seen.empty() ? "no box" : inner->seen.front();
        inner->stop();
        delete inner;
        return said + " / " + seen;
    });
    user.then(acknowledgeFailure);
    boot();
    const std::string failed = "There is a problem running the program. Please check the program settings. ";
    EXPECT_EQ(user.seen,
              (Seen{"Events for Monday, 14.07.1997: Anna, Staff meeting",
                    "Scheduled Program: Backup yes / Error: " + failed + " (over Scheduled Program) with Help",
                    "Error: " + failed + " (no owner) with Help"}));
}

TEST_F(BootWindows, AFileThatDidNotLoadWholeShowsWhatWasReadAndStartsNoProgram) {
    std::filesystem::resize_file(m_file, std::filesystem::file_size(m_file) - 100);
    const auto before = test::readBytes(m_file);
    for (int i = 0; i < 4; ++i) {
        user.then(acknowledge);
    }
    boot();
    EXPECT_EQ(user.seen,
              (Seen{"Vortane Kestal: Error Loading Record", "Vortane Kestal: The event file did n",
                    "Vortane Kestal: No Bootup data was f", "Events for Monday, 14.07.1997: Anna, Staff meeting"}));
    EXPECT_TRUE(starter.starts.empty());
    EXPECT_EQ(test::readBytes(m_file), before);
}

// Expired events that the saved-events file cannot take: one box for the whole pass, saying how
// many were not kept, and each event's line on standard error so that none is lost unseen.
TEST_F(BootWindows, RemovedEventsTheSavedEventsFileCannotTakeAreToldInOneBox) {
    auto database = std::make_unique<EventDatabase>();
    database->events = *test::tableOf({
        EventBuilder('Y', 'B', 20, 9, 1960).text("Anna"),
        EventBuilder('O', 'M', 1, 7, 1997).text("first"),
        EventBuilder('O', 'M', 2, 7, 1997).text("second"),
        EventBuilder('O', 'M', 3, 7, 1997).text("third"),
    });
    ASSERT_TRUE(saveDatabase(m_file, *database, kCurrentFileVersion));
    const std::string saveFile = m_dir.file("no-such-folder/OLDEVTS.TXT");
    m_profile.writeString(kProfileApplication, kLastBootKey, "14/07/1997");
    m_profile.writeString(kProfileApplication, kSaveRemovedDataKey, "1");
    m_profile.writeString(kProfileApplication, kSaveFileKey, saveFile);
    user.then([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        const std::string said = box ? box->text().toStdString() + " / " + box->informativeText().toStdString() : "";
        acknowledge(w);
        return said;
    });
    boot();
    EXPECT_EQ(user.seen, (Seen{"Vortane Kestal: Error Saving Removed Event! / 3 removed events could not be kept in " +
                               saveFile + "; the line of each went to standard error."}));
    const std::string& err = lostEvents.str();
    EXPECT_EQ(err.find("Error Saving Removed Event!"), 0u);
    EXPECT_EQ(err.find("Error Saving Removed Event!"), err.rfind("Error Saving Removed Event!"));
    for (const char* line : {"01.07.1997,", "02.07.1997,", "03.07.1997,"}) {
        EXPECT_NE(err.find(line), std::string::npos) << line;
    }
    test::RecordingReporter ignored;
    ASSERT_GE(loadEventFile(m_file, *database, ignored), 0);
    EXPECT_EQ(database->events.eventCount, 1);  // the removal itself stays
}

}  // namespace
}  // namespace kestal
