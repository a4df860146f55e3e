// Fakes for the shell's questions to the user and its changes to the main window: a user who
// answers from a script and remembers what was shown, and a view that logs what it was told.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "shell/file_commands.h"

namespace kestal::test {

class ScriptedUser final : public FileCommandUser {
public:
    explicit ScriptedUser(const AppState* state = nullptr) : m_state(state) {}

    Answer showBox(const BoxDescription& box) override {
        boxes.push_back(box);
        if (answers.empty()) {
            return Answer::Ok;
        }
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<std::string> chooseOpenFile(const FileDialogRequest& request) override {
        openRequests.push_back(request);
        return next(openChoices);
    }
    std::optional<std::string> chooseSaveFile(const FileDialogRequest& request) override {
        saveRequests.push_back(request);
        if (m_state != nullptr) {
            exportModeSeen.push_back(m_state->exportMode);
        }
        return next(saveChoices);
    }

    Answer showReport(const BoxDescription& box, std::string_view report) override {
        reports.emplace_back(report);
        return showBox(box);
    }

    // Waits as the window would, or presses Cancel after the first wait when cancelWaits is set.
    bool waitWithCancel(std::string_view what, const std::function<bool()>& finished) override {
        waits.emplace_back(what);
        while (!finished()) {
            if (cancelWaits) {
                return false;
            }
        }
        return true;
    }

    // Answers and choices in the order they are asked for; an empty script cancels.
    std::deque<Answer> answers;
    std::deque<std::optional<std::string>> openChoices;
    std::deque<std::optional<std::string>> saveChoices;

    std::vector<BoxDescription> boxes;
    std::vector<std::string> reports;  // the reports of the boxes that had one
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
    std::vector<int16_t> exportModeSeen;
    bool cancelWaits = false;
    std::vector<std::string> waits;  // what each wait said was under way

private:
    static std::optional<std::string> next(std::deque<std::optional<std::string>>& choices) {
        if (choices.empty()) {
            return std::nullopt;
        }
        auto choice = choices.front();
        choices.pop_front();
        return choice;
    }
    const AppState* m_state;
};

class LoggingView final : public DatabaseView {
public:
    void refreshEventList() override { log.push_back("refresh"); }
    void showDatabaseInfo() override { log.push_back("info"); }
    void setSelectionControlsEnabled(bool on) override { log.push_back(on ? "selection on" : "selection off"); }
    void setUndeleteButtonEnabled(bool on) override { log.push_back(on ? "undelete on" : "undelete off"); }
    void setEventsMenuEnabled(bool on) override { log.push_back(on ? "events on" : "events off"); }
    void setWaitingItemsEnabled(bool on) override { log.push_back(on ? "waiting on" : "waiting off"); }
    std::vector<std::string> log;
};

}  // namespace kestal::test
