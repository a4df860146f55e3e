// The main window with a full database (500 events), offscreen: refreshEventList alone, and the
// interactive start from reading the settings to the window shown and filled. The whole
// program under X, process start included, is measured by bench/startup_time.sh.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/event_file.h"
#include "core/text_output.h"
#include "shell/national_format.h"
#include "shell/sample_database.h"
#include "shell/startup.h"
#include "ui/main_window.h"
#include "ui/window_user.h"
#include "uilayer/registry.h"
#include "uilayer/session.h"

namespace kestal {
namespace {

struct Fixture {
    std::string folder = (std::filesystem::temp_directory_path() / "kestal-main-window-bench").string();
    std::string file = folder + "/events.CAL";
    Fixture() {
        std::filesystem::create_directories(folder);
        EventDatabase database;
        makeSampleDatabase(database, 500, Date{22, 12, 2026}, 0);
        saveDatabase(file, database, 10);
    }
};
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_RefreshEventList500(benchmark::State& s) {
    AppState state;
    makeSampleDatabase(state.database, 500, Date{22, 12, 2026}, 0);
    Profile profile(fixture().folder + "/kestal.ini");
    MessageCatalogue catalogue;
    WindowUser user;
    MainWindow window(state, profile, catalogue, user);
    window.load();
    for (auto _ : s) {
        window.refreshEventList();
    }
    s.counters["events"] = state.database.events.eventCount;
}
BENCHMARK(BM_RefreshEventList500)->Unit(benchmark::kMillisecond);

// Start-up on the 500-event file (settings, load, expiry and its save), then the window made,
// filled and shown.
void BM_StartToWindowShown500(benchmark::State& s) {
    Profile profile(fixture().folder + "/kestal.ini");
    TextOutput lostEvents;
    const StartupServices services = makeStartupServices(profile, nationalSettingsFromLocale(), lostEvents);
    const SystemClock clock;
    for (auto _ : s) {
        AppState state;
        MessageCatalogue catalogue;
        WindowUser user;
        BoxReporter reporter(user);
        runInteractiveStartup(state, fixture().file, clock, services, reporter);
        MainWindow window(state, profile, catalogue, user);
        window.load();
        QWidget* frame = ui_detail::widgetOf(window.frame().window);
        frame->show();
        if (!QTest::qWaitForWindowExposed(frame)) {
            s.SkipWithError("window not shown");
        }
        benchmark::DoNotOptimize(state.database.events.eventCount);
    }
}
BENCHMARK(BM_StartToWindowShown500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestal
