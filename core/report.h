// How an operation below the user interface tells the user of a failure: its caller supplies
// a Reporter. The windows show a message box, the command line prints to standard error and a
// test records the text.
#pragma once

#include <string_view>

namespace kestal {

class Reporter {
public:
    virtual ~Reporter() = default;
    // An error the user must see, as the program's own text (UTF-8).
    virtual void error(std::string_view message) = 0;
    // An error with its detail: which file and why ("/home/a/x.CAL: it is cut short at byte
    // 2000"). The command line prints both; a box shows the detail below the program's text.
    // A reporter that has no place for the detail drops it.
    virtual void error(std::string_view message, std::string_view detail) {
        (void)detail;
        error(message);
    }
};

// A reporter that drops everything, for callers that have already told the user.
class SilentReporter final : public Reporter {
public:
    void error(std::string_view) override {}
    void error(std::string_view, std::string_view) override {}
};

}  // namespace kestal
