// The window list of one application when 200 windows are open.
#include "BenchWindows.h"
#include "core/features/windows/WindowsService.h"
#include "core/services/RunningAppsService.h"
#include "core/services/WorkerPool.h"
#include "fakes/FakeProcessInspector.h"
#include "fakes/FakeWindowCapture.h"
#include "fakes/FakeWindowEnumerating.h"

#include <benchmark/benchmark.h>

namespace {

void windowsOfAnApplicationAmongTwoHundred(benchmark::State& state)
{
    FakeWindowSystem windows;
    FakeProcessInspector processes;
    RunningAppsService running(windows, processes, 1);
    running.start();
    // Window i gets pid 100 + i % 20, so pid 105 owns windows 5, 25, …, 185: ten of the 200.
    addBenchWindows(windows, 200, 20);
    FakeWindowCapture capture;
    WorkerPool workers(1);
    WindowsService service(windows, running, capture, std::make_shared<FakeWindowEnumerating>(), workers);
    // Every object is built before the loop, so each iteration times only the lookup of pid 105's
    // ten windows.
    for (auto _ : state)
        benchmark::DoNotOptimize(service.windowsOfPid(105));
}
BENCHMARK(windowsOfAnApplicationAmongTwoHundred)->Unit(benchmark::kMicrosecond);

} // namespace
