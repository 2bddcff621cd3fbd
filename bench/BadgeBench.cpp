// Launcher badges under a flood: 20 senders each updating its application a thousand times a
// second, and one sender inventing a new application for every update.
#include "core/ports/LauncherEntrySource.h"
#include "core/services/DockBadgeService.h"
#include "platform/dbus/LauncherEntryCoalescer.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

constexpr int senders = 20;
// A thousand updates a second arrive 16 in a frame.
constexpr int updatesPerFrame = 16;

class ScriptedSource final : public LauncherEntrySource {
public:
    void start() override { }
    void stop() override { }
};

QVariantMap shown(qint64 count)
{
    return { { QStringLiteral("count"), count }, { QStringLiteral("count-visible"), true } };
}

QString senderName(int n)
{
    return QStringLiteral(":1.%1").arg(n);
}

QString uriOf(int n)
{
    return QStringLiteral("application://org.example.App%1.desktop").arg(n);
}

// One frame of the flood in the bus thread: gathered, then handed over.
void gatherAFrameOfTwentySenders(benchmark::State& state)
{
    LauncherEntryCoalescer coalescer;
    qint64 count = 0;
    for (auto _ : state) {
        for (int update = 0; update < updatesPerFrame; ++update) {
            ++count;
            for (int sender = 0; sender < senders; ++sender)
                coalescer.add(senderName(sender), uriOf(sender), shown(count));
        }
        benchmark::DoNotOptimize(coalescer.take());
    }
    state.SetItemsProcessed(state.iterations() * updatesPerFrame * senders);
}
BENCHMARK(gatherAFrameOfTwentySenders)->Unit(benchmark::kMicrosecond);

// The same frame reaching the badges ungathered, and one publication.
void publishAFrameOfTwentySenders(benchmark::State& state)
{
    ScriptedSource source;
    DockBadgeService service(source, 0ms);
    service.start();
    qint64 count = 0;
    for (auto _ : state) {
        for (int update = 0; update < updatesPerFrame; ++update) {
            ++count;
            for (int sender = 0; sender < senders; ++sender)
                emit source.updated(senderName(sender), uriOf(sender), shown(count));
        }
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * updatesPerFrame * senders);
}
BENCHMARK(publishAFrameOfTwentySenders)->Unit(benchmark::kMicrosecond);

void inventTwentyThousandApplications(benchmark::State& state)
{
    for (auto _ : state) {
        ScriptedSource source;
        DockBadgeService service(source, 0ms);
        service.start();
        for (int n = 0; n < 20'000; ++n)
            emit source.updated(senderName(1), uriOf(n), shown(1));
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(service.badges());
    }
    state.SetItemsProcessed(state.iterations() * 20'000);
}
BENCHMARK(inventTwentyThousandApplications)->Unit(benchmark::kMillisecond);

} // namespace
