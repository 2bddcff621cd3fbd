/*
 * Covers three rules of the volume tray item. One is which speaker symbol a level and mute flag
 * pick. Another is which audio sinks count as virtual and how the device list is built from them.
 * The last is the wait between reconnect attempts. The sink helper names each sink sinkN with the
 * description Sink N, so tests can tell which text a device shows.
 */
#include "core/features/tray/volume/OutputDevices.h"
#include "core/features/tray/volume/ReconnectBackoff.h"
#include "core/features/tray/volume/VolumeIcon.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(VolumeIcon, ThresholdsOfTheSpeakerGlyph)
{
    const struct {
        double volume;
        bool muted;
        const char* symbol;
    } cases[] = {
        { 0.0, false, "speaker.slash.fill" },
        { -0.1, false, "speaker.slash.fill" },
        { 0.8, true, "speaker.slash.fill" },
        { 0.01, false, "speaker.wave.1.fill" },
        { 0.3399, false, "speaker.wave.1.fill" },
        { 0.34, false, "speaker.wave.2.fill" },
        { 0.6699, false, "speaker.wave.2.fill" },
        { 0.67, false, "speaker.wave.3.fill" },
        { 1.0, false, "speaker.wave.3.fill" },
        { 1.5, false, "speaker.wave.3.fill" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(VolumeIcon::symbol(c.volume, c.muted), c.symbol) << c.volume << (c.muted ? " muted" : "");
}

AudioSink sink(quint32 index, const QString& deviceClass, bool hardware = false, bool network = false)
{
    AudioSink s;
    s.index = index;
    s.name = QStringLiteral("sink%1").arg(index);
    s.description = QStringLiteral("Sink %1").arg(index);
    s.deviceClass = deviceClass;
    s.isHardware = hardware;
    s.isNetwork = network;
    return s;
}

TEST(OutputDevices, PlumbingSinksAreHiddenUnlessCurrent)
{
    const struct {
        const char* name;
        AudioSink sink;
        bool isVirtual;
    } cases[] = {
        { "a card", sink(1, "sound", true), false },
        { "a card without its class", sink(1, "", true), false },
        { "a sound-class sink the server does not call hardware (PipeWire, Bluetooth)", sink(1, "sound"), false },
        { "a network sink", sink(1, "", false, true), false },
        { "a null sink", sink(1, "abstract"), true },
        { "a null sink even if flagged hardware", sink(1, "abstract", true), true },
        { "a filter sink", sink(1, "filter"), true },
        { "a monitor", sink(1, "monitor"), true },
        { "a sink that says nothing about itself", sink(1, ""), true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutputDevices::isVirtual(c.sink), c.isVirtual) << c.name;
}

TEST(OutputDevices, ListsInTheServersOrderWithTheVirtualOneOnlyWhileCurrent)
{
    AudioSink unnamed = sink(7, "sound", true);
    unnamed.description.clear();
    const QList<AudioSink> sinks { sink(4, "sound", true), sink(0, "abstract"), sink(2, "sound", true), unnamed };
    const auto ids = [](const QList<AudioDevice>& devices) {
        QList<quint32> list;
        for (const AudioDevice& d : devices)
            list.append(d.id);
        return list;
    };
    // Sink 0 is the abstract one. It is listed between 4 and 2 only while it is current, and never
    // when no device is current.
    EXPECT_EQ(ids(OutputDevices::listed(sinks, 4)), (QList<quint32> { 4, 2, 7 }));
    EXPECT_EQ(ids(OutputDevices::listed(sinks, 0)), (QList<quint32> { 4, 0, 2, 7 }));
    EXPECT_EQ(ids(OutputDevices::listed(sinks, AudioDevice::none)), (QList<quint32> { 4, 2, 7 }));
    EXPECT_EQ(OutputDevices::listed(sinks, 4).first().name, "Sink 4");
    EXPECT_EQ(OutputDevices::listed(sinks, 4).last().name, "sink7") << "a sink without a description shows its name";
}

TEST(ReconnectBackoff, QuickAtFirstThenDoublingUpToTheLongestAndQuickAgainAfterAReset)
{
    using std::chrono::milliseconds;
    ReconnectBackoff backoff;
    QList<qint64> waits;
    for (int i = 0; i < 9; ++i)
        waits.append(backoff.next().count());
    // 250 ms doubles each time; 250 * 64 would be 16000, so the seventh wait is held at 10000.
    EXPECT_EQ(waits, (QList<qint64> { 250, 500, 1000, 2000, 4000, 8000, 10000, 10000, 10000 }));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(backoff.next(), ReconnectBackoff::longest) << "no overflow after many attempts";
    backoff.reset();
    EXPECT_EQ(backoff.next(), milliseconds(250));
}

} // namespace
