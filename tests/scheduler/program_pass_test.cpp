// The boot check's program pass over several boot checks: when a program is due, what its
// checkCount does after a start, a failed start, a Yes and a No, and that programs are handled
// one after another in table order.
#include "scheduler/program_pass.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/text_field.h"
#include "scheduler/program_table.h"

namespace kestal {
namespace {

// Starts nothing; a program whose file name is in `failing` fails to start.
class FakeStarter final : public ProgramStarter {
public:
    // Logged before the result is known, so a failed start leaves its line too, ahead of the
    // "failed" line of the prompt.
    bool start(const ProgramRecord& record, StartVariant variant) override {
        const std::string name = readField(record.fileName);
        log.push_back("start " + name + (variant == StartVariant::Confirmed ? " confirmed" : " unattended"));
        return !failing.contains(name);
    }
    std::set<std::string> failing;
    std::vector<std::string> log;
};

// Answers from a queue and writes into the log of the starter, so one list shows questions, starts
// and failures in the order they happened. It keeps a reference, so the starter must be declared
// before the prompt.
class FakePrompt final : public ProgramPrompt {
public:
    explicit FakePrompt(std::vector<std::string>& log) : m_log(log) {}
    bool confirmStart(int slot, const ProgramRecord&, const ConfirmedStart& startNow) override {
        // An empty queue counts as No, so a test only has to list answers up to the last Yes.
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty()) {
            answers.pop_front();
        }
        m_log.push_back("ask " + std::to_string(slot) + (yes ? " yes" : " no"));
        if (yes && startWhileAsking) {
            // The start happens inside the question. Yes is still returned afterwards, and the
            // pass must not take that as a reason to start again.
            startNow();
            m_log.push_back("question closed");
        }
        return yes;
    }
    void startFailed(int slot, const ProgramRecord&, StartVariant) override {
        m_log.push_back("failed " + std::to_string(slot));
    }
    std::deque<bool> answers;
    bool startWhileAsking = false;  // as the windows do: the start is made before the question closes

private:
    std::vector<std::string>& m_log;
};

// Stores the program in the usual way, then decodes the slot, sets the count and encodes it back,
// so a test can begin in the middle of a cycle. A negative postponeOption leaves what storeProgram
// wrote from postpone.
void addProgram(ProgramTable& table, const std::string& name, int16_t cycle, bool postpone, int16_t checkCount,
                int16_t postponeOption = -1) {
    ProgramEntry entry;
    entry.fileName = name;
    entry.description = name;
    entry.cyclePeriod = cycle;
    entry.postpone = postpone;
    const int slot = storeProgram(table, -1, entry);
    ProgramRecord record = decodeProgramRecord(table.slots[static_cast<size_t>(slot)]);
    record.checkCount = checkCount;
    if (postponeOption >= 0) {
        record.postponeOption = postponeOption;
    }
    encodeProgramRecord(record, table.slots[static_cast<size_t>(slot)]);
}

int16_t countOf(const ProgramTable& table, int slot) {
    return decodeProgramRecord(table.slots[static_cast<size_t>(slot)]).checkCount;
}

TEST(ProgramPass, CheckCountOverSeveralBootChecks) {
    struct Case {
        std::string_view name;
        int16_t cycle;
        bool postpone;
        int16_t checkCount;  // before the first check
        bool startFails;
        std::vector<bool> answers;
        // logs[i] and counts[i] belong to the same boot check, so both lists need the same length.
        std::vector<std::vector<std::string>> logs;  // per boot check
        std::vector<int16_t> counts;                 // after each boot check
    };
    const std::string start = "start p unattended";
    const std::string confirmed = "start p confirmed";
    // In these cases a program is due when its count is a nonzero multiple of its cycle. A start
    // that works, or a confirmed one that fails, sets the count to 1. A No leaves it alone, so the
    // question comes back at the next check. Otherwise it grows by 1: with cycle 3 and count 3, a
    // failed unattended start gives 4, the next checks give 5 and 6, and at 6 the program is tried
    // again.
    const Case cases[] = {
        {"cycle 1 runs at every check", 1, false, 1, false, {}, {{start}, {start}, {start}}, {1, 1, 1}},
        {"cycle 3 just stored runs at the third check",
         3,
         false,
         1,
         false,
         {},
         {{}, {}, {start}, {}, {}, {start}},
         {2, 3, 1, 2, 3, 1}},
        {"count 0 is not due, then raised to 1", 1, false, 0, false, {}, {{}, {start}}, {1, 1}},
        {"No offers it again at the next check",
         1,
         true,
         1,
         false,
         {false, false, true},
         {{"ask 0 no"}, {"ask 0 no"}, {"ask 0 yes", confirmed}},
         {1, 1, 1}},
        {"No on cycle 3 keeps the count",
         3,
         true,
         3,
         false,
         {false, true},
         {{"ask 0 no"}, {"ask 0 yes", confirmed}, {}},
         {3, 1, 2}},
        {"failed confirmed start restarts the cycle",
         2,
         true,
         2,
         true,
         {true},
         {{"ask 0 yes", confirmed, "failed 0"}, {}, {"ask 0 no"}},
         {1, 2, 2}},
        {"failed unattended start is due a full cycle later",
         3,
         false,
         3,
         true,
         {},
         {{start, "failed 0"}, {}, {}, {start, "failed 0"}},
         {4, 5, 6, 7}},
        {"cycle 0 is never due", 0, false, 1, false, {}, {{}, {}}, {2, 3}},
        {"count wraps at 16 bits", 5, false, 32767, false, {}, {{}}, {-32768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = std::make_unique<ProgramTable>();
        addProgram(*table, "p", c.cycle, c.postpone, c.checkCount);
        FakeStarter starter;
        if (c.startFails) {
            starter.failing.insert("p");
        }
        // Table, starter and prompt live through all checks of a case, so counts and unused
        // answers carry over to the next check.
        FakePrompt prompt(starter.log);
        prompt.answers.assign(c.answers.begin(), c.answers.end());
        ASSERT_EQ(c.logs.size(), c.counts.size());
        // The return value is about the count, not about whether something ran. A program with
        // cycle 1 and count 1 starts and ends at 1 again, so the pass returns false.
        int16_t previous = c.checkCount;
        for (size_t check = 0; check < c.counts.size(); ++check) {
            SCOPED_TRACE(testing::Message() << "boot check " << check + 1);
            // Without this the log would still hold the lines of earlier checks.
            starter.log.clear();
            // The pass says whether the table is to be saved: whether the count moved.
            EXPECT_EQ(runProgramPass(*table, prompt, starter), c.counts[check] != previous);
            EXPECT_EQ(starter.log, c.logs[check]);
            EXPECT_EQ(countOf(*table, 0), c.counts[check]);
            previous = c.counts[check];
        }
    }
}

TEST(ProgramPass, OnlyPostponeOptionOneAsks) {
    for (const int16_t option : {0, 2, -1, 1}) {
        SCOPED_TRACE(option);
        auto table = std::make_unique<ProgramTable>();
        // Cycle 1 with count 1 makes the program due at once, so only the option decides between
        // asking and starting.
        addProgram(*table, "p", 1, false, 1, option);
        FakeStarter starter;
        FakePrompt prompt(starter.log);
        // Stays unused when no question is asked.
        prompt.answers = {true};
        runProgramPass(*table, prompt, starter);
        const std::vector<std::string> expected = option == 1
                                                      ? std::vector<std::string>{"ask 0 yes", "start p confirmed"}
                                                      : std::vector<std::string>{"start p unattended"};
        EXPECT_EQ(starter.log, expected);
    }
}

TEST(ProgramPass, HandlesProgramsInTableOrderEachByItsOwnResult) {
    auto table = std::make_unique<ProgramTable>();
    addProgram(*table, "broken", 1, false, 1);  // slot 0: unattended, fails
    addProgram(*table, "works", 1, false, 1);   // slot 1: unattended, starts
    addProgram(*table, "asked first", 2, true, 2);
    addProgram(*table, "not due", 4, true, 1);
    addProgram(*table, "idle", 0, false, 9);
    addProgram(*table, "asked second", 1, true, 5);
    FakeStarter starter;
    starter.failing.insert("broken");
    FakePrompt prompt(starter.log);
    // Only due programs with a question take an answer: the No goes to slot 2 and the Yes to slot
    // 5.
    prompt.answers = {false, true};
    runProgramPass(*table, prompt, starter);
    // The failure in slot 0 does not keep the later programs from their turn. Slots 3 and 4 leave
    // no line because they are not due.
    const std::vector<std::string> expected{
        "start broken unattended",     "failed 0", "start works unattended", "ask 2 no", "ask 5 yes",
        "start asked second confirmed"};
    EXPECT_EQ(starter.log, expected);
    // By slot: 1 becomes 2 after the failed unattended start, 1 is set to 1 again by the start
    // that worked, 2 stays after the No, 1 becomes 2 and 9 becomes 10 as neither was due, and 5
    // goes back to 1 after the confirmed start.
    const std::vector<int16_t> counts{2, 1, 2, 2, 10, 1};
    for (int slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(countOf(*table, slot), counts[static_cast<size_t>(slot)]) << "slot " << slot;
    }
}

// The prompt makes the start through the callback it is given, before it returns its answer. The
// log must then hold exactly one start line.
TEST(ProgramPass, APromptMayStartWhileItsQuestionIsShownAndTheStartIsMadeOnce) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the start fails" : "the start works");
        auto table = std::make_unique<ProgramTable>();
        addProgram(*table, "p", 2, true, 2);
        FakeStarter starter;
        if (fails) {
            starter.failing.insert("p");
        }
        FakePrompt prompt(starter.log);
        prompt.answers = {true};
        prompt.startWhileAsking = true;
        runProgramPass(*table, prompt, starter);
        std::vector<std::string> expected{"ask 0 yes", "start p confirmed"};
        if (fails) {
            // The failure is reported from within the callback, so it comes before the question
            // closes.
            expected.push_back("failed 0");
        }
        expected.push_back("question closed");
        EXPECT_EQ(starter.log, expected);
        // The count goes from 2 to 1 whether the start works or fails, as after any confirmed
        // start.
        EXPECT_EQ(countOf(*table, 0), 1);
    }
}

TEST(ProgramPass, EmptyTableChangesNothing) {
    auto table = std::make_unique<ProgramTable>();
    // Due by its own values, so a pass that looked beyond programCount would start it and change
    // its count.
    addProgram(*table, "gone", 1, false, 1);
    table->programCount = 0;  // the slot beyond the count has no meaning and stays as it is
    const auto before = std::make_unique<ProgramTable>(*table);
    FakeStarter starter;
    FakePrompt prompt(starter.log);
    EXPECT_FALSE(runProgramPass(*table, prompt, starter));
    EXPECT_TRUE(starter.log.empty());
    // Compares the raw bytes of all slots, so even a slot that was only decoded and written back
    // differently would show.
    EXPECT_EQ(std::memcmp(table->slots.data(), before->slots.data(), sizeof table->slots), 0);
}

}  // namespace
}  // namespace kestal
