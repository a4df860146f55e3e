// The main of the benchmarks of windows: one UI session on the offscreen platform (unless the
// environment names another) for every benchmark of the program.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "uilayer/session.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    kestal::UiSession session(argc, argv, "Kestal", "Vortane Kestal 1.05");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
