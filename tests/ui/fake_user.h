// The boxes and dialogs of the main window for the Edit menu's commands, without windows:
// answers given in advance, everything shown recorded.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/edit_commands.h"

namespace kestal::test {

class FakeUser final : public ListCommandUser {
public:
    bool confirmDelete() override {
        ++deleteQuestions;
        return answerDelete;
    }
    void reportNothingFound() override { ++nothingFound; }
    void reportError(std::string_view text) override { errors.emplace_back(text); }
    void alarm() override { ++alarms; }

    bool answerDelete = true;
    int deleteQuestions = 0;
    int nothingFound = 0;
    int alarms = 0;
    std::vector<std::string> errors;
};

class FakeDialogs final : public EditDialogs {
public:
    void runEventEditor() override {
        ++editorRuns;
        if (editor) {
            editor();
        }
    }
    void runFindDialog() override { ++findRuns; }

    std::function<void()> editor;  // what the user does in the editor
    int editorRuns = 0;
    int findRuns = 0;
};

}  // namespace kestal::test
