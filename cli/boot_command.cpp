// kestal-cli boot: the program's boot start on a terminal, for a text console login or a
// shell's start-up file. It shares the profile, and so the once-a-day rule ("LastBoot"), with
// the program's own boot start.
//
//   kestal-cli boot [FILE] [--force] [--yes|--no]
//
// Without FILE the profile's "Data Location" is used; when neither names a file it ends with
// status 0, printing and writing nothing. --force runs the check on a day on which it has run.
// The waiting events go to standard output as agenda prints them; a postponable program that is
// due is asked about there ("[y/N]"), answered by --yes or --no, and taken as No when standard
// input is not a terminal. Notices and failures go to standard error. Status 0, or 3 when the
// event file did not load, 4 when it could not be saved, 5 when another Kestal process held the
// event file (or, with --force, the boot check) for the whole wait.
#include <unistd.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/reminder_output.h"
#include "core/codepage.h"
#include "core/text_field.h"
#include "reminders/expiry.h"
#include "reminders/reminder_text.h"
#include "scheduler/launcher.h"
#include "shell/boot_start.h"
#include "shell/messages.h"
#include "shell/settings.h"

namespace kestal::cli {
namespace {

constexpr std::string_view kBootUsage = "boot [FILE] [--force] [--yes|--no]";

bool isYes(std::string_view line) {
    line = trimBlanks(line);
    return line == "y" || line == "Y" || line == "yes" || line == "Yes" || line == "YES";
}

class TerminalBootUser final : public BootStartUser {
public:
    TerminalBootUser(Context& context, std::optional<bool> answer, bool canAsk, const ProcessStarter& starter)
        : m_context(context),
          m_answer(answer),
          m_canAsk(canAsk),
          m_starter(starter),
          m_catalogue(programMessageFile()) {}

    Answer showBox(const BoxDescription& box) override {
        m_context.err << box.text << '\n';
        return Answer::Ok;
    }

    void showWaitingEvents(AppState& state) override {
        writeReminders(m_context.out, state.waiting, state.database.events, state.dateFormat);
    }

    bool confirmProgram(AppState&, int, const ProgramRecord& record, const ConfirmedStart&) override {
        m_context.out << "Scheduled Program: " << toUtf8(readField(record.description))
                      << " is due. Do you wish to perform it now? [y/N] ";
        bool yes = false;
        if (m_answer) {
            yes = *m_answer;
            m_context.out << (yes ? "y" : "n") << '\n';
        } else if (m_canAsk) {
            m_context.out.flush();
            std::string line;
            if (std::getline(std::cin, line)) {
                yes = isYes(line);
            } else {
                m_context.out << '\n';
            }
        } else {
            m_context.out << "n\n";
        }
        return yes;
    }

    void reportFailedStart(AppState&, int, const ProgramRecord& record, StartVariant) override {
        m_context.err << trimLineEnds(m_catalogue.fetchText(kMsgProgramFailed)) << '\n'
                      << "kestal-cli: scheduled program \"" << toUtf8(readField(record.description)) << "\" ("
                      << toUtf8(readField(record.fileName)) << "): " << m_starter.lastProblem() << '\n';
    }

private:
    Context& m_context;
    std::optional<bool> m_answer;
    bool m_canAsk;
    const ProcessStarter& m_starter;
    MessageCatalogue m_catalogue;
};

}  // namespace

int runBoot(Context& context, Arguments& args) {
    const bool forced = args.flag("--force");
    const bool yes = args.flag("--yes");
    const bool no = args.flag("--no");
    const auto file = args.positional();
    if (args.bad() || (yes && no)) {
        return usageError(context, kBootUsage);
    }
    std::optional<bool> answer;
    if (yes || no) {
        answer = yes;
    }

    Profile profile(Profile::defaultPath());
    StartupServices services = makeStartupServices(profile, nationalSettingsFromLocale());
    // The command line's date options hold for what the boot start prints; a failed load is
    // told with its result, as every other command tells it.
    services.readSettingsAndLoad = [&profile, &context](AppState& state, Reporter& reporter) {
        SettingsResult result = readSettings(state, profile, nationalSettingsFromLocale(), reporter);
        state.dateFormat = context.format;
        if (result.databaseNamed && result.loadResult < 0) {
            context.err << "load result " << result.loadResult << '\n';
        }
        return result;
    };
    std::optional<CommandSavedEvents> savedEvents;
    services.removeExpiredEvents = [&context, &savedEvents](AppState& state, const Date& today, Reporter&) {
        savedEvents.emplace(context, state.settings, state.dateFormat);
        removeExpiredEvents(today, state.database.events, state.undelete, state.listChanged, *savedEvents);
    };
    auto state = std::make_unique<AppState>();
    ProcessStarter starter;
    TerminalBootUser user(context, answer, ::isatty(STDIN_FILENO) == 1, starter);
    StreamReporter reporter(context.err);
    const std::optional<std::string_view> firstArgument =
        file ? std::optional<std::string_view>(*file) : std::optional<std::string_view>("/B");
    const BootStartResult result =
        runBootStart(*state, firstArgument, forced, context.clock, services, profile, user, starter, reporter);
    if (result.busy) {
        return kExitBusy;
    }
    if (result.databaseNamed && !result.loaded) {
        return kExitLoadFailed;
    }
    if (result.checkRan && !result.saved) {
        return kExitSaveFailed;
    }
    return savedEvents && savedEvents->failed() ? kExitSavedEventsFailed : kExitOk;
}

}  // namespace kestal::cli
