// The boxes of the Edit menu's commands as the program shows them: message 1 before a delete,
// message 7 after a search that found nothing, and the program's own error boxes (the
// saved-events file, a full table), all through the shell's message display.
#pragma once

#include <functional>
#include <utility>

#include "shell/messages.h"
#include "ui/dialog_form.h"

namespace kestal {

class MessageListUser final : public ListCommandUser {
public:
    MessageListUser(MessageDisplay& display, const MessageCatalogue& catalogue, std::function<void()> alarm)
        : m_display(display), m_catalogue(catalogue), m_alarm(std::move(alarm)) {}

    bool confirmDelete() override { return showMessage(m_display, m_catalogue, kMsgDeleteEvents) == Answer::Ok; }
    void reportNothingFound() override { showMessage(m_display, m_catalogue, kMsgNothingFound); }
    void reportError(std::string_view text) override { BoxReporter(m_display).error(text); }
    void alarm() override { m_alarm(); }

private:
    MessageDisplay& m_display;
    const MessageCatalogue& m_catalogue;
    std::function<void()> m_alarm;
};

}  // namespace kestal
