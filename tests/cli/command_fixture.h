// Runs a kestal-cli command in the test's process as the program runs it: the arguments in,
// what it printed and its status out, on a fixed day and with day-first dates.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/commands.h"

namespace kestal::test {

class CommandFixture : public testing::Test {
protected:
    int run(int (*command)(cli::Context&, cli::Arguments&), std::vector<std::string> args) {
        m_out.str("");
        m_err.str("");
        m_args = std::move(args);
        cli::Context context{DateFormat{0, '-'}, m_clock, m_out, m_err};
        cli::Arguments arguments(std::vector<std::string_view>(m_args.begin(), m_args.end()));
        return command(context, arguments);
    }

    FixedClock m_clock{Date{10, 3, 1997}};
    TextOutput m_out;
    TextOutput m_err;
    std::vector<std::string> m_args;
};

}  // namespace kestal::test
