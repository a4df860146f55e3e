// The notification client against the fake notification server on a private session bus: what
// it sends, the answers it waits for, and the ways the bus or the server can fail it.
#include "notify/notification_client.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include "tests/notify/private_bus.h"
#include "tests/support/temp_dir.h"

namespace kestal::notify {
namespace {

using namespace std::chrono_literals;
using test::jsonMember;
using Clock = std::chrono::steady_clock;

// Runs the client against a real dbus-daemon and checks both what it returns and what the fake
// server logged. The fixture's members are built in order: the folder exists before the bus that
// lives in it, and the bus has set DBUS_SESSION_BUS_ADDRESS before any client connects.
// Destruction runs the other way, so the client goes before its bus. A test that needs the server
// starts it first, with options that script its answers, then connects, sends, and waits on the id
// it got back. The last test does without the fixture, because it needs an environment where no
// bus can be reached.
class NotificationClientTest : public ::testing::Test {
protected:
    // EXPECT_TRUE and not ASSERT_TRUE, since gtest's fatal checks work only in functions that
    // return void. A failed connect is recorded with its reason and the null pointer goes back to
    // the caller.
    std::unique_ptr<NotificationClient> connected() {
        std::string reason;
        auto connection = NotificationClient::connect(reason);
        EXPECT_TRUE(connection) << reason;
        return connection;
    }
    // Starts the server with these options, connects `client` and sends one notification;
    // its id, or 0 after a failure.
    uint32_t sendOne(const std::vector<std::string>& serverOptions, const Notification& notification) {
        bus.startServer(serverOptions);
        client = connected();
        std::string reason;
        // A null client and a failed send both come out as 0. The check below cannot end the
        // calling test, so callers repeat it with ASSERT_NE before they wait on the id.
        const uint32_t id = client ? client->notify(notification, reason) : 0;
        EXPECT_NE(id, 0u) << reason;
        return id;
    }
    test::TempDir dir;
    test::PrivateBus bus{dir.path()};
    std::unique_ptr<NotificationClient> client;
};

// Fields other than the summary and the actions keep the defaults of Notification; the first test
// counts on that when it expects urgency 1 from a plain note.
Notification note(std::string summary, std::vector<std::pair<std::string, std::string>> actions = {}) {
    Notification n;
    n.summary = std::move(summary);
    n.actions = std::move(actions);
    return n;
}

// User and system time of this process over all its threads, so work on a background thread would
// count too, while the daemon and the fake server, being child processes, do not. The microsecond
// parts are added before the division, so 600000 and 700000 carry over correctly to 1.3 s.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST_F(NotificationClientTest, SendsTheNotificationWithKestalsNameIconActionsUrgencyAndTimeout) {
    bus.startServer();
    client = connected();
    std::string reason;
    std::vector<std::string> capabilities;
    ASSERT_TRUE(client->capabilities(capabilities, reason)) << reason;
    EXPECT_TRUE(hasCapability(capabilities, "actions"));

    Notification sent =
        note("2 events today", {{"default", "Show"}, {"show", "Show"}, {"snooze", "Snooze"}, {"dismiss", "Dismiss"}});
    sent.body = "Anna's birthday, today\nDentist, tomorrow \"9:30\"";
    sent.urgency = Urgency::Critical;
    // In the notification protocol 0 means that the notification does not expire by itself, so it
    // has to reach the server as 0 and not be taken for an unset value.
    sent.timeoutMs = 0;
    const uint32_t id = client->notify(sent, reason);
    ASSERT_NE(id, 0u) << reason;
    // The at(0) below needs the line to be in the log. The wait polls for up to 5 seconds and, as
    // an ASSERT, ends the test before the access if nothing came.
    ASSERT_TRUE(bus.waitForCalls("Notify", 1, 5));
    const std::string call = bus.calls("Notify").at(0);
    // Members are compared as the raw JSON text of the log line: strings keep their quotes,
    // numbers stand bare.
    EXPECT_EQ(jsonMember(call, "id"), std::to_string(id));
    EXPECT_EQ(jsonMember(call, "app_name"), "\"Kestal\"");
    EXPECT_EQ(jsonMember(call, "icon"), "\"kestal\"");
    EXPECT_EQ(jsonMember(call, "replaces_id"), "0");
    EXPECT_EQ(jsonMember(call, "summary"), "\"2 events today\"");
    // In this raw string the \n and \" are two characters each, as JSON writes them. The log holds
    // one call per line, so the body's real line break must appear there as an escape.
    EXPECT_EQ(jsonMember(call, "body"), R"("Anna's birthday, today\nDentist, tomorrow \"9:30\"")");
    // The pairs travel as one flat list, key then label, in the order given.
    EXPECT_EQ(jsonMember(call, "actions"),
              R"(["default", "Show", "show", "Show", "snooze", "Snooze", "dismiss", "Dismiss"])");
    EXPECT_EQ(jsonMember(call, "urgency"), "2");
    EXPECT_EQ(jsonMember(call, "desktop-entry"), "\"kestal\"");
    EXPECT_EQ(jsonMember(call, "timeout"), "0");

    // Replacing keeps the id the server gave.
    Notification again = note("again");
    again.replacesId = id;
    EXPECT_EQ(client->notify(again, reason), id);
    ASSERT_TRUE(bus.waitForCalls("Notify", 2, 5));
    EXPECT_EQ(jsonMember(bus.calls("Notify").at(1), "replaces_id"), std::to_string(id));
    EXPECT_EQ(jsonMember(bus.calls("Notify").at(1), "urgency"), "1");
}

TEST_F(NotificationClientTest, ServerWithoutActionsSaysSo) {
    bus.startServer({"--no-actions"});
    client = connected();
    std::string reason;
    std::vector<std::string> capabilities;
    ASSERT_TRUE(client->capabilities(capabilities, reason)) << reason;
    // Shows that the list arrived with entries in it; an empty list would pass the check for the
    // missing "actions" just as well.
    EXPECT_TRUE(hasCapability(capabilities, "body"));
    EXPECT_FALSE(hasCapability(capabilities, "actions"));
}

TEST_F(NotificationClientTest, WaitsForTheUsersAnswerOrTheClose) {
    struct Case {
        std::string_view name;
        std::string answer;
        Answer::Kind kind;
        std::string actionKey;
        CloseReason closeReason;
    };
    // Each case checks the whole Answer: an action leaves the close reason Undefined, and a close
    // leaves the action key empty. The number after "closed:" is the protocol's reason code, 2 for
    // Dismissed and 1 for Expired; an unknown 9 must still end the wait as Closed, with the reason
    // Undefined.
    const Case cases[] = {
        {"Show", "action:show", Answer::Kind::Action, "show", CloseReason::Undefined},
        {"a click on the notification", "action:default", Answer::Kind::Action, "default", CloseReason::Undefined},
        {"closed by the user", "closed:2", Answer::Kind::Closed, "", CloseReason::Dismissed},
        {"expired", "closed:1", Answer::Kind::Closed, "", CloseReason::Expired},
        {"a reason the protocol does not have", "closed:9", Answer::Kind::Closed, "", CloseReason::Undefined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round gets a new server and a new client, so a signal left over from one case
        // cannot answer the next.
        const uint32_t id = sendOne({"--answers", c.answer}, note("1 event today", {{"show", "Show"}}));
        ASSERT_NE(id, 0u);
        const Answer answer = client->waitForAnswer(id, Clock::now() + 10s);
        EXPECT_EQ(answer.kind, c.kind) << answer.error;
        EXPECT_EQ(answer.actionKey, c.actionKey);
        EXPECT_EQ(answer.closeReason, c.closeReason);
    }
}

TEST_F(NotificationClientTest, KeepsAnAnswerToAnotherNotificationForItsOwnWait) {
    // The answers go to the notifications in the order they are sent: none for the first, the
    // snooze action for the second.
    bus.startServer({"--answers", "none,action:snooze", "--delay", "0"});
    client = connected();
    std::string reason;
    const uint32_t first = client->notify(note("first"), reason);
    const uint32_t second = client->notify(note("second"), reason);
    ASSERT_NE(first, 0u) << reason;
    ASSERT_NE(second, 0u) << reason;
    // The second's answer comes while the first is waited for, and waits for its own turn.
    EXPECT_EQ(client->waitForAnswer(first, Clock::now() + 500ms).kind, Answer::Kind::TimedOut);
    // A deadline of now leaves no time for waiting, so the answer must already be at hand from the
    // 500 ms wait above.
    const Answer answer = client->waitForAnswer(second, Clock::now());
    EXPECT_EQ(answer.kind, Answer::Kind::Action);
    EXPECT_EQ(answer.actionKey, "snooze");
}

TEST_F(NotificationClientTest, WaitsUntilTheDeadlineAsleep) {
    const uint32_t id = sendOne({}, note("unanswered"));
    ASSERT_NE(id, 0u);
    const double cpuBefore = cpuSeconds();
    const auto start = Clock::now();
    // The deadline is a point on the steady clock, not a duration, so it is built from the same
    // start that the elapsed time is measured from.
    const Answer answer = client->waitForAnswer(id, start + 1500ms);
    const auto waited = Clock::now() - start;
    EXPECT_EQ(answer.kind, Answer::Kind::TimedOut);
    EXPECT_GE(waited, 1500ms);
    EXPECT_LT(waited, 5s);
    // A loop that polled would spend most of the 1.5 s on the processor.
    EXPECT_LT(cpuSeconds() - cpuBefore, 0.1);
}

TEST_F(NotificationClientTest, TheServerLeavingTheBusEndsTheWait) {
    const uint32_t id = sendOne({"--answers", "exit"}, note("the server goes"));
    ASSERT_NE(id, 0u);
    const auto start = Clock::now();
    // The deadline lies well past the 10 s limit checked below, so an early return can only come
    // from noticing that the server is gone.
    const Answer answer = client->waitForAnswer(id, start + 20s);
    EXPECT_EQ(answer.kind, Answer::Kind::Failed);
    EXPECT_NE(answer.error.find("left the session bus"), std::string::npos) << answer.error;
    EXPECT_LT(Clock::now() - start, 10s);
}

TEST_F(NotificationClientTest, CloseTakesTheNotificationDown) {
    const uint32_t id = sendOne({}, note("to close"));
    ASSERT_NE(id, 0u);
    std::string reason;
    ASSERT_TRUE(client->close(id, reason)) << reason;
    // Read without waitForCalls, so this counts on close returning only after the server has
    // logged the call.
    EXPECT_EQ(bus.calls("CloseNotification").size(), 1u);
    const Answer answer = client->waitForAnswer(id, Clock::now() + 5s);
    EXPECT_EQ(answer.kind, Answer::Kind::Closed);
    // The server reports a requested close with the same signal as any other; only the reason
    // tells it from the user dismissing the notification.
    EXPECT_EQ(answer.closeReason, CloseReason::ClosedByCall);
}

TEST_F(NotificationClientTest, NoNotificationServiceOnTheBusIsAReasonNotAHang) {
    // No server is started and the bus activates none, so connecting succeeds and the failure has
    // to surface in the first call to the service.
    client = connected();
    std::string reason;
    std::vector<std::string> capabilities;
    EXPECT_FALSE(client->capabilities(capabilities, reason));
    EXPECT_NE(reason.find("no notification service"), std::string::npos) << reason;
    // Cleared so that the next check cannot pass on text left by the capabilities call.
    reason.clear();
    EXPECT_EQ(client->notify(note("nobody listens"), reason), 0u);
    EXPECT_NE(reason.find("not shown"), std::string::npos) << reason;
}

TEST(NotificationClient, NoSessionBusIsAReason) {
    test::TempDir dir;
    // A null pointer means that the variable is unset. The text in runtimeDir is never used: any
    // value there stands for the empty folder made above.
    struct Case {
        std::string_view name;
        const char* address;
        const char* runtimeDir;
    };
    const Case cases[] = {
        {"an address nobody listens on", "unix:path=/nonexistent/kestal-test/bus", nullptr},
        {"neither an address nor a runtime folder", nullptr, nullptr},
        {"a runtime folder without a bus", nullptr, "RUNTIME"},
    };
    const char* oldAddress = ::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* oldRuntime = ::getenv("XDG_RUNTIME_DIR");
    // Copied because setenv and unsetenv may invalidate what getenv returned. After the loop the
    // old pointers serve only to tell whether a variable was set.
    const std::string savedAddress = oldAddress ? oldAddress : "";
    const std::string savedRuntime = oldRuntime ? oldRuntime : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are set or unset in every round, so neither the previous case nor the
        // desktop running the tests can lend the client a bus.
        c.address ? ::setenv("DBUS_SESSION_BUS_ADDRESS", c.address, 1) : ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        c.runtimeDir ? ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR");
        std::string reason;
        auto client = NotificationClient::connect(reason);
        EXPECT_FALSE(client);
        // rfind from position 0 can match only at the very start, so the reason must begin with
        // this prefix; the detail after it is free.
        EXPECT_EQ(reason.rfind("no session bus: ", 0), 0u) << reason;
    }
    // A variable that was unset is unset again, since an empty value is not the same as none. The
    // loop uses only EXPECT checks, so a failed case still gets here.
    oldAddress ? ::setenv("DBUS_SESSION_BUS_ADDRESS", savedAddress.c_str(), 1) : ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    oldRuntime ? ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace kestal::notify
