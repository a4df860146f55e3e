// The notification client over sd-bus: method calls to org.freedesktop.Notifications and the
// two signals of its answers, gathered by a match made at the connection so that an answer that
// comes before the wait is kept, not lost.
#include "notify/notification_client.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>

namespace kestal::notify {
namespace {

// Sends calls to the desktop's notification service over the user's session bus and waits for what
// the user does with a notification. connect opens the bus and registers two callbacks, which
// write into the Connection that the client owns: onSignal queues answers and onOwnerChanged notes
// that the service has gone. The callbacks run when waitForAnswer processes the bus, and that
// method then takes the answer with its id out of the queue. A successful notify clears the note
// of a lost service.
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

// sd-bus returns errors as negative errno values, while strerror wants the positive number.
std::string errnoText(int negativeErrno) {
    return std::strerror(-negativeErrno);
}

// The bus error's own message when there is one ("The name ... was not provided by any
// .service files"), else the error number's text.
std::string callError(const sd_bus_error& error, int result) {
    if (sd_bus_error_is_set(&error) && error.message) {
        return error.message;
    }
    // Also reached when no bus error was set, for example when building the message or reading the
    // reply failed.
    return errnoText(result);
}

// Frees an sd-bus error and message at the end of a call, whatever way it leaves.
struct Call {
    sd_bus_error error{};  // SD_BUS_ERROR_NULL, which is a C compound literal that C++ lacks
    sd_bus_message* reply = nullptr;
    ~Call() {
        sd_bus_error_free(&error);
        sd_bus_message_unref(reply);
    }
};

// The order of the appends is the argument order of Notify: name, replaced id, icon, summary,
// body, actions, hints, timeout. After a failure the message is left half built, and the caller
// releases it.
int appendNotification(sd_bus_message* m, const Notification& n) {
    int r = sd_bus_message_append(m, "susss", std::string(kAppName).c_str(), n.replacesId,
                                  std::string(kAppIcon).c_str(), n.summary.c_str(), n.body.c_str());
    if (r < 0) {
        return r;
    }
    // The actions are one flat string array with key and label in turn. It is opened and closed
    // even without actions, since the argument must be there as an empty array.
    if ((r = sd_bus_message_open_container(m, 'a', "s")) < 0) {
        return r;
    }
    for (const auto& [key, label] : n.actions) {
        if ((r = sd_bus_message_append(m, "ss", key.c_str(), label.c_str())) < 0) {
            return r;
        }
    }
    if ((r = sd_bus_message_close_container(m)) < 0) {
        return r;
    }
    // Hints: the urgency, and the desktop entry that servers use to find the program's icon
    // and name in their own settings.
    r = sd_bus_message_append(m, "a{sv}", 2, "urgency", "y", static_cast<uint8_t>(n.urgency), "desktop-entry", "s",
                              "kestal");
    if (r < 0) {
        return r;
    }
    return sd_bus_message_append(m, "i", n.timeoutMs);
}

// An answer the bus brought for notification `id`.
struct Received {
    uint32_t id;
    Answer answer;
};

}  // namespace

// Both callbacks hold this object's address, so it must stay in place while the slots live. Moving
// the unique_ptr that owns it does not move the object.
struct NotificationClient::Connection {
    sd_bus* bus = nullptr;
    sd_bus_slot* signals = nullptr;
    sd_bus_slot* owner = nullptr;
    // Filled by onSignal; an entry stays until a wait for its id removes it.
    std::deque<Received> received;
    bool serverLeft = false;
    // The slots go first, so that no callback can run into this object while the bus is flushed
    // and closed. Members still null after a failed connect are accepted by these calls.
    ~Connection() {
        sd_bus_slot_unref(signals);
        sd_bus_slot_unref(owner);
        sd_bus_flush_close_unref(bus);
    }
};

namespace {

// One match delivers all signals of the interface, so they are told apart here. Unknown or
// unreadable ones are dropped, and the return value 0 lets sd-bus go on with other handlers.
int onSignal(sd_bus_message* message, void* connection, sd_bus_error*) {
    Received signal{};
    if (sd_bus_message_is_signal(message, kInterface, "ActionInvoked")) {
        const char* key = nullptr;
        if (sd_bus_message_read(message, "us", &signal.id, &key) < 0) {
            return 0;
        }
        signal.answer.kind = Answer::Kind::Action;
        // The key points into the message, so it is copied before the message goes.
        signal.answer.actionKey = key ? key : "";
    } else if (sd_bus_message_is_signal(message, kInterface, "NotificationClosed")) {
        uint32_t why = 0;
        if (sd_bus_message_read(message, "uu", &signal.id, &why) < 0) {
            return 0;
        }
        signal.answer.kind = Answer::Kind::Closed;
        // Checked before the cast: 1 to 3 are kept, while 0 or 9 becomes Undefined.
        signal.answer.closeReason = why >= 1 && why <= 3 ? static_cast<CloseReason>(why) : CloseReason::Undefined;
    } else {
        return 0;
    }
    static_cast<NotificationClient::Connection*>(connection)->received.push_back(std::move(signal));
    return 0;
}

// The bus reports owner changes of other names too, hence the comparison. An empty new owner means
// that the name was given up; a direct handover to another server does not set the flag.
int onOwnerChanged(sd_bus_message* message, void* connection, sd_bus_error*) {
    const char* name = nullptr;
    const char* oldOwner = nullptr;
    const char* newOwner = nullptr;
    if (sd_bus_message_read(message, "sss", &name, &oldOwner, &newOwner) >= 0 && name &&
        std::strcmp(name, kService) == 0 && newOwner && *newOwner == '\0') {
        static_cast<NotificationClient::Connection*>(connection)->serverLeft = true;
    }
    return 0;
}

}  // namespace

std::unique_ptr<NotificationClient> NotificationClient::connect(std::string& reason) {
    auto connection = std::make_unique<Connection>();
    int r = sd_bus_open_user(&connection->bus);
    if (r < 0) {
        // Keeps the destructor from closing a bus that was never opened.
        connection->bus = nullptr;
        reason = "no session bus: " + errnoText(r);
        return nullptr;
    }
    // Subscribing before anything is sent keeps the answers that come before the wait.
    r = sd_bus_match_signal(connection->bus, &connection->signals, nullptr, kPath, kInterface, nullptr, &onSignal,
                            connection.get());
    if (r >= 0) {
        r = sd_bus_match_signal(connection->bus, &connection->owner, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                "org.freedesktop.DBus", "NameOwnerChanged", &onOwnerChanged, connection.get());
    }
    if (r < 0) {
        // A bus address that names no listening socket fails here, at the first message.
        reason = "no session bus: " + errnoText(r);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot be used here.
    return std::unique_ptr<NotificationClient>(new NotificationClient(std::move(connection)));
}

NotificationClient::NotificationClient(std::unique_ptr<Connection> connection) : m_connection(std::move(connection)) {}

// Defined here because unique_ptr needs the complete Connection to delete it.
NotificationClient::~NotificationClient() = default;

bool NotificationClient::capabilities(std::vector<std::string>& out, std::string& reason) {
    Call call;
    int r = sd_bus_call_method(m_connection->bus, kService, kPath, kInterface, "GetCapabilities", &call.error,
                               &call.reply, "");
    if (r < 0) {
        reason = "no notification service: " + callError(call.error, r);
        return false;
    }
    // sd-bus allocates the array and each string in it, and the caller frees both. The array may
    // be null when the list is empty, which the loop allows for.
    char** names = nullptr;
    r = sd_bus_message_read_strv(call.reply, &names);
    if (r < 0) {
        reason = "the notification service's capabilities could not be read: " + errnoText(r);
        return false;
    }
    out.clear();
    for (char** name = names; name && *name; ++name) {
        out.emplace_back(*name);
        free(*name);
    }
    free(names);
    return true;
}

uint32_t NotificationClient::notify(const Notification& notification, std::string& reason) {
    Call call;
    sd_bus_message* message = nullptr;
    int r = sd_bus_message_new_method_call(m_connection->bus, &message, kService, kPath, kInterface, "Notify");
    if (r >= 0) {
        r = appendNotification(message, notification);
    }
    if (r >= 0) {
        // A timeout of 0 selects sd-bus's default for method calls.
        r = sd_bus_call(m_connection->bus, message, 0, &call.error, &call.reply);
    }
    sd_bus_message_unref(message);
    uint32_t id = 0;
    if (r >= 0) {
        r = sd_bus_message_read(call.reply, "u", &id);
    }
    // An id of 0 counts as a failure, because 0 is what this method returns for one.
    if (r < 0 || id == 0) {
        reason = "the notification was not shown: " + (r < 0 ? callError(call.error, r) : "the server gave no id");
        return 0;
    }
    // A server has just answered, so an earlier departure no longer counts; left set, the flag
    // would make the next wait fail at once.
    m_connection->serverLeft = false;
    return id;
}

// True means that the call was answered. The closing itself arrives as a NotificationClosed
// signal, which stays queued for a wait on this id.
bool NotificationClient::close(uint32_t id, std::string& reason) {
    Call call;
    int r = sd_bus_call_method(m_connection->bus, kService, kPath, kInterface, "CloseNotification", &call.error,
                               &call.reply, "u", id);
    if (r < 0) {
        reason = "the notification could not be closed: " + callError(call.error, r);
        return false;
    }
    return true;
}

Answer NotificationClient::waitForAnswer(uint32_t id, std::chrono::steady_clock::time_point deadline) {
    Answer failed;
    for (;;) {
        // Every message already read is dispatched before the next sleep.
        int r;
        while ((r = sd_bus_process(m_connection->bus, nullptr)) > 0) {
        }
        auto mine = std::find_if(m_connection->received.begin(), m_connection->received.end(),
                                 [id](const Received& s) { return s.id == id; });
        // A queued answer is looked for before the broken bus, the lost server and the deadline
        // are considered, so one that has arrived is still returned. Even a deadline already past
        // gets this one look.
        if (mine != m_connection->received.end()) {
            Answer answer = std::move(mine->answer);
            m_connection->received.erase(mine);
            return answer;
        }
        if (r < 0) {
            failed.error = "the session bus connection broke: " + errnoText(r);
            return failed;
        }
        if (m_connection->serverLeft) {
            failed.error = "the notification service left the session bus";
            return failed;
        }
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            Answer timedOut;
            timedOut.kind = Answer::Kind::TimedOut;
            return timedOut;
        }
        // Rounded up, since 400 ns left would otherwise become a wait of 0 and the loop would spin
        // until the deadline.
        auto left = std::chrono::ceil<std::chrono::microseconds>(deadline - now);
        r = sd_bus_wait(m_connection->bus, static_cast<uint64_t>(left.count()));
        // An interrupted sleep is no failure: the loop processes the bus again and works out the
        // remaining time anew.
        if (r < 0 && r != -EINTR) {
            failed.error = "the session bus connection broke: " + errnoText(r);
            return failed;
        }
    }
}

}  // namespace kestal::notify
