// The recent project folders: what an activation costs off the UI thread (the newest of 1,000
// recently-used entries, then a walk of twelve folders), and what stays on it (remembering the
// folder, written through to the settings file; listing the folders when a menu opens).
#include "core/features/recent/ProjectFolder.h"
#include "core/features/recent/RecentDocumentsService.h"
#include "core/services/AppDiscoveryService.h"
#include "core/services/PreferencesStore.h"
#include "core/services/RunningAppsService.h"
#include "core/services/WorkerPool.h"
#include "fakes/FakeApplicationSource.h"
#include "fakes/FakeWindowSystem.h"
#include "platform/proc/ProcProcessInspector.h"
#include "platform/xdg/DefaultsDomainFile.h"
#include "platform/xdg/RecentlyUsedDocumentSource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

// A home folder with a project whose document lies eleven folders below its root (twelve folders
// walked), and a record of 1,000 uses by ten applications, the project's document among the oldest.
struct RecentFixture {
    RecentFixture()
    {
        QString deep = dir.filePath(QStringLiteral("home/code/site"));
        QDir().mkpath(deep + QStringLiteral("/.git"));
        for (int level = 2; level <= 12; ++level)
            deep += QStringLiteral("/d%1").arg(level);
        QDir().mkpath(deep);
        document = deep + QStringLiteral("/app.js");
        QFile record(xbel());
        record.open(QIODevice::WriteOnly);
        record.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks">
)");
        for (int i = 0; i < 1000; ++i) {
            const QString href = i == 10 ? QUrl::fromLocalFile(document).toString()
                                         : QStringLiteral("file:///home/me/file%1.txt").arg(i);
            const QString app = i == 10 ? QStringLiteral("gedit") : QStringLiteral("app%1").arg(i % 10);
            record.write(
                QStringLiteral(R"(<bookmark href="%1" added="2026-01-01T10:00:00Z" modified="2026-01-01T10:00:00Z">
<info><metadata owner="http://freedesktop.org"><bookmark:applications>
<bookmark:application name="%2" exec="&apos;%2 %u&apos;" modified="2026-02-%3T10:00:00Z" count="1"/>
</bookmark:applications></metadata></info></bookmark>
)")
                    .arg(href, app)
                    .arg(i == 10 ? 28 : 1 + i % 27, 2, 10, QChar(u'0'))
                    .toUtf8());
        }
        record.write("</xbel>\n");
    }
    QString xbel() const { return dir.filePath(QStringLiteral("recently-used.xbel")); }
    QString home() const { return dir.filePath(QStringLiteral("home")); }

    QTemporaryDir dir;
    QString document;
};

// Argument 1: the record changed since the last activation and is read again; 0: it did not.
void recentLookupOnWorker(benchmark::State& state)
{
    const RecentFixture fixture;
    const bool recordChanged = state.range(0) == 1;
    std::optional<RecentlyUsedDocumentSource> source;
    const DocumentOwner gedit { "org.gnome.gedit", "Text Editor", { "gedit", "%U" }, 0, false };
    for (auto _ : state) {
        if (recordChanged || !source)
            source.emplace(fixture.xbel(), fixture.home());
        const auto document = source->focusedDocument(gedit);
        benchmark::DoNotOptimize(ProjectFolder::resolve(document->path, fixture.home()));
    }
}
BENCHMARK(recentLookupOnWorker)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

struct ServiceFixture {
    QTemporaryDir dir;
    DefaultsDomainFile defaults { dir.filePath(QStringLiteral("app.pellux.Pellux.json")) };
    PreferencesStore preferences { defaults };
    WorkerPool workers { 1 };
    AppDiscoveryService discovery { std::make_shared<FakeApplicationSource>(), workers };
    FakeWindowSystem windows;
    ProcProcessInspector processes;
    RunningAppsService running { windows, processes, 1 };
    RecentDocumentsService service { { preferences, running, discovery,
        std::make_shared<RecentlyUsedDocumentSource>(QString(), QString()), workers, QDir::homePath() } };
};

// Remembering the folder an activation found: the store, written through to the settings file.
void recentRecordOnUiThread(benchmark::State& state)
{
    ServiceFixture f;
    int i = 0;
    for (auto _ : state)
        f.service.record(QStringLiteral("gedit"), QStringLiteral("file:///home/me/p%1").arg(i++ % 12));
}
BENCHMARK(recentRecordOnUiThread)->Unit(benchmark::kMicrosecond);

// The menu's Recent section: ten remembered folders checked on disk.
void recentListForMenu(benchmark::State& state)
{
    ServiceFixture f;
    for (int i = 0; i < 10; ++i) {
        QDir().mkpath(f.dir.filePath(QStringLiteral("p%1").arg(i)));
        f.service.record(
            QStringLiteral("gedit"), QUrl::fromLocalFile(f.dir.filePath(QStringLiteral("p%1").arg(i))).toString());
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(f.service.recentDocuments(QStringLiteral("gedit"), 8));
}
BENCHMARK(recentListForMenu)->Unit(benchmark::kMicrosecond);

} // namespace
