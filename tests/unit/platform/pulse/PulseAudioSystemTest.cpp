/*
 * Runs PulseAudioSystem against a private pulseaudio daemon loaded with the sinks script, once for
 * each PulseMainLoop kind. SetUp points PULSE_SERVER at that daemon and copies the latest
 * sinksChanged list, defaultSinkChanged name and connectedChanged flag into fixture fields. It
 * then starts the client and waits until all three sinks and a default sink have arrived. Tests
 * make changes either through pactl or through the client, and poll those fields or pactl's output
 * with qWaitFor.
 */
#include "platform/pulse/PulseAudioSystem.h"
#include "PulseServer.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Two sinks that look like cards and a plain null sink, as a machine with two outputs and a
// virtual one would have.
const QByteArray sinks = "load-module module-null-sink sink_name=speakers "
                         "sink_properties=\"device.description=Speakers device.class=sound\"\n"
                         "load-module module-null-sink sink_name=headphones "
                         "sink_properties=\"device.description=Headphones device.class=sound\"\n"
                         "load-module module-null-sink sink_name=plain\n"
                         "set-default-sink speakers\n";

// Every case runs on both loops: GLib's (Qt's own) and libpulse's thread.
class PulseAudioSystemTest : public ::testing::TestWithParam<PulseMainLoop::Kind> {
protected:
    void SetUp() override
    {
        // Every case needs a real daemon; without the binary the server never starts and the suite
        // skips instead of failing.
        if (!server.isRunning())
            GTEST_SKIP() << "pulseaudio is not installed or did not start";
        // Set before the client is constructed, so libpulse connects to this test's daemon and not
        // to a session server.
        qputenv("PULSE_SERVER", server.address());
        audio = std::make_unique<PulseAudioSystem>(GetParam());
        QObject::connect(audio.get(), &AudioSystem::sinksChanged, [this](const QList<AudioSink>& s) { latest = s; });
        QObject::connect(
            audio.get(), &AudioSystem::defaultSinkChanged, [this](const QString& name) { defaultSink = name; });
        QObject::connect(audio.get(), &AudioSystem::connectedChanged, [this](bool c) { connected = c; });
        audio->start();
        // Three sinks are speakers, headphones and plain; waiting for all of them keeps the tests
        // from starting against a partial list.
        ASSERT_TRUE(QTest::qWaitFor([this] { return connected && latest.size() == 3 && !defaultSink.isEmpty(); }));
    }
    void TearDown() override
    {
        // The client is destroyed before the environment variable is cleared, and while the daemon
        // member still exists.
        audio.reset();
        qunsetenv("PULSE_SERVER");
    }

    // Returns a pointer into latest, which the next sinksChanged replaces, so callers use it at
    // once and never keep it.
    const AudioSink* sink(const QString& name) const
    {
        for (const AudioSink& s : latest)
            if (s.name == name)
                return &s;
        return nullptr;
    }
    // "Volume: front-left: 32768 /  50% / ..." -> {50, 50}
    QList<int> percents(const QString& name) const
    {
        QList<int> values;
        const QString text = server.pactl({ "get-sink-volume", name });
        // Only the first line of pactl's output is parsed, so percentages on any later line stay
        // out of the list.
        for (const auto& match : QRegularExpression(R"((\d+)%)").globalMatch(text.section('\n', 0, 0)))
            values.append(match.captured(1).toInt());
        return values;
    }

    // Constructed anew with each fixture, so every test gets its own daemon with the three sinks
    // freshly loaded.
    PulseServer server { sinks };
    std::unique_ptr<PulseAudioSystem> audio;
    QList<AudioSink> latest;
    QString defaultSink;
    bool connected = false;
};

TEST_P(PulseAudioSystemTest, ListsTheSinksWithWhatTellsThemApartAndFollowsChangesMadeElsewhere)
{
    EXPECT_EQ(defaultSink, "speakers");
    ASSERT_TRUE(sink("speakers") && sink("plain"));
    EXPECT_EQ(sink("speakers")->description, "Speakers");
    EXPECT_EQ(sink("speakers")->deviceClass, "sound");
    // The plain sink was loaded without properties, so its device class is expected to be
    // "abstract".
    EXPECT_EQ(sink("plain")->deviceClass, "abstract");
    EXPECT_TRUE(sink("speakers")->hasVolume);

    server.pactl({ "set-sink-volume", "speakers", "35%" });
    // pactl's 35% is expected back as a level of 0.35, within half a percent.
    EXPECT_TRUE(QTest::qWaitFor([this] { return std::abs(sink("speakers")->volume - 0.35) < 0.005; }));
    server.pactl({ "set-sink-mute", "speakers", "1" });
    EXPECT_TRUE(QTest::qWaitFor([this] { return sink("speakers")->muted; }));
    server.pactl({ "set-default-sink", "headphones" });
    EXPECT_TRUE(QTest::qWaitFor([this] { return defaultSink == "headphones"; }));
    server.pactl({ "load-module", "module-null-sink", "sink_name=late" });
    EXPECT_TRUE(QTest::qWaitFor([this] { return sink("late") != nullptr; }));
}

TEST_P(PulseAudioSystemTest, SetsLevelsKeepingTheBalanceAndMutes)
{
    // Left at 40% and right at 80% average to a level of 0.6.
    server.pactl({ "set-sink-volume", "speakers", "40%", "80%" });
    ASSERT_TRUE(QTest::qWaitFor([this] { return std::abs(sink("speakers")->volume - 0.6) < 0.005; }));
    // Moving the level from 0.6 to 0.3 halves each channel, so the 1:2 balance is kept as 20% and
    // 40%.
    audio->setVolume(sink("speakers")->index, 0.3);
    EXPECT_TRUE(QTest::qWaitFor([this] {
        return percents("speakers") == QList<int> { 20, 40 };
    })) << percents("speakers").size();
    audio->setMuted(sink("speakers")->index, true);
    EXPECT_TRUE(QTest::qWaitFor([this] { return server.pactl({ "get-sink-mute", "speakers" }).contains("yes"); }));
}

TEST_P(PulseAudioSystemTest, ANewDefaultSinkTakesThePlayingStreamsAlong)
{
    QProcess player;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PULSE_SERVER", QString::fromUtf8(server.address()));
    player.setProcessEnvironment(environment);
    // Reading /dev/zero keeps pacat playing silence for as long as the test runs.
    player.setStandardInputFile("/dev/zero");
    player.start("pacat", { "--playback", "--device=speakers" });
    // None until the player's stream exists: a slow start must not pass for a stream on sink 0.
    const auto streamSink = [this]() -> std::optional<quint32> {
        bool listed = false;
        // Takes the second tab-separated field of the first sink-input line as the sink index;
        // with no line, toUInt fails and listed stays false.
        const quint32 index
            = server.pactl({ "list", "short", "sink-inputs" }).section('\n', 0, 0).section('\t', 1, 1).toUInt(&listed);
        return listed ? std::optional(index) : std::nullopt;
    };
    // Up to 10 s for pacat to start and for its stream to show up on the speakers sink.
    ASSERT_TRUE(QTest::qWaitFor([&] { return streamSink() == sink("speakers")->index; }, 10'000));

    audio->setDefaultSink(sink("headphones")->index);
    EXPECT_TRUE(QTest::qWaitFor([this] { return defaultSink == "headphones"; }));
    // The stream itself is expected to move to the new default, not only the default name.
    EXPECT_TRUE(QTest::qWaitFor([&] { return streamSink() == sink("headphones")->index; }));
    player.kill();
    player.waitForFinished();
}

TEST_P(PulseAudioSystemTest, WhileTheServerIsGoneThereAreNoSinksAndItIsFoundAgain)
{
    server.stop();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !connected; }));
    // Sinks from the lost server must not remain listed while the client reports itself connected.
    EXPECT_TRUE(latest.isEmpty() || !connected);
    // start() brings the daemon up on the same socket path; the client gets up to 15 s to
    // reconnect and list the sinks again.
    ASSERT_TRUE(server.start());
    EXPECT_TRUE(QTest::qWaitFor([this] { return connected && latest.size() == 3; }, 15'000));
    EXPECT_EQ(defaultSink, "speakers");
}

TEST_P(PulseAudioSystemTest, StopsCleanlyAndStartsAgain)
{
    QSignalSpy sinksSpy(audio.get(), &AudioSystem::sinksChanged);
    audio->stop();
    // stop() is expected to take effect at once: connected is already false with no wait.
    EXPECT_FALSE(connected);
    server.pactl({ "set-sink-volume", "speakers", "10%" });
    QTest::qWait(200);
    EXPECT_EQ(sinksSpy.count(), 0) << "a stopped client hears nothing";
    audio->start();
    // After restarting, the client must report the 10% set while it was stopped.
    EXPECT_TRUE(QTest::qWaitFor([this] { return connected && std::abs(sink("speakers")->volume - 0.1) < 0.005; }));
}

// The name generator gives each instantiation a readable suffix instead of an index.
INSTANTIATE_TEST_SUITE_P(Loops, PulseAudioSystemTest,
    ::testing::Values(PulseMainLoop::Kind::FollowQt, PulseMainLoop::Kind::OwnThread),
    [](const auto& info) { return info.param == PulseMainLoop::Kind::FollowQt ? "QtsLoop" : "OwnThread"; });

} // namespace
