/*
 * Drives VolumeService through a fake audio system. Its serve call plays the server coming up with
 * a sink list and a default sink name, and its signals play later updates. The service follows the
 * default sink, identified by name, for level and mute, and it lists the devices. It sends volume,
 * mute and default-sink requests to the fake, which records them. Requests go out only while the
 * server is there, and the current device changes only when the server reports a new default.
 */
#include "core/features/tray/volume/VolumeService.h"
#include "fakes/FakeAudioSystem.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

AudioSink card(quint32 index, const QString& name, double volume, bool muted = false)
{
    AudioSink sink;
    sink.index = index;
    sink.name = name;
    sink.description = name + " speakers";
    sink.volume = volume;
    sink.muted = muted;
    sink.isHardware = true;
    sink.deviceClass = QStringLiteral("sound");
    return sink;
}

class VolumeServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starting before serve means the service sees the server arrive rather than finding it
        // already there.
        service.start();
        audio.serve({ card(0, "hdmi", 0.4), card(3, "analog", 0.5, false) }, "analog");
    }

    FakeAudioSystem audio;
    VolumeService service { audio };
};

TEST_F(VolumeServiceTest, FollowsTheDefaultSinksLevelMuteAndTheDeviceList)
{
    EXPECT_TRUE(service.isAvailable());
    EXPECT_EQ(service.currentDeviceID(), 3u);
    EXPECT_DOUBLE_EQ(service.volume(), 0.5);
    EXPECT_TRUE(service.hasVolumeControl());
    // Devices show the sink description, in the server's order.
    EXPECT_EQ(service.devices(), (QList<AudioDevice> { { 0, "hdmi speakers" }, { 3, "analog speakers" } }));

    QSignalSpy volume(&service, &VolumeService::volumeChanged);
    QSignalSpy muted(&service, &VolumeService::mutedChanged);
    QSignalSpy devices(&service, &VolumeService::devicesChanged);
    // Only the analog sink changed, and only in its level and mute.
    emit audio.sinksChanged({ card(0, "hdmi", 0.4), card(3, "analog", 1.3, true) });
    EXPECT_DOUBLE_EQ(service.volume(), 1.0) << "amplified levels show as full";
    EXPECT_TRUE(service.isMuted());
    EXPECT_EQ(volume.count(), 1);
    EXPECT_EQ(muted.count(), 1);
    EXPECT_EQ(devices.count(), 0) << "the same devices are not published again";

    // The default is given by name, not index: hdmi maps to index 0 and brings its own level and
    // mute.
    emit audio.defaultSinkChanged("hdmi");
    EXPECT_EQ(service.currentDeviceID(), 0u);
    EXPECT_DOUBLE_EQ(service.volume(), 0.4);
    EXPECT_FALSE(service.isMuted());
}

TEST_F(VolumeServiceTest, WhileTheServerIsGoneThereIsNoLevelAndItComesBackWithIt)
{
    audio.goAway();
    EXPECT_FALSE(service.isAvailable());
    EXPECT_FALSE(service.hasVolumeControl());
    EXPECT_EQ(service.currentDeviceID(), AudioDevice::none);
    EXPECT_TRUE(service.devices().isEmpty());
    // Neither call reaches the fake while the server is gone.
    service.setVolume(0.9);
    service.setMuted(true);
    EXPECT_TRUE(audio.volumeRequests.isEmpty());
    EXPECT_TRUE(audio.muteRequests.isEmpty());

    audio.serve({ card(5, "analog", 0.25) }, "analog");
    EXPECT_TRUE(service.isAvailable());
    EXPECT_EQ(service.currentDeviceID(), 5u) << "sink indices are new after a restart";
    EXPECT_DOUBLE_EQ(service.volume(), 0.25);
}

TEST_F(VolumeServiceTest, SetVolumeClampsWritesTheCurrentSinkAndUnmutesWhenRaised)
{
    const struct {
        const char* name;
        bool mutedBefore;
        double asked;
        double written;
        bool unmutes;
    } cases[] = {
        { "within range", false, 0.3, 0.3, false },
        { "above full", false, 1.7, 1.0, false },
        { "below nothing", false, -0.2, 0.0, false },
        { "raising while muted unmutes", true, 0.6, 0.6, true },
        { "lowering to nothing while muted stays muted", true, 0.0, 0.0, false },
    };
    for (const auto& c : cases) {
        // Each case serves one analog sink with the case's mute state and clears the request logs,
        // so cases do not see one another's writes.
        audio.serve({ card(3, "analog", 0.5, c.mutedBefore) }, "analog");
        audio.volumeRequests.clear();
        audio.muteRequests.clear();
        service.setVolume(c.asked);
        EXPECT_EQ(audio.volumeRequests, (QList<FakeAudioSystem::VolumeRequest> { { 3, c.written } })) << c.name;
        EXPECT_DOUBLE_EQ(service.volume(), c.written) << c.name;
        // Only raising above zero while muted sends an unmute; setting 0.0 while muted sends none.
        EXPECT_EQ(audio.muteRequests.size(), c.unmutes ? 1 : 0) << c.name;
        EXPECT_EQ(service.isMuted(), c.mutedBefore && !c.unmutes) << c.name;
    }
}

TEST_F(VolumeServiceTest, SelectingADeviceAsksTheServerAndTheServerDecides)
{
    service.selectDevice(0);
    service.selectDevice(3);
    service.selectDevice(42);
    // Of the three, 3 is already current and 42 is no known sink, so only 0 is asked for.
    EXPECT_EQ(audio.defaultSinkRequests, QList<quint32> { 0 }) << "the current and unknown sinks are not asked for";
    EXPECT_EQ(service.currentDeviceID(), 3u) << "nothing changes until the server says so";
    // The reported failure is followed by the server naming hdmi, and that report is what moves
    // the current device to 0.
    emit audio.defaultSinkRequestFailed(-3);
    emit audio.defaultSinkChanged("hdmi");
    EXPECT_EQ(service.currentDeviceID(), 0u);
}

TEST_F(VolumeServiceTest, AVirtualDefaultSinkIsListedOnlyWhileItIsTheDefault)
{
    AudioSink null = card(9, "null", 0.5);
    null.deviceClass = QStringLiteral("abstract");
    null.isHardware = false;
    // Index 9 is of class abstract and not hardware, so it counts as virtual and is listed only
    // after it becomes the default.
    emit audio.sinksChanged({ card(3, "analog", 0.5), null });
    EXPECT_EQ(service.devices().size(), 1);
    emit audio.defaultSinkChanged("null");
    EXPECT_EQ(service.devices().size(), 2);
}

TEST(VolumeServiceLifecycle, StartsOnceAndStopsCleanly)
{
    FakeAudioSystem audio;
    VolumeService service(audio);
    service.start();
    service.start();
    EXPECT_EQ(audio.starts, 1);
    audio.serve({ card(1, "analog", 0.5) }, "analog");
    service.stop();
    EXPECT_EQ(audio.stops, 1);
    EXPECT_FALSE(service.isAvailable());
    audio.serve({ card(1, "analog", 0.9) }, "analog");
    EXPECT_FALSE(service.isAvailable()) << "a stopped service no longer listens";
}

} // namespace
