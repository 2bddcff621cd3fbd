// Reading a setting, as views and models do on every relayout, and one change written to the
// settings file: lock, read again, merge, temporary file, fsync, rename, fsync of the folder.
#include "core/services/InMemoryUserDefaults.h"
#include "core/services/PreferencesStore.h"
#include "platform/xdg/DefaultsDomainFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void readSetting(benchmark::State& state)
{
    InMemoryUserDefaults defaults;
    const PreferencesStore store(defaults);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.barHeight());
        benchmark::DoNotOptimize(store.trayWifiEnabled());
        benchmark::DoNotOptimize(store.pinnedBundleIDs());
    }
}
BENCHMARK(readSetting)->Unit(benchmark::kNanosecond);

void writeSettingsFile(benchmark::State& state)
{
    const QTemporaryDir dir;
    DefaultsDomainFile file(dir.filePath(QStringLiteral("app.pellux.Pellux.json")));
    const QStringList pinned(30, QStringLiteral("org.example.Application"));
    file.setValue(QStringLiteral("pellux.pinnedBundleIDs"), pinned);
    double height = 40;
    for (auto _ : state) {
        height = height >= 72 ? 40 : height + 1;
        benchmark::DoNotOptimize(file.setValue(QStringLiteral("pellux.barHeight"), height));
    }
}
BENCHMARK(writeSettingsFile)->Unit(benchmark::kMicrosecond);

} // namespace
