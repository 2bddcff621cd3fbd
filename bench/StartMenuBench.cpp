// The Start menu's search over 2,000 installed applications, as each keystroke runs it: through the
// index the menu keeps per list of applications, and through the pure function that builds the
// index each time. Queries: one letter (most names match), a word, a phrase, no match.
#include "core/features/startmenu/AppSearchIndex.h"
#include "core/features/startmenu/StartMenuViewModel.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int appCount = 2000;

QList<InstalledApp> installedApps()
{
    static const QStringList first { "GNOME", "KDE", "Libre", "Open", "Simple", "Super", "Quick", "Deep", "Dark",
        "Bright", "Ünïcode", "Wine", "Steam", "Java", "Retro" };
    static const QStringList second { "Files", "Text Editor", "Music Player", "Image Viewer", "Terminal", "Notes",
        "Calculator", "Web Browser", "Mail", "Calendar", "Office Writer", "Video Editor", "Photos", "Maps",
        "Disk Usage", "System Monitor", "Café Finder", "网易云音乐", "Backup" };
    QList<InstalledApp> apps;
    for (int i = 0; i < appCount; ++i) {
        InstalledApp app;
        app.bundleID = QStringLiteral("org.example.App%1").arg(i);
        app.name
            = first[i % first.size()] + u' ' + second[(i / first.size()) % second.size()] + u' ' + QString::number(i);
        apps.append(app);
    }
    return apps;
}

const char* const queries[] = { "e", "note", "music player", "zqx" };

void filterThroughTheIndex(benchmark::State& state)
{
    const AppSearchIndex index(installedApps());
    const QString query = QString::fromUtf8(queries[state.range(0)]);
    index.filtered(query);
    for (auto _ : state)
        benchmark::DoNotOptimize(index.filtered(query));
    state.SetLabel(queries[state.range(0)]);
}
BENCHMARK(filterThroughTheIndex)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void filterFromScratch(benchmark::State& state)
{
    const QList<InstalledApp> apps = installedApps();
    const QString query = QString::fromUtf8(queries[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(StartMenuViewModel::filtered(apps, query));
    state.SetLabel(queries[state.range(0)]);
}
BENCHMARK(filterFromScratch)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace
