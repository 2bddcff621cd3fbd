// 2,000 windows of 50 applications appearing one after another, each announced on its own as the
// window system batches a slow stream of new windows: the running applications must cost what each
// window changes, not what is already open.
#include "BenchWindows.h"
#include "core/services/RunningAppsService.h"
#include "fakes/FakeProcessInspector.h"

#include <benchmark/benchmark.h>

namespace {

void twoThousandWindowsOneAfterAnother(benchmark::State& state)
{
    for (auto _ : state) {
        FakeWindowSystem windows;
        FakeProcessInspector processes;
        RunningAppsService service(windows, processes, 1);
        service.start();
        addBenchWindows(windows, 2000, 50);
        benchmark::DoNotOptimize(service.runningApps());
    }
}
BENCHMARK(twoThousandWindowsOneAfterAnother)->Unit(benchmark::kMillisecond);

} // namespace
